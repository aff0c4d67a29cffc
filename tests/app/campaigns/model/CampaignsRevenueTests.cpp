/*
 * Exercises how the campaigns model joins RevenueCat figures to its Apple Ads campaigns: it
 * matches the app, loads the attribution of a day range, then loads the keywords of single
 * campaigns on request. A fake connection counts the calls it gets and can hold its answers behind
 * gates, which lets a test decide what arrives first. The order matters: keywords can be asked for
 * only once the app is matched and the campaign's children are loaded, so tests wait for the ready
 * state first, except where asking too early is the point.
 */
#include <QScopeGuard>

#include "ZentorCore/platform/Error.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "ZentorCore/revenuecat/RevenueCatKeywordCache.h"
#include "app/campaigns/model/CampaignsFixture.h"
#include "app/campaigns/model/FakeRevenueCatConnection.h"
#include "app/helpers/AppFakes.h"
#include "app/helpers/TestPool.h"

#include <gtest/gtest.h>

#include <atomic>

namespace zentor::test {
namespace {

// Adds a RevenueCat connection, a bundle id and an app name to the campaigns fixture. A model
// takes the connection when it is built, so a test that replaces revenueCat must build a new model
// afterwards; a changed bundleId also reaches a model that already exists, because it is read on
// each request.
class CampaignsRevenueTest : public CampaignsFixture {
public:
    std::unique_ptr<CampaignsModel> makeRevenueModel() {
        return makeModel([this](CampaignsDependencies& deps) {
            deps.noteDelay = std::chrono::milliseconds(4000);
            deps.revenueCat = revenueCat;
            // Answers before it returns, on the thread that asks. An empty optional stands for an
            // app whose bundle id could not be found.
            deps.bundleId = [this](std::function<void(const std::optional<std::string>&)> done) { done(bundleId); };
            deps.appName = [] { return std::string("Photo App"); };
        });
    }

    void useRevenueModel() { model_ = makeRevenueModel(); }

    // True once neither the figures nor the state are loading. Tests combine it with a call count,
    // since the count alone tells that a request was made, not that its answer has been taken in.
    bool settled() {
        return !model().revenue()->revenueLoading(false) &&
               model().revenue()->rcState().kind != CampaignsRevenue::RCState::Kind::loading;
    }

    std::shared_ptr<FakeRevenueCatConnection> revenueCat = std::make_shared<FakeRevenueCatConnection>();
    std::optional<std::string> bundleId = "com.example.app";
};

using Kind = CampaignsRevenue::RCState::Kind;

TEST_F(CampaignsRevenueTest, OneLoadPerRangeAndTheJoinShowsIt) {
    useRevenueModel();
    fullLoad({summer});
    // A full load covers the Apple side only; the attribution runs beside it and turns the state
    // ready in its own time.
    ASSERT_TRUE(waitFor([&] { return model().revenue()->rcState().kind == Kind::ready; }));
    EXPECT_EQ(revenueCat->attributionCalls, 1);
    EXPECT_TRUE(model().revenue()->rcConfigured());
    EXPECT_EQ(model().revenue()->rcNote(), "first note");
    const auto campaigns = model().revenue()->attributedCampaigns();
    ASSERT_EQ(campaigns.size(), 1u);
    ASSERT_TRUE(campaigns[0].attributed);
    EXPECT_EQ(campaigns[0].attributed->revenue, Decimal::parse("30"));
    // The stamp joins the app, the first and last day, whether RevenueCat is configured and the
    // state. A change in one of these parts gives another stamp.
    EXPECT_EQ(model().revenue()->revenueStamp(), std::string(adamId) + "|2026-03-03|2026-03-09|true|ready");

    model().revenue()->loadRevenue(range(), false);
    // Lets queued work run first, so that a request started by mistake would be counted below.
    drain();
    EXPECT_EQ(revenueCat->attributionCalls, 1) << "the same range again starts nothing";
    const auto reasons = model().rows()->columnAvailability(model().rows()->campaignRows(""), false, false);
    EXPECT_TRUE(reasons.revenue);
}

TEST_F(CampaignsRevenueTest, AdGroupNamesRepeatedAcrossCampaignsAreWhyTheirRevenueIsMissing) {
    useRevenueModel();
    AttributedMetrics byName;
    byName.revenue = *Decimal::parse("12");
    byName.currency = "USD";
    // The key has no campaign, so these 12 USD are known by the ad group's name alone. Two
    // campaigns with an ad group of that name leave no way to tell whose revenue it is.
    revenueCat->answer.byAdGroup[RevenueCatAdGroupKey{std::nullopt, "Main"}] = byName;
    refreshToOverview();
    // Remembered before the overview is answered, because that answer is what makes the model ask
    // for the children.
    const std::size_t before = loader->childLoads.size();
    loader->overviews.back().done(overviewOf({summer, winter}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() > before; }));
    auto& call = loader->childLoads.back();
    for (const Campaign& campaign : call.campaigns) {
        CampaignNode node = loadedNode(campaign);
        // Both campaigns get an ad group with the same name, which makes the figures ambiguous.
        node.adGroups[0].name = "Main";
        call.onEvent(LoadedCampaign{campaign, {}, node});
    }
    call.finished();
    ASSERT_TRUE(waitFor(
        [&] { return !model().tree()->status()->loading() && model().revenue()->rcState().kind == Kind::ready; }));

    // The campaign shows its revenue while its ad group cannot be given the name's numbers.
    EXPECT_TRUE(model().rows()->columnAvailability(model().rows()->campaignRows(""), false, false).revenue);
    const std::vector<DrillRow> adGroups = model().rows()->adGroupRows(summer.id, "");
    ASSERT_EQ(adGroups.size(), 1u);
    EXPECT_TRUE(adGroups[0].revenueNameShared);
    EXPECT_FALSE(adGroups[0].attributed);
    const ColumnAvailability availability = model().rows()->columnAvailability(adGroups, false, false);
    EXPECT_FALSE(availability.revenue);
    EXPECT_EQ(availability.reason(DrillColumn::revenue), sharedAdGroupNameReason);
    // Without rows there is no shared name to blame, so the reason comes from the ready state.
    EXPECT_EQ(model().rows()->columnAvailability(std::vector<DrillRow>{}, false, false).revenueReason,
              "No RevenueCat data in this period")
        << "other tables keep the state's reason";
}

TEST_F(CampaignsRevenueTest, ASecondVisitOfARangeIsAnsweredFromMemory) {
    useRevenueModel();
    fullLoad({summer});
    ASSERT_TRUE(waitFor([&] { return model().revenue()->rcState().kind == Kind::ready; }));
    model().revenue()->loadRevenue(DayRange(*Days::parse("2026-02-01"), *Days::parse("2026-02-07")), false);
    // Waiting until the second range has settled makes the return below a new visit, not one that
    // overtakes a running load.
    ASSERT_TRUE(waitFor([&] { return revenueCat->attributionCalls == 2 && settled(); }));
    model().revenue()->loadRevenue(range(), false);
    // The attribution must come back for the first range while the count stays at 2, one call for
    // each range.
    ASSERT_TRUE(waitFor([&] { return model().revenue()->attribution().has_value(); }));
    EXPECT_EQ(revenueCat->attributionCalls, 2);
    EXPECT_EQ(model().revenue()->rcNote(), "first note");
}

TEST_F(CampaignsRevenueTest, StatesAndTextsOfEachOutcome) {
    // One row for each outcome. The connection, choice, bundle, error and the three defaulted
    // members set the scene; state, configured, reason and stampTail are what the model must then
    // show.
    struct Case {
        const char* label;
        bool connected;
        RevenueCatChoice choice;
        std::optional<std::string> bundle;
        std::exception_ptr error;
        CampaignsRevenue::RCState state;
        bool configured;
        std::string reason;
        // The last two parts of the revenue stamp: whether RevenueCat is configured, and the
        // state.
        const char* stampTail;
        bool twin = false;
        // Takes the place of the first choice while the app is being matched, so the outcome must
        // follow the newer one.
        std::optional<RevenueCatChoice> laterChoice = std::nullopt;
        bool directoryFails = false;
    };
    // Shared by an unknown bundle id and by a chosen app that is not found. They differ in the
    // details: only the first has a bundle id to name.
    const std::string pick = "This app was not found in your RevenueCat projects. Pick it in Settings > RevenueCat.";
    // Configured is false just where the state is off; a failure, a missing setup or an open
    // choice still counts as configured. A missing bundle id has two texts: with a choice made,
    // the chosen app was not found, while automatic matching had nothing to match with.
    const Case cases[] = {
        {"no key or sign-in", false, RevenueCatChoice::automatic(), "com.example.app", nullptr,
         CampaignsRevenue::RCState::of(Kind::off), false, "Connect RevenueCat", "false|off"},
        {"choice none", true, RevenueCatChoice::none(), "com.example.app", nullptr,
         CampaignsRevenue::RCState::of(Kind::off), false, "Connect RevenueCat", "false|off"},
        {"bundle id unknown to RevenueCat", true, RevenueCatChoice::automatic(), "com.other", nullptr,
         CampaignsRevenue::RCState::failed(pick, "bundle id com.other"), true, "RevenueCat could not be read",
         "true|failed"},
        {"no bundle id, a choice made", true, RevenueCatChoice::explicitApp("p9", "a9"), std::nullopt, nullptr,
         CampaignsRevenue::RCState::failed(pick, std::nullopt), true, "RevenueCat could not be read", "true|failed"},
        {"no bundle id, automatic", true, RevenueCatChoice::automatic(), std::nullopt, nullptr,
         CampaignsRevenue::RCState::failed("Vantiro could not find this app's bundle id in the App Store, so it cannot "
                                           "be matched to a RevenueCat app. Pick it in Settings > RevenueCat.",
                                           std::nullopt),
         true, "RevenueCat could not be read", "true|failed"},
        {"attribution not set up", true, RevenueCatChoice::automatic(), "com.example.app",
         std::make_exception_ptr(RevenueCatError::attributionNotSetUp()),
         CampaignsRevenue::RCState::of(Kind::attributionNotSetUp), true, "Apple Ads is not connected in RevenueCat",
         "true|notsetup"},
        {"another error", true, RevenueCatChoice::automatic(), "com.example.app",
         std::make_exception_ptr(Error("boom")), CampaignsRevenue::RCState::failed("Something went wrong.", "details"),
         true, "RevenueCat could not be read", "true|failed"},
        {"two apps fit equally", true, RevenueCatChoice::automatic(), "com.example.app", nullptr,
         CampaignsRevenue::RCState::of(Kind::needsChoice), true, "Choose the RevenueCat project", "true|choice", true},
        {"choice set to none while matching", true, RevenueCatChoice::automatic(), "com.example.app", nullptr,
         CampaignsRevenue::RCState::of(Kind::off), false, "Connect RevenueCat", "false|off", false,
         RevenueCatChoice::none()},
        {"the directory cannot be read", true, RevenueCatChoice::automatic(), "com.example.app", nullptr,
         CampaignsRevenue::RCState::failed("Something went wrong.", "details"), true, "RevenueCat could not be read",
         "true|failed", false, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new connection and a new model for each case, so that no state, choice or remembered
        // answer carries over.
        revenueCat = std::make_shared<FakeRevenueCatConnection>();
        revenueCat->isConnected = c.connected;
        revenueCat->appChoice = c.choice;
        revenueCat->laterChoice = c.laterChoice;
        revenueCat->attributionError = c.error;
        if (c.directoryFails) revenueCat->directoryError = std::make_exception_ptr(Error("no directory"));
        if (c.twin) revenueCat->addTwin();
        bundleId = c.bundle;
        model_ = makeRevenueModel();
        // A load that gets as far as RevenueCat passes through loading; only after it is the
        // final state known (the initial state is off too).
        const bool reachesRevenueCat = c.connected && c.choice.kind != RevenueCatChoice::Kind::none;
        bool sawLoading = false;
        // Connected before the load starts, so that a short loading state is not missed.
        QObject::connect(model().revenue(), &CampaignsRevenue::rcStateChanged, [&] {
            if (model().revenue()->rcState().kind == Kind::loading) sawLoading = true;
        });
        model().revenue()->loadRevenue(range(), false);
        ASSERT_TRUE(
            waitFor([&] { return model().revenue()->rcState() == c.state && (sawLoading || !reachesRevenueCat); }));
        EXPECT_EQ(model().revenue()->rcConfigured(), c.configured);
        EXPECT_EQ(model().revenue()->revenueStamp(), std::string(adamId) + "|2026-03-03|2026-03-09|" + c.stampTail);
        EXPECT_EQ(model().rows()->columnAvailability(std::vector<DrillRow>{}, false, false).revenueReason, c.reason);
        // None of these outcomes leaves figures behind, not even the one where the choice changes
        // midway.
        EXPECT_FALSE(model().revenue()->attribution());
        // Matching needs the directory, so a failure there must end the load before the
        // attribution is asked for.
        if (c.directoryFails) {
            EXPECT_EQ(revenueCat->attributionCalls, 0);
        }
    }
}

TEST_F(CampaignsRevenueTest, ManualRefreshTellsItsOutcomeOnlyOnceRevenueCatAnswered) {
    struct Case {
        const char* label;
        const char* revenueAfter;
        std::string note;
    };
    const Case cases[] = {
        {"same revenue", "30", "Refreshed \u00b7 no changes"},
        {"revenue changed", "45", "Refreshed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        revenueCat = std::make_shared<FakeRevenueCatConnection>();
        model_ = makeRevenueModel();
        fullLoad({summer}, 5, true);
        ASSERT_TRUE(waitFor([&] { return model().revenue()->rcState().kind == Kind::ready; }));

        // Changes what the coming refresh will read. Installs stay at 5 in both loads, so revenue
        // alone decides the note: 30 again gives no changes, 45 gives the plain text.
        revenueCat->answer.byCampaign["Summer Sale"].revenue = *Decimal::parse(c.revenueAfter);
        // Holds the answer so that the Apple side can finish first.
        revenueCat->holdAttribution = true;
        bool done = false;
        refreshToOverview(true, &done);
        // The loader is shared by both cases and its list keeps growing, so the new request is
        // found by comparison with the earlier size.
        const std::size_t before = loader->childLoads.size();
        loader->overviews.back().done(overviewOf({summer}));
        ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() > before; }));
        // RevenueCat is asked while the children are still loading; the two sides run side by
        // side.
        ASSERT_TRUE(waitFor([&] { return revenueCat->attributionGate.waiting() == 1; }));
        auto& call = loader->childLoads.back();
        call.onEvent(loaded(summer, 5));
        call.finished();
        ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));
        // With the tree complete and the queue empty, RevenueCat is the one thing the callback can
        // still wait for.
        drain();
        EXPECT_FALSE(done) << "the refresh waits for RevenueCat";
        EXPECT_EQ(model().range()->refreshNote(), std::nullopt);

        revenueCat->attributionGate.open();
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(model().range()->refreshNote(), c.note);
        // The next case builds a model over the same cache directory, so writes still under way
        // must end before this model goes.
        model().tree()->cache().waitForWrites();
    }
}

TEST_F(CampaignsRevenueTest, ForcedReloadEmptiesScopedKeywordsAndSkipsTheDisk) {
    useRevenueModel();
    fullLoad({summer});
    ASSERT_TRUE(waitFor([&] { return model().revenue()->rcState().kind == Kind::ready; }));
    bool done = false;
    model().revenue()->loadKeywordRevenue(1, [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(revenueCat->keywordCalls, 1);
    EXPECT_EQ(model().revenue()->scopedKeywords().size(), 1u);
    EXPECT_EQ(model().revenue()->kwLoading(), 0);

    // A new model, its tree restored from the drill cache, finds the rows on disk.
    model_ = makeRevenueModel();
    bool restored = false;
    // Not forced, so the tree may come from the cache. The overview count stays at 1 because the
    // loader is not asked again.
    model().range()->refresh(false, false, [&] { restored = true; });
    ASSERT_TRUE(waitFor([&] { return restored; }));
    EXPECT_TRUE(loader->overviews.size() == 1u);
    ASSERT_TRUE(waitFor([&] { return model().revenue()->rcState().kind == Kind::ready; }));
    done = false;
    model().revenue()->loadKeywordRevenue(1, [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; })) << "answered from the disk cache, read off the main thread";
    EXPECT_EQ(revenueCat->keywordCalls, 1);
    EXPECT_EQ(model().revenue()->scopedKeywords().size(), 1u);

    model().revenue()->reloadRevenue();
    // Checked without waiting: the reload drops the scoped figures at once, not when new ones
    // arrive.
    EXPECT_TRUE(model().revenue()->scopedKeywords().empty());
    ASSERT_TRUE(waitFor([&] { return model().revenue()->rcState().kind == Kind::ready; }));
    done = false;
    model().revenue()->loadKeywordRevenue(1, [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    // The same request made no call after the restart above, when the disk could answer. Now it
    // must reach RevenueCat, which takes the count from 1 to 2.
    EXPECT_EQ(revenueCat->keywordCalls, 2) << "memory dropped and the disk skipped";
}

TEST_F(CampaignsRevenueTest, AKeywordLoadOutlivesTheScreenThatAskedForIt) {
    useRevenueModel();
    fullLoad({summer});
    ASSERT_TRUE(waitFor([&] { return model().revenue()->rcState().kind == Kind::ready; }));
    // Keeps the keyword load running across the reload below.
    revenueCat->holdKeywords = true;
    bool first = false;
    model().revenue()->loadKeywordRevenue(1, [&] { first = true; });
    ASSERT_TRUE(waitFor([&] { return revenueCat->keywordGate.waiting() == 1; }));
    // With only a keyword load running, the two answers differ: true takes keyword loads into
    // account, false looks at the attribution alone.
    EXPECT_TRUE(model().revenue()->revenueLoading(true));
    EXPECT_FALSE(model().revenue()->revenueLoading(false));

    // The screen's task restarts as the revenue stamp changes: its new call finds the load
    // running and stops; the running load is not cancelled and still fills the figures.
    const std::string stamp = model().revenue()->revenueStamp();
    model().revenue()->reloadRevenue();
    EXPECT_NE(model().revenue()->revenueStamp(), stamp);
    ASSERT_TRUE(waitFor([&] { return model().revenue()->rcState().kind == Kind::ready; }));
    bool second = false;
    model().revenue()->loadKeywordRevenue(1, [&] { second = true; });
    // The second call ends at once because a load for this campaign is already running, and it
    // adds no request.
    EXPECT_TRUE(second);
    EXPECT_EQ(revenueCat->keywordCalls, 1);

    revenueCat->keywordGate.open();
    // The first caller's callback still comes, after the reload and after the second call has
    // ended.
    ASSERT_TRUE(waitFor([&] { return first; }));
    EXPECT_EQ(model().revenue()->scopedKeywords().size(), 1u) << "the keywords get their scoped figures";
    EXPECT_EQ(model().revenue()->kwLoading(), 0);
    EXPECT_FALSE(model().revenue()->revenueLoading(true));
}

// After a reload, a keyword load asked for before the app is matched again cannot ask
// RevenueCat. It must not stand for the load the screen asks for once the app is matched,
// even when its empty answer comes back after that.
TEST_F(CampaignsRevenueTest, AKeywordLoadStartedBeforeTheMatchGivesWayToOneAfterIt) {
    // One worker: the keyword load asked for while the attribution is held waits behind it, so
    // the match arrives first.
    test::TestPool pool(1);
    model_ = makeModel([this, &pool](CampaignsDependencies& deps) {
        deps.pool = &pool;
        deps.revenueCat = revenueCat;
        deps.bundleId = [this](std::function<void(const std::optional<std::string>&)> done) { done(bundleId); };
        deps.appName = [] { return std::string("Photo App"); };
    });
    // Declared after the pool, so it runs before the pool is destroyed, also when an assertion
    // ends the test early. The gate opens first, since a worker held there would never finish.
    const auto modelGoesFirst = qScopeGuard([&] {
        revenueCat->attributionGate.open();
        model_.reset();
    });
    fullLoad({summer});
    ASSERT_TRUE(waitFor([&] { return model().revenue()->rcState().kind == Kind::ready; }));

    revenueCat->holdAttribution = true;
    model().revenue()->reloadRevenue();
    // The only worker is now held at the gate, so whatever is queued next has to wait for it.
    ASSERT_TRUE(waitFor([&] { return revenueCat->attributionGate.waiting() == 1; }));
    model().revenue()->loadKeywordRevenue(1);  // not matched yet
    // As the screen does when the state turns ready.
    QObject::connect(model().revenue(), &CampaignsRevenue::rcStateChanged, model().revenue(), [this] {
        if (model().revenue()->rcState().kind == Kind::ready) model().revenue()->loadKeywordRevenue(1);
    });
    revenueCat->attributionGate.open();
    // Both parts are needed: the call count shows that the later load did ask, and the loading
    // count shows that neither load is left hanging.
    ASSERT_TRUE(waitFor([&] { return revenueCat->keywordCalls == 1 && model().revenue()->kwLoading() == 0; }))
        << "the keywords are asked for once the app is matched";
    EXPECT_EQ(model().revenue()->scopedKeywords().size(), 1u);
}

TEST_F(CampaignsRevenueTest, ADiskEntryReadWithMoreSplitAdGroupsIsReused) {
    useRevenueModel();
    fullLoad({summer});
    ASSERT_TRUE(waitFor([&] { return model().revenue()->rcState().kind == Kind::ready; }));
    // On disk: the campaign's rows read with one split ad group the campaign does not have.
    RevenueCatKeywordCache{dir.path()}.save({}, {"Elsewhere"}, adamId, "2026-03-03", "2026-03-09", "Summer Sale",
                                            clock.now());
    // The entry was saved under the app, range and campaign name the model will look for. If one
    // of them did not match, the load would ask RevenueCat and the count below would be 1.
    bool done = false;
    model().revenue()->loadKeywordRevenue(1, [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; })) << "more split ad groups than needed: reused";
    EXPECT_EQ(revenueCat->keywordCalls, 0);
}

TEST_F(CampaignsRevenueTest, KeywordRevenueNeedsLoadedChildren) {
    useRevenueModel();
    refreshToOverview();
    loader->overviews[0].done(overviewOf({summer}));
    // The child request is left unanswered, so the campaign is known but its ad groups are not.
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    // With RevenueCat ready, the missing children are the one reason left for not asking.
    ASSERT_TRUE(waitFor([&] { return model().revenue()->rcState().kind == Kind::ready; }));
    bool done = false;
    model().revenue()->loadKeywordRevenue(1, [&] { done = true; });
    // The call has nothing to work on and ends before it returns, rather than waiting for the
    // children.
    EXPECT_TRUE(done);
    EXPECT_EQ(revenueCat->keywordCalls, 0);
}

}  // namespace
}  // namespace zentor::test
