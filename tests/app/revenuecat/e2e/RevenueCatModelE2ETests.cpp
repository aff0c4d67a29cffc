/*
 * Runs one RevenueCat connection from start to end below the user interface, over real HTTP to a
 * local rc-sim and a real keyring. The fixture starts rc-sim first, then builds the RevenueCat
 * model, then a campaigns model that reads revenue through the first one's connection. The test
 * signs in, maps an app, loads its revenue and disconnects, and each step relies on the state left
 * by the one before. Work finishes on a shared thread pool, so results are polled with waitFor.
 */
#include <QThreadPool>

#include "Zentor/campaigns/model/CampaignsDependencies.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/revenuecat/model/RevenueCatAccess.h"
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"
#include "Zentor/revenuecat/model/RevenueCatConnection.h"
#include "Zentor/revenuecat/model/RevenueCatModel.h"
#include "Zentor/revenuecat/model/RevenueCatModelDependencies.h"
#include "Zentor/revenuecat/model/RevenueCatSignIn.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/api/SystemKeychainShim.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "app/helpers/QtWait.h"
#include "app/helpers/TestPool.h"
#include "app/revenuecat/e2e/RcSimSession.h"
#include "helpers/LiveKeyring.h"
#include "helpers/TempDir.h"
#include "tools/rc-sim/RcSimServer.h"

#include <gtest/gtest.h>

#include <thread>

// The RevenueCat model against rc-sim and the private keyring: a browser that follows
// RevenueCat's redirects to the loopback listener, the directory, the campaigns' revenue and
// the disconnect.

namespace zentor {
namespace {

using namespace std::chrono;
using test::waitFor;

constexpr const char* e2eClientId = test::rcSimClientId;

// Owns the simulator, the keyring entries and both models for one test. makeModel must run before
// makeCampaigns, which takes its connection from the model.
class RevenueCatModelEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns before rcSim is filled, so a skipped test has no session.
        if (auto reason = test::liveKeyringSkipReason()) GTEST_SKIP() << *reason;
        rcSim.emplace();
        sim = rcSim->sim.get();
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skip in SetUp as well; there is nothing to take down
        // then.
        if (IsSkipped()) return;
        // The campaigns go before the model whose connection they use, and the pool is drained
        // before rcSim ends. The sign-in's openURL callback points into the session, so work that
        // might still call it has to finish first.
        campaigns.reset();
        model.reset();
        pool.waitForDone();
        // The keyring outlives the process, so both entries, saved keys and sign-in tokens, are
        // removed by hand, even if the test failed halfway.
        for (const char* account : {RevenueCatKeyStore::account, RevenueCatOAuthStore::account})
            SafeKeychain(service, account, shim).remove();
        rcSim.reset();
    }

    RevenueCatModel& makeModel() {
        RevenueCatModelDependencies deps;
        deps.keyStore = RevenueCatKeyStore(service, shim);
        deps.oauthStore = RevenueCatOAuthStore(service, shim, e2eClientId);
        deps.transport = std::make_shared<CurlTransport>();
        deps.sleeper = sleeper.sleeper();
        deps.defaults = defaults;
        deps.pool = &pool;
        // The sign-in gets the same pool as the model, so the one waitForDone in TearDown covers
        // its code exchange too.
        deps.signIn = std::make_shared<RevenueCatSignIn>(rcSim->signInSettings(&pool));
        model = std::make_unique<RevenueCatModel>(std::move(deps));
        return *model;
    }

    CampaignsModel& makeCampaigns() {
        const sim::SimApp& app = sim->account().apps.at(0);
        CampaignsDependencies deps;
        deps.adamId = app.adamId;
        deps.pool = &pool;
        deps.cacheDirectory = cache.path();
        deps.revenueCat = model->connection();
        // Answers at once on the caller's thread. The bundle id is captured by value, so the
        // callback does not depend on the local reference to app.
        deps.bundleId = [bundleId = app.bundleId](std::function<void(const std::optional<std::string>&)> done) {
            done(bundleId);
        };
        deps.appName = [name = app.name] { return name; };
        campaigns = std::make_unique<CampaignsModel>(std::move(deps));
        return *campaigns;
    }

    // Thirty days counting both ends: from 29 days before rc-sim's last day up to that day.
    DayRange range() const { return DayRange(TimePoint(test::rcSimLastDay - days(29)), TimePoint(test::rcSimLastDay)); }

    std::optional<test::RcSimSession> rcSim;
    // Borrowed from the session; it dangles once rcSim is reset.
    rcsim::RcSimServer* sim = nullptr;  // rcSim's
    std::shared_ptr<SystemKeychainShim> shim = std::make_shared<SystemKeychainShim>();
    // The service name is made for this fixture object and shared by the key store, the token
    // store and the cleanup, which must agree on it to reach the same entries.
    std::string service = test::freshKeyringName("app.vantiro.Vantiro.tests-");
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    RecordingSleeper sleeper;
    TempDir cache;
    test::TestPool pool;
    std::unique_ptr<RevenueCatModel> model;
    std::unique_ptr<CampaignsModel> campaigns;
};

TEST_F(RevenueCatModelEndToEnd, SignsInMapsJoinsRevenueAndDisconnects) {
    auto& rc = makeModel();
    auto& join = makeCampaigns();
    using Kind = CampaignsRevenue::RCState::Kind;

    // Not connected yet: the campaigns look for no revenue.
    join.revenue()->loadRevenue(range(), false);
    ASSERT_TRUE(waitFor([&] { return join.revenue()->rcState().kind == Kind::off; }));

    // Two layers tell "not answered yet" from "answered without a problem": the outer optional is
    // filled when the callback runs, and the inner one stays empty on success.
    std::optional<std::optional<std::string>> problem;
    rc.access()->signIn([&](const std::optional<std::string>& p) { problem = p; });
    ASSERT_TRUE(waitFor([&] { return problem.has_value(); }, 20000));
    EXPECT_EQ(*problem, std::nullopt);
    EXPECT_EQ(rcSim->browserStatus.load(), 200);
    EXPECT_TRUE(rc.access()->signedIn());
    ASSERT_TRUE(rc.catalog()->directory());
    EXPECT_EQ(rc.catalog()->directory()->projectCount(), 1u);
    // Read through a newly made store, so this shows that the tokens reached the keyring and not
    // just the model's memory.
    EXPECT_TRUE(RevenueCatOAuthStore(service, shim, e2eClientId).loadData());

    // The app mapped to its RevenueCat app, as the mapping sheet does.
    const sim::SimApp& app = sim->account().apps.at(0);
    const auto target = rc.catalog()->directory()->find(app.bundleId);
    ASSERT_TRUE(target);
    rc.catalog()->setChoice(RevenueCatChoice::explicitApp(target->project.id, target->app.id), app.adamId);

    join.revenue()->reloadRevenue();
    join.revenue()->loadRevenue(range(), true);
    // The state is still off from the first load, so waiting only for loading to end could pass
    // before the new load starts. Both states are ruled out.
    ASSERT_TRUE(waitFor(
        [&] { return join.revenue()->rcState().kind != Kind::loading && join.revenue()->rcState().kind != Kind::off; },
        20000));
    // An error state also ends the wait above; its word is printed to tell which one it was.
    EXPECT_EQ(join.revenue()->rcState().kind, Kind::ready) << join.revenue()->rcState().word();
    ASSERT_TRUE(join.revenue()->attribution());
    // Stops here if empty, because the first campaign is taken with begin() below.
    ASSERT_FALSE(join.revenue()->attribution()->byCampaign.empty());

    // An opened campaign's keyword revenue, read with the mapped app's credential.
    const std::string campaign = join.revenue()->attribution()->byCampaign.begin()->first;
    const auto keywords =
        rc.connection()->campaignKeywords(*target, campaign, range().startString(), range().endString(), {}, {});
    EXPECT_FALSE(keywords.empty());
    // The keywords asked for one campaign must not carry rows of another.
    for (const auto& [key, metrics] : keywords) EXPECT_EQ(key.campaign, campaign);

    std::optional<std::optional<std::string>> disconnected;
    rc.access()->disconnect([&](const std::optional<std::string>& p) { disconnected = p; });
    ASSERT_TRUE(waitFor([&] { return disconnected.has_value(); }));
    EXPECT_EQ(*disconnected, std::nullopt);
    // Disconnecting has to clear three places: the model's state, the tokens in the keyring and
    // the stored mapping.
    EXPECT_FALSE(rc.access()->signedIn());
    EXPECT_FALSE(RevenueCatOAuthStore(service, shim, e2eClientId).loadData());
    EXPECT_FALSE(defaults->value(RevenueCatCatalog::mappingKey));

    join.revenue()->loadRevenue(range(), true);
    // The state was ready before, so reaching off shows that the campaigns noticed the disconnect
    // and did not keep the earlier revenue state.
    ASSERT_TRUE(waitFor([&] { return join.revenue()->rcState().kind == Kind::off; }));
}

}  // namespace
}  // namespace zentor
