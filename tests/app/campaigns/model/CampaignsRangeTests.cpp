/*
 * Checks which days the campaigns model shows and when it loads them anew, keeps what is shown or
 * takes them from the drill cache. The test plays the loader through the fixture: a refresh that
 * finds nothing to show asks for an overview, which the test then answers or fails. Cache reads
 * can be held back, so a test can decide which of two overlapping refreshes comes back first.
 * Further tests cover the note after a manual refresh, the stored range, the user's calendar date
 * and the comparison of totals.
 */
#include <QThreadPool>

#include "ZentorCore/platform/Decimal.h"
#include "ZentorCore/platform/Error.h"
#include "app/campaigns/model/CampaignsFixture.h"
#include "app/campaigns/model/StoredPreferences.h"
#include "app/helpers/AppFakes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace zentor::test {
namespace {

using CampaignsRangeTest = CampaignsFixture;
using std::chrono::seconds;

// Drill-cache reads that each wait, on a worker of their own, until the test lets the read
// of their first day go; so the test decides the order in which they come back. Going away
// lets every read go.
class GatedCacheReads {
public:
    ~GatedCacheReads() { openAll(); }

    // A day stays open once it is let go, so a read that arrives after this call does not wait.
    void open(const std::string& start) {
        std::lock_guard lock(mutex_);
        opened_.insert(start);
        changed_.notify_all();
    }
    void openAll() {
        std::lock_guard lock(mutex_);
        all_ = true;
        changed_.notify_all();
    }

    std::optional<DrillCacheEntry> read(const DrillCache& cache, const DrillCacheKey& key, TimePoint now) {
        {
            // The inner block gives the lock back before the cache is loaded, so a slow load holds
            // up neither open() nor the other read.
            std::unique_lock lock(mutex_);
            // The limit only keeps a broken test from hanging.
            changed_.wait_for(lock, std::chrono::seconds(20), [&] { return all_ || opened_.count(key.start) > 0; });
        }
        return cache.load(key, now);
    }

private:
    // Guards opened_ and all_, which the test's thread writes and the pool's workers read.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> opened_;
    bool all_ = false;
};

TEST_F(CampaignsRangeTest, ShownDataStayWithoutForceAndNeitherCacheNorAppleIsRead) {
    fullLoad({summer});
    bool done = false;
    model().range()->refresh(false, false, [&] { done = true; });
    // Nothing is waited for, so the callback must have run before refresh() returned. The one
    // overview counted next is that of fullLoad().
    EXPECT_TRUE(done);
    EXPECT_EQ(loader->overviews.size(), 1u);
}

TEST_F(CampaignsRangeTest, StaleDataRefreshOnceEverySixHoursEvenAfterAFailure) {
    fullLoad({summer});
    const TimePoint fetched = *model().tree()->fetchedAt();

    // 21600 seconds are 6 hours. Times are passed in relative to the fetch, so the manual clock
    // can stand still.
    model().range()->autoRefreshIfStale(fetched + seconds(21600));
    EXPECT_EQ(loader->overviews.size(), 1u) << "exactly 6 hours is not stale";

    model().range()->autoRefreshIfStale(fetched + seconds(21601));
    ASSERT_EQ(loader->overviews.size(), 2u);
    EXPECT_TRUE(model().tree()->status()->loading());
    model().range()->autoRefreshIfStale(fetched + seconds(21602));
    EXPECT_EQ(loader->overviews.size(), 2u) << "nothing while a load runs";

    // The failure ends the load but leaves the time of the attempt in force, which the last steps
    // of this test rely on.
    loader->overviews[1].failed(std::make_exception_ptr(Error("Timed out")));
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));
    EXPECT_EQ(model().tree()->status()->error(), std::nullopt) << "an automatic refresh shows no error";
    EXPECT_EQ(model().range()->refreshNote(), std::nullopt);

    // The attempt at 21601 counts although it failed: 21599 seconds after it is one second too
    // early, 21600 is enough. This limit includes the exact 6 hours, whereas the age of the data
    // above must exceed them.
    model().range()->autoRefreshIfStale(fetched + seconds(21601 + 21599));
    EXPECT_EQ(loader->overviews.size(), 2u) << "not again within 6 hours of the last attempt";
    model().range()->autoRefreshIfStale(fetched + seconds(21601 + 21600));
    EXPECT_EQ(loader->overviews.size(), 3u);
}

TEST_F(CampaignsRangeTest, ManualRefreshTellsWhetherTheNumbersChanged) {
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
        // Without a new model the second case would begin with the first case's numbers on screen,
        // and its first load would no longer be one without earlier numbers.
        startOver();
        fullLoad({summer}, 5);
        EXPECT_EQ(model().range()->refreshNote(), std::nullopt) << "a load without earlier numbers tells nothing";
        // The load must be forced: with data shown, a plain refresh asks the loader for nothing
        // and the wait for an overview would fail.
        fullLoad({summer}, c.installsAfter, true);
        EXPECT_EQ(model().range()->refreshNote(), c.note);
    }
}

TEST_F(CampaignsRangeTest, NoNoteWhenTheRefreshFailsOrIsOvertaken) {
    fullLoad({summer}, 5);
    bool done = false;
    refreshToOverview(true, &done);
    loader->overviews.back().failed(std::make_exception_ptr(Error("Timed out")));
    ASSERT_TRUE(waitFor([&] { return done; }));
    // A refresh asked for by hand shows its error, while the automatic one stays silent.
    EXPECT_EQ(model().tree()->status()->error(), "Timed out");
    EXPECT_EQ(model().range()->refreshNote(), std::nullopt);

    done = false;
    refreshToOverview(true, &done);
    // The first refresh still has its overview unanswered when this one starts. Its callback must
    // run all the same, or a caller waiting for it would wait forever.
    refreshToOverview(true);
    EXPECT_TRUE(done) << "the overtaken refresh ends";
    EXPECT_EQ(model().range()->refreshNote(), std::nullopt);
}

TEST_F(CampaignsRangeTest, NoteClearsAfterItsDelay) {
    CampaignsDependencies deps;
    // The fixture's models keep a note for an hour, too long to see it clear, so this test builds
    // one with a short delay.
    deps.noteDelay = std::chrono::milliseconds(10);
    CampaignsModel quick(deps);
    quick.range()->showNote("Refreshed");
    EXPECT_EQ(quick.range()->refreshNote(), "Refreshed");
    ASSERT_TRUE(waitFor([&] { return !quick.range()->refreshNote(); }));
}

TEST_F(CampaignsRangeTest, TheNewestOfTwoQuickRangeChangesEndsOnScreen) {
    const ReportRangeSpec earlier{ReportPreset::last14, {}, {}};
    const ReportRangeSpec newest{ReportPreset::last30, {}, {}};
    struct Case {
        const char* label;
        bool newestReadFirst;
        bool earlierCached;
    };
    // The cases cross the order of the two reads with whether the earlier range is cached. An
    // earlier read that finds nothing must not start a load for a range the user has left.
    const Case cases[] = {
        {"earlier read back first", false, true},
        {"newest read back first", true, true},
        {"earlier read back first, not cached", false, false},
        {"newest read back first, earlier not cached", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        startOver();
        QThreadPool pool;
        // A held read blocks its worker. With a single worker the second read could not start
        // before the first came back, and the cases that let the newest go first would run into
        // the time limit.
        pool.setMaxThreadCount(2);
        GatedCacheReads reads;
        std::unique_ptr<CampaignsModel> m = makeModel([&](CampaignsDependencies& deps) {
            deps.pool = &pool;
            deps.readCache = [&reads](const DrillCache& cache, const DrillCacheKey& key, TimePoint now) {
                return reads.read(cache, key, now);
            };
        });
        // Sets the range just to learn its key. Reads are let go by the first day of their key, so
        // the two ranges must begin on different days.
        const auto keyOf = [&](const ReportRangeSpec& spec) {
            m->range()->setRangeSpec(spec);
            return m->range()->currentKey();
        };
        const CampaignsTree::Key earlierKey = keyOf(earlier);
        const CampaignsTree::Key newestKey = keyOf(newest);
        const auto save = [&](const CampaignsTree::Key& key, const Campaign& campaign) {
            // The entry is dated an hour back, well within the 6 hours after which data count as
            // stale.
            cache().save(DrillCacheEntry(clock.now() - std::chrono::hours(1), key.range(clock.now()),
                                         {loadedNode(campaign)}, {}),
                         DrillCacheKey(77, adamId, key.start, key.end));
        };
        if (c.earlierCached) save(earlierKey, summer);
        save(newestKey, winter);

        // The user picks one range, then at once another.
        bool earlierDone = false, newestDone = false;
        // Neither read can come back before its day is opened, so the earlier refresh ends when
        // the newest range is already set.
        m->range()->setRangeSpec(earlier);
        m->range()->refresh(false, false, [&] { earlierDone = true; });
        m->range()->setRangeSpec(newest);
        m->range()->refresh(false, false, [&] { newestDone = true; });

        // Waits for the callback of one read before the next is let go, which fixes the order. The
        // flag is taken by reference so that the wait sees it change.
        const auto let = [&](const CampaignsTree::Key& key, const bool& done) {
            reads.open(key.start);
            ASSERT_TRUE(waitFor([&] { return done; }));
        };
        if (c.newestReadFirst) {
            let(newestKey, newestDone);
            let(earlierKey, earlierDone);
        } else {
            let(earlierKey, earlierDone);
            let(newestKey, newestDone);
        }
        // Lets work still queued on the main thread run first, so that a late result of the
        // earlier range would show in the checks below.
        drain();

        EXPECT_EQ(m->tree()->resultKey(), newestKey);
        ASSERT_TRUE(m->tree()->result());
        EXPECT_EQ(m->tree()->result()->range, newestKey.range(clock.now()));
        ASSERT_EQ(m->tree()->result()->campaigns.size(), 1u);
        EXPECT_EQ(m->tree()->result()->campaigns[0].id, winter.id) << "the newest range's tree";
        EXPECT_FALSE(m->tree()->status()->loading()) << "the earlier range is not loaded in its place";
        // The newest tree came from the cache, and the overtaken refresh asked the loader for
        // nothing, cached or not.
        EXPECT_TRUE(loader->overviews.empty());
    }
}

TEST(CampaignsRangeSpecTest, RangeSpecReadsBackOrFallsBackToLastSevenDays) {
    struct Case {
        const char* label;
        std::optional<nlohmann::json> stored;
        ReportRangeSpec expected;
    };
    ReportRangeSpec custom{ReportPreset::custom, "2026-01-02", "2026-01-09"};
    // A preset is complete by its name, while a custom range must bring both of its days back from
    // the stored text.
    const Case cases[] = {
        {"absent", std::nullopt, ReportRangeSpec::defaultSpec()},
        {"not JSON", nlohmann::json("{not json"), ReportRangeSpec::defaultSpec()},
        {"unknown preset", nlohmann::json(R"({"preset":"forever"})"), ReportRangeSpec::defaultSpec()},
        {"preset", nlohmann::json(R"({"preset":"last30"})"), ReportRangeSpec{ReportPreset::last30, {}, {}}},
        {"custom", nlohmann::json(custom.toJson().dump()), custom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto defaults = std::make_shared<InMemoryDefaults>();
        if (c.stored) defaults->set(CampaignsRange::rangeSpecKey, *c.stored);
        CampaignsModel model(withDefaults(defaults));
        EXPECT_EQ(model.range()->rangeSpec(), c.expected);
    }
}

TEST(CampaignsRangeSpecTest, SettingTheRangeStoresItOnlyWhenItChanges) {
    auto defaults = std::make_shared<CountingDefaults>();
    CampaignsModel model(withDefaults(defaults));
    // Taken after the model is built, so any writes made while building it are left out.
    const int writesAtStart = defaults->total();
    SignalLog changed(model.range(), &CampaignsRange::rangeSpecChanged);

    model.range()->setRangeSpec(ReportRangeSpec::defaultSpec());
    EXPECT_EQ(defaults->total(), writesAtStart) << "choosing the range already chosen writes nothing";
    EXPECT_EQ(changed.count(), 0);

    model.range()->setRangeSpec(ReportRangeSpec{ReportPreset::last30, {}, {}});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(nlohmann::json::parse(storedText(*defaults, CampaignsRange::rangeSpecKey)),
              nlohmann::json({{"preset", "last30"}}))
        << "a preset range has no custom days";

    // Both custom days appear in the text only now, as the preset stored before had none.
    model.range()->setRangeSpec(ReportRangeSpec{ReportPreset::custom, "2026-01-02", "2026-01-09"});
    EXPECT_EQ(nlohmann::json::parse(storedText(*defaults, CampaignsRange::rangeSpecKey)),
              nlohmann::json({{"preset", "custom"}, {"customStart", "2026-01-02"}, {"customEnd", "2026-01-09"}}));
    EXPECT_EQ(CampaignsModel(withDefaults(defaults)).range()->rangeSpec(), model.range()->rangeSpec())
        << "a new model reads it back";
}

TEST_F(CampaignsRangeTest, TodayIsTheDateOfTheUsersCalendar) {
    struct Case {
        const char* timeZone;
        const char* today;
        CampaignsTree::Key lastSevenDays;
    };
    // The clock reads 10 March 2026, 12:00 UTC.
    const Case cases[] = {
        {"UTC", "2026-03-10", {"2026-03-03", "2026-03-09"}},
        {"Pacific/Kiritimati", "2026-03-11", {"2026-03-04", "2026-03-10"}},  // UTC+14
        {"Pacific/Pago_Pago", "2026-03-10", {"2026-03-03", "2026-03-09"}},   // UTC-11
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeZone);
        auto m = makeModel([&](CampaignsDependencies& deps) { deps.calendar = ZonedCalendar{c.timeZone}; });
        EXPECT_EQ(Days::string(m->range()->today()), c.today);
        EXPECT_EQ(m->range()->currentKey(), c.lastSevenDays);
    }
    // A custom range keeps the days it was given, whatever today is.
    model().range()->setRangeSpec(ReportRangeSpec{ReportPreset::custom, "2026-01-02", "2026-01-09"});
    EXPECT_EQ(model().range()->currentKey(), (CampaignsTree::Key{"2026-01-02", "2026-01-09"}));
}

TEST(CampaignsRangeNumbersTest, UnchangedComparesSpendAndInstallsAndRevenueWhereBothHaveIt) {
    using Snapshot = CampaignsRange::NumbersSnapshot;
    const Snapshot before{Decimal::parse("10.5").value(), 4, Decimal::parse("20").value(),
                          Decimal::parse("14").value()};
    struct Case {
        const char* label;
        std::function<void(Snapshot&)> change;
        bool unchanged;
    };
    // Revenue and proceeds count only where both sides have them: 20 against 21 is a change, 20
    // against nothing is not. Spend and installs are compared in each case.
    const Case cases[] = {
        {"the same", [](Snapshot&) {}, true},
        {"spend", [](Snapshot& s) { s.spend = Decimal::parse("10.6").value(); }, false},
        {"installs", [](Snapshot& s) { s.installs = 5; }, false},
        {"revenue", [](Snapshot& s) { s.revenue = Decimal::parse("21").value(); }, false},
        {"proceeds", [](Snapshot& s) { s.proceeds = Decimal::parse("15").value(); }, false},
        {"revenue missing now", [](Snapshot& s) { s.revenue.reset(); }, true},
        {"proceeds missing now", [](Snapshot& s) { s.proceeds.reset(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case alters a copy, so the two sides differ only in the field the case names.
        Snapshot after = before;
        c.change(after);
        EXPECT_EQ(after.unchanged(before), c.unchanged);
        EXPECT_EQ(before.unchanged(after), c.unchanged) << "either way round";
    }
}

}  // namespace
}  // namespace zentor::test
