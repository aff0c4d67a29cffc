#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/revenuecat/PKCE.h"
#include "ZentorCore/revenuecat/RevenueCatAttribution.h"
#include "ZentorCore/revenuecat/RevenueCatDirectory.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"
#include "ZentorCore/revenuecat/RevenueCatTarget.h"
#include "ZentorCore/revenuecat/RevenueCatTokenProvider.h"
#include "helpers/LocalHttpServer.h"
#include "helpers/RedirectingBrowser.h"
#include "helpers/ScopedEnv.h"
#include "helpers/SmallRcSim.h"
#include "tools/rc-sim/RcSimServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>

namespace zentor {
namespace {

using namespace std::chrono;
namespace OAuth = RevenueCatOAuth;

constexpr const char* e2eClientId = test::rcSimClientId;
const sys_days e2eLastDay = test::rcSimLastDay;

// Time that moves only when the client waits: the recorded waits push it forward, and the
// simulator, the rate limits and the token provider all read it.
class VirtualTime {
public:
    double seconds() const {
        std::lock_guard lock(mutex_);
        return seconds_;
    }
    TimePoint now() const {
        return TimePoint(sys_days(year{2026} / April / 1)) +
               duration_cast<TimePoint::duration>(duration<double>(seconds()));
    }
    Sleeper sleeper() {
        return [this](double wait, std::stop_token) {
            std::lock_guard lock(mutex_);
            waits_.push_back(wait);
            seconds_ += std::max(0.0, wait);
        };
    }
    std::vector<double> waits() const {
        std::lock_guard lock(mutex_);
        return waits_;
    }

private:
    mutable std::mutex mutex_;
    double seconds_ = 0;
    std::vector<double> waits_;
};

rcsim::RcSimOptions e2eOptions(VirtualTime& time) {
    rcsim::RcSimOptions options = test::smallRcSimOptions();
    options.clock = [&time] { return time.seconds(); };
    return options;
}

// What the attribution must come to: rc-sim's true totals per name.
RevenueCatAttribution truthOf(const rcsim::RcSimData& data, sys_days from, sys_days to) {
    auto metrics = [](const rcsim::RcNumbers& n) {
        return AttributedMetrics{n.trials, n.purchases, Decimal::parse(sim::centsText(n.revenueCents)),
                                 Decimal::parse(sim::centsText(n.proceedsCents)), std::string("USD")};
    };
    RevenueCatAttribution truth;
    for (const auto& [name, n] : data.truth(rcsim::RcLevel::campaign, from, to)) truth.byCampaign[name] = metrics(n);
    for (const auto& [name, n] : data.truth(rcsim::RcLevel::adGroup, from, to))
        truth.byAdGroup[{std::nullopt, name}] = metrics(n);
    for (const auto& [name, n] : data.truth(rcsim::RcLevel::keyword, from, to))
        truth.byKeyword[{std::nullopt, std::nullopt, name}] = metrics(n);
    rcsim::RcNumbers unspecified;
    for (auto day = from; day <= to; day += days(1)) unspecified += data.unspecifiedDay(day);
    if (unspecified != rcsim::RcNumbers{}) truth.unattributed = metrics(unspecified);
    return truth;
}

// The application's loopback listener, reduced to the checks it makes on every request.
struct LoopbackListener {
    LoopbackListener() {
        http.server().Get(OAuth::callbackPath, [this](const httplib::Request& request, httplib::Response& response) {
            const auto port = static_cast<std::uint16_t>(http.port());
            const std::string head =
                "GET " + request.target + " HTTP/1.1\r\nHost: " + request.get_header_value("Host") + "\r\n\r\n";
            std::lock_guard lock(mutex);
            const auto url = OAuth::callbackURL("GET " + request.target + " HTTP/1.1", port);
            if (!OAuth::isHostAllowed(head, port) || !url ||
                OAuth::decideCallback(*url, expectedState) != OAuth::CallbackDecision::accept) {
                response.status = 404;
                return;
            }
            try {
                code = OAuth::parseCallback(*url, expectedState);
            } catch (const RevenueCatOAuthError& error) {
                failure = error.kind();
            }
            response.set_content("<p>Signed in</p>", "text/html");
        });
        http.start();
    }
    test::LocalHttpServer http;
    std::mutex mutex;
    std::string expectedState;
    std::optional<std::string> code;
    std::optional<RevenueCatOAuthError::Kind> failure;
};

struct SignIn {
    PKCE pkce = PKCE::generate();
    std::string state;
};

SignIn startSignIn(LoopbackListener& listener) {
    SignIn attempt;
    attempt.state = OAuth::makeState(static_cast<std::uint16_t>(listener.http.port()));
    {
        std::lock_guard lock(listener.mutex);
        listener.expectedState = attempt.state;
        listener.code.reset();
    }
    const auto redirect = OAuth::redirectURI(static_cast<std::uint16_t>(listener.http.port()), false);
    EXPECT_EQ(test::browse(
                  OAuth::authorizeURL(e2eClientId, redirect, OAuth::scopes(), attempt.pkce.challenge, attempt.state)),
              200);
    return attempt;
}

TEST(RevenueCatEndToEnd, SignsInMatchesTheAppAndAttributesItDespiteRateLimits) {
    VirtualTime time;
    auto options = e2eOptions(time);
    options.accessTokenSeconds = 200;  // stale (within the two-minute leeway) after 80 s
    options.faults.retryAfterSeconds = 65;
    // Three chart requests of the attribution answer 429 (the directory and the search come first).
    for (std::int64_t number : {8, 11, 14}) options.faults.scheduled[number] = {sim::FaultKind::tooMany, 0};
    rcsim::RcSimServer sim(options, e2eLastDay);
    sim.start();
    ScopedEnv host(ServiceEndpoints::revenueCatVariable, sim.baseUrl());
    ScopedEnv page(ServiceEndpoints::revenueCatRedirectVariable, sim.callbackPageURL());
    auto transport = std::make_shared<CurlTransport>();
    LoopbackListener listener;
    const std::string redirect = OAuth::webRedirectURI();

    // A wrong verifier is refused, and the code cannot be used twice.
    const auto refused = startSignIn(listener);
    ASSERT_TRUE(listener.code);
    try {
        OAuth::exchange(*listener.code, PKCE::generate().verifier, e2eClientId, redirect, *transport, OAuth::tokenURL(),
                        time.now());
        FAIL() << "a wrong verifier must not be accepted";
    } catch (const RevenueCatOAuthError& error) {
        EXPECT_EQ(error.kind(), RevenueCatOAuthError::Kind::signedOut);
    }
    EXPECT_THROW(OAuth::exchange(*listener.code, refused.pkce.verifier, e2eClientId, redirect, *transport,
                                 OAuth::tokenURL(), time.now()),
                 RevenueCatOAuthError);

    const auto attempt = startSignIn(listener);
    ASSERT_TRUE(listener.code);
    const auto tokens = OAuth::exchange(*listener.code, attempt.pkce.verifier, e2eClientId, redirect, *transport,
                                        OAuth::tokenURL(), time.now());

    std::vector<std::optional<OAuthTokens>> saved;
    std::mutex savedMutex;
    auto provider = RevenueCatTokenProvider::make(
        e2eClientId, tokens, transport, OAuth::tokenURL(), [&time] { return time.now(); },
        [&](const std::optional<OAuthTokens>& value) {
            std::lock_guard lock(savedMutex);
            saved.push_back(value);
        });
    const auto source = provider->source();
    const auto& simApp = sim.account().apps.at(0);
    const auto directory = RevenueCatDirectory::build({"sk_e2e_key"}, source, transport,
                                                      RevenueCatClient::defaultBaseURL(), time.sleeper());
    EXPECT_EQ(directory.projectCount(), 1u);  // reached through the sign-in, not again with the key
    EXPECT_TRUE(directory.failures.empty());
    const auto matched = directory.match(simApp.bundleId, simApp.name, RevenueCatChoice::automatic());
    ASSERT_EQ(matched.kind, RevenueCatMatch::Kind::target);
    const RevenueCatTarget target = *matched.target;
    EXPECT_EQ(target.app.id, "app_" + simApp.adamId);
    EXPECT_EQ(target.apiKey, "oauth");
    const auto found = RevenueCatClient::findApp(simApp.bundleId, {"sk_e2e_key"}, {}, transport,
                                                 RevenueCatClient::defaultBaseURL(), time.sleeper());
    EXPECT_EQ(found.app, target.app);

    const auto from = e2eLastDay - days(29);
    const auto attribution =
        RevenueCatClient::attribution(target, sim::dayText(from), sim::dayText(e2eLastDay), transport,
                                      RevenueCatClient::defaultBaseURL(), false, 3, true, time.sleeper());
    EXPECT_EQ(time.waits(), (std::vector<double>{65, 65, 65}));
    EXPECT_EQ(sim.tokenRequests(), 4);  // two exchanges, then one refresh when the token went stale
    {
        std::lock_guard lock(savedMutex);
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_NE(saved[0]->accessToken, tokens.accessToken);
    }

    // The same without faults, with an API key, against a fresh simulator of the same seed.
    VirtualTime calm;
    auto calmOptions = e2eOptions(calm);
    rcsim::RcSimServer calmSim(calmOptions, e2eLastDay);
    calmSim.start();
    ScopedEnv calmHost(ServiceEndpoints::revenueCatVariable, calmSim.baseUrl());
    const RevenueCatTarget keyTarget{"sk_e2e_key", std::nullopt, target.project, target.app};
    const auto withoutFaults =
        RevenueCatClient::attribution(keyTarget, sim::dayText(from), sim::dayText(e2eLastDay), transport,
                                      RevenueCatClient::defaultBaseURL(), false, 3, true, calm.sleeper());
    EXPECT_TRUE(calm.waits().empty());
    EXPECT_EQ(attribution, withoutFaults);
    EXPECT_EQ(attribution, truthOf(sim.data(), from, e2eLastDay));
    EXPECT_FALSE(attribution.byCampaign.empty());
    EXPECT_TRUE(attribution.hasAppleAdsData());

    // The numbers land on the simulated Apple Ads campaigns.
    std::vector<CampaignNode> tree;
    for (const auto& campaign : sim.account().campaigns) {
        CampaignNode node;
        node.id = campaign.id;
        node.name = campaign.name;
        tree.push_back(node);
    }
    for (const auto& node : attribution.apply(tree)) EXPECT_TRUE(node.attributed) << node.name;
}

TEST(RevenueCatEndToEnd, ARefusedSignInReachesTheListenerAsAccessDenied) {
    VirtualTime time;
    auto options = e2eOptions(time);
    options.denySignIn = true;
    rcsim::RcSimServer sim(options, e2eLastDay);
    sim.start();
    ScopedEnv host(ServiceEndpoints::revenueCatVariable, sim.baseUrl());
    ScopedEnv page(ServiceEndpoints::revenueCatRedirectVariable, sim.callbackPageURL());
    LoopbackListener listener;
    startSignIn(listener);
    std::lock_guard lock(listener.mutex);
    EXPECT_FALSE(listener.code);
    EXPECT_EQ(listener.failure, RevenueCatOAuthError::Kind::accessDenied);
}

TEST(RevenueCatEndToEnd, ExpiredAccessTokensAreRefused) {
    VirtualTime time;
    auto options = e2eOptions(time);
    rcsim::RcSimServer sim(options, e2eLastDay);
    sim.start();
    auto transport = std::make_shared<CurlTransport>();
    const RevenueCatClient client(RevenueCatTokenSource::fixed("sk_wrong"), transport, sim.baseUrl() + "/v2", 3,
                                  nullptr, time.sleeper());
    try {
        client.projects();
        FAIL();
    } catch (const RevenueCatError& error) {
        EXPECT_EQ(error.kind(), RevenueCatError::Kind::unauthorized);
    }
}

}  // namespace
}  // namespace zentor
