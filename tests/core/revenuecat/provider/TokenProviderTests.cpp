#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"
#include "ZentorCore/revenuecat/RevenueCatTokenProvider.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace zentor {
namespace {

using test::ScriptedTransport;

const TimePoint providerStart = TimePoint(std::chrono::seconds(1'800'000'000));

// A provider over a scripted token endpoint, a settable clock and a recording save.
struct ProviderFixture {
    explicit ProviderFixture(std::optional<double> expiresIn = 3600) {
        std::optional<OAuthTokens> tokens;
        if (expiresIn)
            tokens = OAuthTokens{"access-0", "refresh-0",
                                 providerStart + std::chrono::duration_cast<TimePoint::duration>(
                                                     std::chrono::duration<double>(*expiresIn))};
        provider = RevenueCatTokenProvider::make("client", tokens, transport, "https://rc.test/oauth2/token",
                                                 clock.clock(), [this](const std::optional<OAuthTokens>& saved) {
                                                     std::lock_guard lock(mutex);
                                                     if (saveFailure) throw Error(*saveFailure);
                                                     saves.push_back(saved);
                                                 });
    }
    std::vector<std::optional<OAuthTokens>> savedTokens() {
        std::lock_guard lock(mutex);
        return saves;
    }
    static std::string tokenAnswer(const std::string& access, const std::string& refresh, int expiresIn = 3600) {
        return R"({"access_token":")" + access + R"(","refresh_token":")" + refresh + R"(","expires_in":)" +
               std::to_string(expiresIn) + "}";
    }

    ManualClock clock{providerStart};
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::mutex mutex;
    std::vector<std::optional<OAuthTokens>> saves;
    std::optional<std::string> saveFailure;
    std::shared_ptr<RevenueCatTokenProvider> provider;
};

// Holds the token endpoint's answer until released, and tells when the request arrived.
struct HeldAnswer {
    std::promise<void> arrived, release;
    std::shared_future<void> released = release.get_future().share();
    ScriptedTransport::Responder responder(std::string body) {
        return [this, body](const HTTPRequest&) {
            arrived.set_value();
            released.wait();
            return ScriptedTransport::jsonResponse(200, body);
        };
    }
};

RevenueCatOAuthError::Kind providerFailure(const std::function<void()>& call) {
    try {
        call();
    } catch (const RevenueCatOAuthError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no RevenueCatOAuthError";
    return RevenueCatOAuthError::Kind::cancelled;
}

TEST(TokenProviderLeeway, RefreshesWithinTwoMinutesOfExpiry) {
    ProviderFixture early(120.5);
    EXPECT_EQ(early.provider->validAccessToken(), "access-0");
    EXPECT_EQ(early.transport->requestCount(), 0u);

    ProviderFixture due(120);
    due.transport->respondJSON(200, ProviderFixture::tokenAnswer("access-1", "refresh-1"));
    EXPECT_EQ(due.provider->validAccessToken(), "access-1");
    EXPECT_EQ(toString(*due.transport->requests().at(0).body),
              "client_id=client&grant_type=refresh_token&refresh_token=refresh-0");
    ASSERT_EQ(due.savedTokens().size(), 1u);
    EXPECT_EQ(due.savedTokens()[0]->refreshToken, "refresh-1");
    EXPECT_EQ(due.provider->validAccessToken(), "access-1");  // fresh now: no second request
    EXPECT_EQ(due.transport->requestCount(), 1u);
}

TEST(TokenProviderLeeway, ANegativeLifetimeRefreshesEveryTime) {
    ProviderFixture f(-1);
    f.transport->respondJSON(200, ProviderFixture::tokenAnswer("a1", "r1", -10))
        .respondJSON(200, ProviderFixture::tokenAnswer("a2", "r2", -10));
    EXPECT_EQ(f.provider->validAccessToken(), "a1");
    EXPECT_EQ(f.provider->validAccessToken(), "a2");
    EXPECT_EQ(toString(*f.transport->requests().at(1).body),
              "client_id=client&grant_type=refresh_token&refresh_token=r1");
}

TEST(TokenProviderSharing, TenCallersShareOneRefresh) {
    ProviderFixture f(60);
    HeldAnswer held;
    f.transport->answer(held.responder(ProviderFixture::tokenAnswer("shared", "r1")));
    std::vector<std::future<std::string>> callers;
    for (int i = 0; i < 10; ++i)
        callers.push_back(std::async(std::launch::async, [&] { return f.provider->validAccessToken(); }));
    held.arrived.get_future().wait();
    held.release.set_value();
    for (auto& caller : callers) EXPECT_EQ(caller.get(), "shared");
    EXPECT_EQ(f.transport->requestCount(), 1u);
}

TEST(TokenProviderFailures, InvalidGrantSignsOutAndSavesNothingOnce) {
    ProviderFixture f(0);
    f.transport->respondJSON(400, R"({"error":"invalid_grant"})");
    EXPECT_EQ(providerFailure([&] { f.provider->validAccessToken(); }), RevenueCatOAuthError::Kind::signedOut);
    EXPECT_FALSE(f.provider->isSignedIn());
    EXPECT_EQ(f.savedTokens(), (std::vector<std::optional<OAuthTokens>>{std::nullopt}));
    EXPECT_EQ(providerFailure([&] { f.provider->validAccessToken(); }), RevenueCatOAuthError::Kind::signedOut);
    EXPECT_EQ(f.transport->requestCount(), 1u);
}

TEST(TokenProviderFailures, NetworkAndSaveFailuresKeepTheOldTokens) {
    ProviderFixture f(0);
    f.transport->fail(TransportError::Kind::cannotConnect).respondJSON(200, ProviderFixture::tokenAnswer("a1", "r1"));
    EXPECT_THROW(f.provider->validAccessToken(), TransportError);
    EXPECT_TRUE(f.provider->isSignedIn());
    f.saveFailure = "keychain locked";
    EXPECT_THROW(f.provider->validAccessToken(), Error);
    EXPECT_EQ(toString(*f.transport->requests().at(1).body),
              "client_id=client&grant_type=refresh_token&refresh_token=refresh-0");
    f.saveFailure.reset();
    f.transport->respondJSON(200, ProviderFixture::tokenAnswer("a2", "r2"));
    EXPECT_EQ(f.provider->validAccessToken(), "a2");
    EXPECT_EQ(toString(*f.transport->requests().at(2).body),
              "client_id=client&grant_type=refresh_token&refresh_token=refresh-0");
}

TEST(TokenProviderState, SetTokensAndSignOutSave) {
    ProviderFixture f(std::nullopt);
    EXPECT_FALSE(f.provider->isSignedIn());
    EXPECT_EQ(providerFailure([&] { f.provider->validAccessToken(); }), RevenueCatOAuthError::Kind::signedOut);
    const OAuthTokens tokens{"a", "r", providerStart + std::chrono::hours(1)};
    f.provider->setTokens(tokens);
    EXPECT_EQ(f.provider->source().token({}), "a");
    EXPECT_EQ(f.provider->source().id, "oauth");
    f.provider->signOut();
    EXPECT_EQ(f.savedTokens(), (std::vector<std::optional<OAuthTokens>>{tokens, std::nullopt}));
    f.saveFailure = "denied";
    EXPECT_THROW(f.provider->setTokens(tokens), Error);
    EXPECT_TRUE(f.provider->isSignedIn());
    EXPECT_NO_THROW(f.provider->signOut());
    EXPECT_FALSE(f.provider->isSignedIn());
}

// A refresh that is still at the token endpoint when the user signs out must not bring the
// sign-in back: it saves nothing and its caller learns it is signed out.
TEST(TokenProviderGenerations, ARefreshOutlivedBySignOutSavesNothing) {
    ProviderFixture f(0);
    HeldAnswer held;
    f.transport->answer(held.responder(ProviderFixture::tokenAnswer("late", "late-refresh")));
    auto caller = std::async(std::launch::async, [&] { return f.provider->validAccessToken(); });
    held.arrived.get_future().wait();
    f.provider->signOut();
    held.release.set_value();
    EXPECT_EQ(providerFailure([&] { caller.get(); }), RevenueCatOAuthError::Kind::signedOut);
    EXPECT_FALSE(f.provider->isSignedIn());
    EXPECT_EQ(f.savedTokens(), (std::vector<std::optional<OAuthTokens>>{std::nullopt}));
}

TEST(TokenProviderGenerations, ARefreshOutlivedByNewTokensAnswersWithThem) {
    ProviderFixture f(0);
    HeldAnswer held;
    f.transport->answer(held.responder(ProviderFixture::tokenAnswer("late", "late-refresh")));
    auto caller = std::async(std::launch::async, [&] { return f.provider->validAccessToken(); });
    held.arrived.get_future().wait();
    const OAuthTokens signedIn{"new", "new-refresh", providerStart + std::chrono::hours(1)};
    f.provider->setTokens(signedIn);
    held.release.set_value();
    EXPECT_EQ(caller.get(), "new");
    EXPECT_EQ(f.provider->validAccessToken(), "new");
    EXPECT_EQ(f.savedTokens(), (std::vector<std::optional<OAuthTokens>>{signedIn}));
}

TEST(TokenProviderGenerations, AWaitingCallerCanBeCancelledWithoutStoppingTheRefresh) {
    ProviderFixture f(0);
    HeldAnswer held;
    f.transport->answer(held.responder(ProviderFixture::tokenAnswer("a1", "r1")));
    auto first = std::async(std::launch::async, [&] { return f.provider->validAccessToken(); });
    held.arrived.get_future().wait();
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(f.provider->validAccessToken(stop.get_token()), CancelledError);
    held.release.set_value();
    EXPECT_EQ(first.get(), "a1");
}

}  // namespace
}  // namespace zentor
