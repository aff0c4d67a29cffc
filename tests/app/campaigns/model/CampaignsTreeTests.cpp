#include <QThread>

#include "ZentorCore/platform/Error.h"
#include "app/campaigns/model/CampaignsFixture.h"
#include "helpers/AlternateSignalStack.h"

#include <gtest/gtest.h>

#include <atomic>

namespace zentor::test {
namespace {

using CampaignsTreeTest = CampaignsFixture;

TEST_F(CampaignsTreeTest, TwoPhaseLoadShowsTheSkeletonThenTheChildrenAndSavesOnce) {
    bool done = false;
    refreshToOverview(false, &done);
    EXPECT_TRUE(model().tree()->status()->loading());
    EXPECT_EQ(model().tree()->status()->progress()->message, "Loading campaigns");
    EXPECT_EQ(loader->overviews[0].adamId, adamId);
    EXPECT_EQ(loader->overviews[0].range, range());

    loader->overviews[0].done(overviewOf({summer, winter, spring}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    ASSERT_TRUE(model().tree()->result());
    EXPECT_EQ(model().tree()->result()->campaigns.size(), 3u) << "the skeleton shows at once";
    EXPECT_EQ(model().tree()->unloadedCount(), 3);
    EXPECT_FALSE(model().tree()->resultKey()) << "no key while the tree is assembled";
    EXPECT_EQ(*model().tree()->status()->progress(), (CheckProgress{0, 3, "Loaded 0 of 3 active campaigns"}));
    EXPECT_EQ(model().tree()->status()->detailText(), "Loading details \u00b7 0 of 3");

    auto& call = loader->childLoads[0];
    call.onEvent(loaded(summer));
    call.onEvent(loaded(winter));
    call.onEvent(DrillLoadFailure{spring, "Timed out"});
    ASSERT_TRUE(waitFor([&] { return model().tree()->status()->progress()->completed == 3; }));
    EXPECT_EQ(*model().tree()->status()->progress(), (CheckProgress{3, 3, "Loaded 3 of 3 active campaigns"}));
    EXPECT_EQ(model().tree()->status()->detailText(), std::nullopt);
    EXPECT_EQ(model().tree()->status()->failedIds(), std::set<std::int64_t>{3});
    EXPECT_FALSE(cache().load(cacheKey(), clock.now())) << "nothing is saved before the end";

    call.finished();
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(model().tree()->status()->loading());
    EXPECT_EQ(model().tree()->status()->progress(), std::nullopt);
    EXPECT_EQ(model().tree()->resultKey(), lastSevenDays());
    EXPECT_EQ(model().tree()->fetchedAt(), clock.now());
    EXPECT_EQ(model().tree()->cachedAt(), std::nullopt);
    EXPECT_EQ(model().tree()->unloadedCount(), 1);
    ASSERT_FALSE(model().tree()->result()->warnings.empty());
    EXPECT_EQ(model().tree()->result()->warnings.back(),
              "Could not load the ad groups and keywords of Spring: Timed out");
    model().tree()->cache().waitForWrites();
    const auto entry = cache().load(cacheKey(), clock.now());
    ASSERT_TRUE(entry) << "the tree is saved at the end";
    EXPECT_EQ(entry->campaigns.size(), 3u);
}

TEST_F(CampaignsTreeTest, FailedCampaignWarningNamesItAndTheMessage) {
    refreshToOverview();
    loader->overviews[0].done(overviewOf({summer}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    loader->childLoads[0].onEvent(DrillLoadFailure{summer, "Timed out"});
    loader->childLoads[0].finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));
    ASSERT_EQ(model().tree()->result()->warnings.size(), 1u);
    EXPECT_EQ(model().tree()->result()->warnings[0],
              "Could not load the ad groups and keywords of Summer Sale: Timed out");
    EXPECT_EQ(model().tree()->status()->failedIds(), std::set<std::int64_t>{1});
}

TEST_F(CampaignsTreeTest, NoActiveCampaignCountsZeroOfZeroWithTotalOne) {
    refreshToOverview();
    loader->overviews[0].done(overviewOf({summer}, {}, true));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    EXPECT_EQ(*model().tree()->status()->progress(), (CheckProgress{0, 1, "Loaded 0 of 0 active campaigns"}));
    EXPECT_EQ(model().tree()->status()->detailText(), std::nullopt);
}

TEST_F(CampaignsTreeTest, OverviewFailureShowsItsTextUnlessCancelledOrAutomatic) {
    bool done = false;
    refreshToOverview(false, &done);
    loader->overviews[0].failed(std::make_exception_ptr(Error("Timed out")));
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(model().tree()->status()->error(), "Timed out");
    EXPECT_FALSE(model().tree()->status()->loading());

    refreshToOverview(true);
    EXPECT_EQ(model().tree()->status()->error(), std::nullopt) << "a new load clears the error";
    loader->overviews[1].failed(std::make_exception_ptr(CancelledError()));
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));
    EXPECT_EQ(model().tree()->status()->error(), std::nullopt);
}

TEST_F(CampaignsTreeTest, EventsWithinTheFlushDelayArePublishedOnce) {
    refreshToOverview();
    loader->overviews[0].done(overviewOf({summer, winter, spring}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    SignalLog published(model().tree(), &CampaignsTree::resultChanged);
    auto& call = loader->childLoads[0];
    call.onEvent(loaded(summer));
    call.onEvent(loaded(winter));
    ASSERT_TRUE(waitFor([&] { return published.count() >= 1; }));
    runEventsFor(60);
    EXPECT_EQ(published.count(), 1) << "two events, one publication";
    EXPECT_EQ(model().tree()->unloadedCount(), 1);
    call.onEvent(loaded(spring));
    ASSERT_TRUE(waitFor([&] { return published.count() == 2; })) << "a later event starts a new wait";
}

// Every publication shows each campaign as loaded, whether it was taken over from the last
// result or copied; a result still held elsewhere is left as it was.
TEST_F(CampaignsTreeTest, EveryPublicationShowsTheCampaignsAsLoaded) {
    refreshToOverview();
    loader->overviews[0].done(overviewOf({summer, winter, spring}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    SignalLog published(model().tree(), &CampaignsTree::resultChanged);
    const auto showsNodes = [&] {
        std::map<std::int64_t, CampaignNode> shown;
        for (const CampaignNode& campaign : model().tree()->result()->campaigns) shown.emplace(campaign.id, campaign);
        return shown == model().tree()->nodes();
    };
    auto& call = loader->childLoads[0];
    call.onEvent(loaded(summer));
    ASSERT_TRUE(waitFor([&] { return published.count() == 1; }));
    EXPECT_TRUE(showsNodes());
    const auto held = model().tree()->sharedResult();
    const std::vector<CampaignNode> heldCampaigns = (*held)->campaigns;

    call.onEvent(loaded(winter));
    ASSERT_TRUE(waitFor([&] { return published.count() == 2; }));
    EXPECT_TRUE(showsNodes()) << "copied: the last result is held";
    EXPECT_EQ((*held)->campaigns, heldCampaigns) << "a held result is left as it was";
    call.onEvent(loaded(spring));
    ASSERT_TRUE(waitFor([&] { return published.count() == 3; }));
    EXPECT_TRUE(showsNodes()) << "taken over from the last result";
    EXPECT_EQ(model().tree()->unloadedCount(), 0);
    call.finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));
    EXPECT_TRUE(showsNodes());
    EXPECT_EQ(model().tree()->unloadedCount(), 0);
}

TEST_F(CampaignsTreeTest, RefreshWhileLoadingTheSameRangeStartsNothing) {
    bool first = false, second = false;
    refreshToOverview(false, &first);
    model().range()->refresh(false, false, [&] { second = true; });
    EXPECT_TRUE(second) << "the same load runs";
    drain();
    EXPECT_EQ(loader->overviews.size(), 1u);
    EXPECT_FALSE(loader->overviews[0].stop.stop_requested());
    EXPECT_FALSE(first);
}

TEST_F(CampaignsTreeTest, ForcedRefreshOfTheSameRangeCancelsTheRunningLoad) {
    bool first = false;
    refreshToOverview(false, &first);
    const std::uint64_t generation = model().tree()->generation();
    refreshToOverview(true);
    EXPECT_TRUE(first) << "the superseded refresh ends";
    EXPECT_TRUE(loader->overviews[0].stop.stop_requested());
    EXPECT_EQ(model().tree()->generation(), generation + 1);

    // The old answer arrives anyway: it changes nothing.
    loader->overviews[0].done(overviewOf({summer}));
    drain();
    EXPECT_TRUE(loader->childLoads.empty());
    EXPECT_FALSE(model().tree()->result());
}

TEST_F(CampaignsTreeTest, RefreshOfAnotherRangeTriesTheCacheFirstThenCancels) {
    refreshToOverview();
    // The cache holds the new range: it is shown and the running load is given up.
    DrillCacheKey thirty(77, adamId, "2026-02-08", "2026-03-09");
    cache().save(
        DrillCacheEntry(clock.now() - std::chrono::hours(1),
                        DayRange(*Days::parse("2026-02-08"), *Days::parse("2026-03-09")), {loadedNode(summer)}, {}),
        thirty);
    model().range()->setRangeSpec(ReportRangeSpec{ReportPreset::last30, {}, {}});
    bool done = false;
    model().range()->refresh(false, false, [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_TRUE(loader->overviews[0].stop.stop_requested());
    EXPECT_EQ(model().tree()->resultKey(), (CampaignsTree::Key{"2026-02-08", "2026-03-09"}));
    EXPECT_FALSE(model().tree()->status()->loading());
    EXPECT_EQ(loader->overviews.size(), 1u) << "an entry an hour old needs no load";

    // Without a cache entry for the range the load starts.
    model().range()->setRangeSpec(ReportRangeSpec{ReportPreset::last14, {}, {}});
    refreshToOverview();
    EXPECT_EQ(loader->overviews.size(), 2u);
}

TEST_F(CampaignsTreeTest, EventOfAnOlderGenerationIsDropped) {
    refreshToOverview();
    loader->overviews[0].done(overviewOf({summer, winter}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    auto oldCall = loader->childLoads[0];
    refreshToOverview(true);
    loader->overviews[1].done(overviewOf({summer, winter}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 2; }));
    oldCall.onEvent(loaded(summer));
    oldCall.finished();
    drain();
    runEventsFor(40);
    EXPECT_TRUE(model().tree()->status()->loading()) << "the old load's end is not this load's";
    EXPECT_EQ(model().tree()->unloadedCount(), 2);
    EXPECT_EQ(model().tree()->status()->progress()->completed, 0);
}

TEST_F(CampaignsTreeTest, EventFromBeforeARestoreIsDropped) {
    CampaignNode bare = loadedNode(winter);
    bare.adGroups.clear();
    bare.childrenLoaded = false;
    cache().save(DrillCacheEntry(clock.now(), range(), {loadedNode(summer), bare}, {}), cacheKey());
    refreshToOverview(true);
    EXPECT_EQ(model().tree()->cachedAt(), clock.now()) << "a load of another range shows the cached tree first";
    loader->overviews[0].done(overviewOf({summer, winter}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));

    bool found = false;
    model().tree()->restoreFromCache(lastSevenDays(), [&](bool f) { found = f; });
    ASSERT_TRUE(waitFor([&] { return found; }));
    EXPECT_FALSE(model().tree()->status()->loading());
    EXPECT_TRUE(loader->childLoads[0].stop.stop_requested());
    loader->childLoads[0].onEvent(loaded(winter));
    loader->childLoads[0].finished();
    drain();
    runEventsFor(40);
    EXPECT_EQ(model().tree()->unloadedCount(), 1) << "the restored tree stays as saved";
}

TEST_F(CampaignsTreeTest, ARestoredTreeLoadsChildrenBehindOneOverview) {
    CampaignNode bare = loadedNode(winter);
    bare.adGroups.clear();
    bare.childrenLoaded = false;
    CampaignNode bareSpring = loadedNode(spring);
    bareSpring.adGroups.clear();
    bareSpring.childrenLoaded = false;
    const TimePoint savedAt = clock.now() - std::chrono::hours(48);
    cache().save(DrillCacheEntry(savedAt, range(), {loadedNode(summer), bare, bareSpring}, {"old warning"}),
                 cacheKey());

    bool found = false;
    model().tree()->restoreFromCache(lastSevenDays(), [&](bool f) { found = f; });
    ASSERT_TRUE(waitFor([&] { return found; }));
    EXPECT_EQ(model().tree()->fetchedAt(), savedAt);
    EXPECT_EQ(model().tree()->cachedAt(), savedAt);
    EXPECT_EQ(model().tree()->resultKey(), lastSevenDays());
    EXPECT_TRUE(loader->overviews.empty()) << "a restore loads nothing itself";

    model().tree()->loadChildren(2);
    model().tree()->loadChildren(3);
    EXPECT_EQ(loader->overviews.size(), 1u) << "one overview task for both";
    loader->overviews[0].done(overviewOf({summer, winter, spring}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 2; }));
    EXPECT_EQ(loader->childLoads[0].ids(), std::vector<std::int64_t>{2});
    EXPECT_EQ(loader->childLoads[1].ids(), std::vector<std::int64_t>{3});
    model().tree()->loadChildren(2);
    EXPECT_EQ(loader->childLoads.size(), 2u) << "in flight already";
    loader->childLoads[0].onEvent(loaded(winter));
    ASSERT_TRUE(waitFor([&] { return model().tree()->unloadedCount() == 1; }));
}

TEST_F(CampaignsTreeTest, LoadTheRestTwiceStartsOneBatch) {
    refreshToOverview();
    loader->overviews[0].done(overviewOf({summer, winter, spring}, {1}, true));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    model().tree()->loadAll();
    EXPECT_EQ(loader->childLoads.size(), 2u);
    EXPECT_EQ(loader->childLoads[1].ids(), (std::vector<std::int64_t>{2, 3})) << "those not in flight";
    EXPECT_TRUE(model().tree()->status()->loadingAll());
    model().tree()->loadAll();
    EXPECT_EQ(loader->childLoads.size(), 2u);
}

TEST_F(CampaignsTreeTest, LoadTheRestOnARestoredTreeFetchesAnOverviewFirst) {
    CampaignNode bare = loadedNode(winter);
    bare.adGroups.clear();
    bare.childrenLoaded = false;
    cache().save(DrillCacheEntry(clock.now(), range(), {loadedNode(summer), bare}, {}), cacheKey());
    bool found = false;
    model().tree()->restoreFromCache(lastSevenDays(), [&](bool f) { found = f; });
    ASSERT_TRUE(waitFor([&] { return found; }));

    model().tree()->loadAll();
    model().tree()->loadAll();
    EXPECT_EQ(loader->overviews.size(), 1u);
    loader->overviews[0].done(overviewOf({summer, winter}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    EXPECT_EQ(loader->childLoads[0].ids(), std::vector<std::int64_t>{2});
    loader->childLoads[0].onEvent(loaded(winter));
    loader->childLoads[0].finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loadingAll(); }));
    EXPECT_EQ(model().tree()->unloadedCount(), 0);
}

TEST_F(CampaignsTreeTest, LoadTheRestDoesNothingWithoutOverviewWhileLoading) {
    refreshToOverview();
    model().tree()->loadAll();
    EXPECT_EQ(loader->overviews.size(), 1u);
    EXPECT_TRUE(loader->childLoads.empty());
}

TEST_F(CampaignsTreeTest, AFullLoadOfTheShownRangeKeepsChildrenUntilItEnds) {
    fullLoad({summer, winter});
    refreshToOverview(true);
    loader->overviews[1].done(overviewOf({summer, winter}, {1}, true));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 2; }));
    EXPECT_EQ(model().tree()->unloadedCount(), 0) << "carried into the skeleton";
    loader->childLoads[1].onEvent(loaded(summer));
    loader->childLoads[1].finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));
    EXPECT_EQ(model().tree()->unloadedCount(), 1) << "winter was not loaded again";
}

TEST_F(CampaignsTreeTest, TheCacheWriterThreadHasAnAlternateSignalStack) {
    // A cache save prunes the folder by the model's clock, on the writer's own thread; the
    // clock notes whether each thread that reads it could still report a stack overflow.
    std::atomic<int> workerReads{0};
    std::atomic<int> workerReadsWithoutStack{0};
    model_ = makeModel([&](CampaignsDependencies& deps) {
        deps.clock = [&, base = clock.clock()] {
            if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
                ++workerReads;
                if (!hasAlternateSignalStack()) ++workerReadsWithoutStack;
            }
            return base();
        };
    });
    fullLoad({summer});
    ASSERT_TRUE(cache().load(cacheKey(), clock.now()));
    EXPECT_GT(workerReads.load(), 0);
    EXPECT_EQ(workerReadsWithoutStack.load(), 0);
    model_.reset();  // before the counters its clock writes go
}

TEST_F(CampaignsTreeTest, AnOpenScreenWhoseCampaignLoadWasOvertakenGetsItsChildren) {
    enum class Overtaken { forcedRefresh, automaticRefresh, failedRefresh };
    struct Case {
        const char* label;
        DrillRoute open;
        Overtaken by;
    };
    const Case cases[] = {
        {"campaign screen, forced refresh", DrillRoute::toCampaign(2), Overtaken::forcedRefresh},
        {"campaign screen, automatic refresh", DrillRoute::toCampaign(2), Overtaken::automaticRefresh},
        {"ad group screen, forced refresh", DrillRoute::toAdGroup(2, 20), Overtaken::forcedRefresh},
        {"campaign screen, refresh that fails", DrillRoute::toCampaign(2), Overtaken::failedRefresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        startOver();
        // Winter's children come only when its screen asks.
        loadOnlySummerActive();

        model().navigation()->open(DrillRoute::toCampaign(2));
        if (c.open.kind == DrillRoute::Kind::adGroup) model().navigation()->open(c.open);
        model().tree()->loadChildren(2);  // what the campaign screen asks when it appears
        ASSERT_EQ(loader->childLoads.size(), 2u);
        auto overtaken = loader->childLoads[1];

        if (c.by == Overtaken::automaticRefresh) {
            model().range()->autoRefreshIfStale(clock.now() + std::chrono::hours(7));
            ASSERT_EQ(loader->overviews.size(), 2u);
        } else {
            refreshToOverview(true);
        }
        EXPECT_TRUE(overtaken.stop.stop_requested());
        // Its answer comes anyway, too late to count.
        overtaken.onEvent(loaded(winter));
        overtaken.finished();
        drain();

        if (c.by == Overtaken::failedRefresh) {
            loader->overviews[1].failed(std::make_exception_ptr(Error("Timed out")));
        } else {
            loader->overviews[1].done(overviewOf({summer, winter}, {1}, true));
        }
        // Winter is asked for again, beside or after the full load.
        FakeDrillLoader::ChildrenCall* again = nullptr;
        ASSERT_TRUE(waitFor([&] {
            for (std::size_t i = 2; i < loader->childLoads.size() && !again; ++i) {
                if (loader->childLoads[i].ids() == std::vector<std::int64_t>{2}) again = &loader->childLoads[i];
            }
            return again != nullptr;
        }));
        again->onEvent(loaded(winter));
        again->finished();
        for (std::size_t i = 2; i < loader->childLoads.size(); ++i) {
            auto& call = loader->childLoads[i];
            if (call.ids() != std::vector<std::int64_t>{1}) continue;
            call.onEvent(loaded(summer));
            call.finished();
        }
        ASSERT_TRUE(waitFor([&] {
            const auto node = model().rows()->campaign(2);
            return !model().tree()->status()->loading() && node && node->childrenLoaded;
        }));
        EXPECT_EQ(model().rows()->adGroupRows(2, "").size(), 1u);
        EXPECT_EQ(model().rows()->keywordRows(2, 20, "", {}, nullptr).size(), 1u);
    }
}

TEST_F(CampaignsTreeTest, AFailedCampaignLoadsAgainOnlyThroughTryAgain) {
    refreshToOverview();
    loader->overviews[0].done(overviewOf({summer, winter}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    loader->childLoads[0].onEvent(loaded(summer));
    loader->childLoads[0].onEvent(DrillLoadFailure{winter, "Timed out"});
    loader->childLoads[0].finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));
    ASSERT_EQ(model().tree()->status()->failedIds(), std::set<std::int64_t>{2});

    model().tree()->loadChildren(2);
    model().tree()->loadAll();
    drain();
    EXPECT_EQ(loader->childLoads.size(), 1u) << "neither a screen nor \"Load the rest\" asks again";

    model().tree()->retry(2);
    EXPECT_TRUE(model().tree()->status()->failedIds().empty());
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 2; }));
    EXPECT_EQ(loader->childLoads[1].ids(), std::vector<std::int64_t>{2});
    loader->childLoads[1].onEvent(loaded(winter));
    loader->childLoads[1].finished();
    ASSERT_TRUE(waitFor([&] { return model().tree()->unloadedCount() == 0; }));
    EXPECT_TRUE(model().tree()->status()->failedIds().empty());
}

TEST_F(CampaignsTreeTest, ARestoreTellsWhetherItsEntryShowed) {
    using Restored = CampaignsTree::Restored;
    std::optional<Restored> missing;
    model().tree()->restore(lastSevenDays(), [&](Restored r) { missing = r; });
    ASSERT_TRUE(waitFor([&] { return missing.has_value(); }));
    EXPECT_EQ(*missing, Restored::missing);
    EXPECT_FALSE(model().tree()->result()) << "nothing to show";

    cache().save(DrillCacheEntry(clock.now(), range(), {loadedNode(summer)}, {}), cacheKey());
    std::optional<Restored> first, second;
    model().tree()->restore(lastSevenDays(), [&](Restored r) { first = r; });
    model().tree()->restore(lastSevenDays(), [&](Restored r) { second = r; });
    ASSERT_TRUE(waitFor([&] { return first && second; }));
    EXPECT_EQ(*first, Restored::overtaken) << "a newer restore was asked for";
    EXPECT_EQ(*second, Restored::shown);
    EXPECT_EQ(model().tree()->resultKey(), lastSevenDays());
    ASSERT_TRUE(model().tree()->result());
    EXPECT_EQ(model().tree()->result()->campaigns.size(), 1u);
}

TEST_F(CampaignsTreeTest, KeywordsAndCountriesAreLookedUpInTheLoadedTree) {
    refreshToOverview();
    loader->overviews[0].done(overviewOf({summer, winter, spring}, {1, 2}, true));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    CampaignNode summerNode = loadedNode(summer);
    summerNode.countries = std::vector<std::string>{"us", "DE"};
    CampaignNode winterNode = loadedNode(winter);
    winterNode.countries = std::vector<std::string>{"US"};
    loader->childLoads[0].onEvent(LoadedCampaign{summer, {}, summerNode});
    loader->childLoads[0].onEvent(LoadedCampaign{winter, {}, winterNode});
    loader->childLoads[0].finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));

    // Spring's keyword 300 is not loaded, so its campaign is not found by it.
    EXPECT_EQ(model().tree()->campaignIds({100, 300, 999}), std::set<std::int64_t>{1});
    EXPECT_EQ(model().tree()->campaignIds({200, 100}), (std::set<std::int64_t>{1, 2}));
    EXPECT_TRUE(model().tree()->campaignIds({}).empty());
    const std::vector<std::string> countries = model().tree()->countries();
    EXPECT_EQ(std::set<std::string>(countries.begin(), countries.end()), (std::set<std::string>{"DE", "US"}));
    EXPECT_EQ(countries.size(), 2u) << "each country once, as an upper-case code";
}

TEST(CampaignsTreeKeyTest, AnUnreadableDayFallsBackToNow) {
    const TimePoint now = *Days::parse("2026-03-04");
    const CampaignsTree::Key key{"2026-01-02", "soon"};
    const DayRange range = key.range(now);
    EXPECT_EQ(Days::string(range.start), "2026-01-02");
    EXPECT_EQ(range.end, now);
}

TEST(CampaignsTreeEmptyTest, ANewTreeHoldsNothing) {
    CampaignsModel model(CampaignsDependencies{});
    EXPECT_FALSE(model.tree()->result());
    EXPECT_TRUE(model.tree()->countries().empty());
    EXPECT_EQ(model.tree()->unloadedCount(), 0);
    EXPECT_TRUE(model.tree()->campaignIds({1, 2}).empty());
}

}  // namespace
}  // namespace zentor::test
