/*
 * Pins down when the campaigns model loads again and what it reports about a refresh. The
 * fixture's loader records requests instead of answering them, so the size of its overviews list
 * counts the loads started, and a test answers or fails an entry by hand. Outcomes arrive later
 * than the call that caused them, so the tests wait before reading the error, the note or the
 * loading flag.
 */
#include <gtest/gtest.h>

#include "app/campaigns/model/CampaignsFixture.h"
#include "ZentorCore/platform/Error.h"

namespace zentor::test {
namespace {

using CampaignsRefreshTest = CampaignsFixture;
using std::chrono::seconds;


TEST_F(CampaignsRefreshTest, ShownDataStayWithoutForceAndNeitherCacheNorAppleIsRead) {
    fullLoad({summer});
    bool done = false;
    model().refresh(false, false, [&] { done = true; });
    // No wait is needed: when the shown data can stay, the callback runs before refresh returns.
    EXPECT_TRUE(done);
    EXPECT_EQ(loader->overviews.size(), 1u);
}

TEST_F(CampaignsRefreshTest, StaleDataRefreshOnceEverySixHoursEvenAfterAFailure) {
    fullLoad({summer});
    const TimePoint fetched = *model().fetchedAt();

    model().autoRefreshIfStale(fetched + seconds(21600));
    EXPECT_EQ(loader->overviews.size(), 1u) << "exactly 6 hours is not stale";

    model().autoRefreshIfStale(fetched + seconds(21601));
    ASSERT_EQ(loader->overviews.size(), 2u);
    EXPECT_TRUE(model().loading());
    model().autoRefreshIfStale(fetched + seconds(21602));
    EXPECT_EQ(loader->overviews.size(), 2u) << "nothing while a load runs";

    loader->overviews[1].failed(std::make_exception_ptr(Error("Timed out")));
    ASSERT_TRUE(waitFor([&] { return !model().loading(); }));
    EXPECT_EQ(model().error(), std::nullopt) << "an automatic refresh shows no error";
    EXPECT_EQ(model().refreshNote(), std::nullopt);

    // The pause counts from the attempt at 21601: 21599 seconds later is one short, 21600 is
    // enough. The age of the data must exceed six hours, while the pause after an attempt ends at
    // exactly six.
    model().autoRefreshIfStale(fetched + seconds(21601 + 21599));
    EXPECT_EQ(loader->overviews.size(), 2u) << "not again within 6 hours of the last attempt";
    model().autoRefreshIfStale(fetched + seconds(21601 + 21600));
    EXPECT_EQ(loader->overviews.size(), 3u);
}

TEST_F(CampaignsRefreshTest, ManualRefreshTellsWhetherTheNumbersChanged) {
    struct Case {
        const char* label;
        std::int64_t installsAfter;
        std::optional<std::string> note;
    };
    const Case cases[] = {
        {"same totals", 5, "Refreshed \u00b7 no changes"},
        {"installs changed", 6, "Refreshed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The loader and the cache directory outlive a pass, so both are emptied; otherwise the
        // second case's first load could find the first case's numbers to compare with.
        model_.reset();
        loader->overviews.clear();
        loader->childLoads.clear();
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        fullLoad({summer}, 5);
        EXPECT_EQ(model().refreshNote(), std::nullopt) << "a load without earlier numbers tells nothing";
        fullLoad({summer}, c.installsAfter, true);
        EXPECT_EQ(model().refreshNote(), c.note);
    }
}

TEST_F(CampaignsRefreshTest, NoNoteWhenTheRefreshFailsOrIsOvertaken) {
    fullLoad({summer}, 5);
    bool done = false;
    refreshToOverview(true, &done);
    loader->overviews.back().failed(std::make_exception_ptr(Error("Timed out")));
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(model().error(), "Timed out");
    EXPECT_EQ(model().refreshNote(), std::nullopt);

    done = false;
    refreshToOverview(true, &done);
    // The first request is never answered; being replaced is enough to call its callback.
    refreshToOverview(true);
    EXPECT_TRUE(done) << "the overtaken refresh ends";
    EXPECT_EQ(model().refreshNote(), std::nullopt);
}

TEST_F(CampaignsRefreshTest, NoteClearsAfterItsDelay) {
    CampaignsDependencies deps;
    deps.noteDelay = std::chrono::milliseconds(10);
    CampaignsModel quick(deps);
    quick.showNote("Refreshed");
    EXPECT_EQ(quick.refreshNote(), "Refreshed");
    ASSERT_TRUE(waitFor([&] { return !quick.refreshNote(); }));
}

TEST_F(CampaignsRefreshTest, ANewLoadDropsTestBids) {
    fullLoad({summer});
    model().addTestBids({{100, Money("2.00", "USD")}});
    ASSERT_FALSE(model().testBids().empty());
    // The new overview is still unanswered here, so it is the start of a load that drops the bids,
    // not its result.
    refreshToOverview(true);
    EXPECT_TRUE(model().testBids().empty());
}

}  // namespace
}  // namespace zentor::test
