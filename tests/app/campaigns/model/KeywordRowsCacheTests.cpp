#include "Zentor/campaigns/model/KeywordRowsCache.h"
#include "ZentorCore/rank/DailyShareIndex.h"
#include "ZentorCore/rank/ZentorService.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zentor::test {
namespace {

// A cache whose makers count their calls and mark each set of rows they make.
class KeywordRowsCacheTest : public ::testing::Test {
protected:
    PickedDrillRows ask(const KeywordRowsCache::Basis& basis, const KeywordRowsCache::Choice& choice,
                        bool aside = false, std::size_t expected = 0) {
        return cache.rows(
            basis, choice,
            [&] {
                ++made;
                return rowsMarked("k" + std::to_string(made));
            },
            [&](const KeywordRowsCache::AllRows& all) {
                ++picked;
                std::vector<DrillRow> rows = *all.rows;
                rows.front().name = choice.search;
                return PickedDrillRows{std::make_shared<const std::vector<DrillRow>>(std::move(rows)), nullptr};
            },
            aside ? std::function<void()>([&] { ++madeAside; }) : std::function<void()>(), expected);
    }

    static KeywordRowsCache::AllRows rowsMarked(std::string id) {
        KeywordRowsCache::AllRows all;
        all.campaign = std::make_shared<const CampaignNode>();
        DrillRow row;
        row.id = std::move(id);
        all.rows = std::make_shared<const std::vector<DrillRow>>(std::vector<DrillRow>{row});
        return all;
    }

    static KeywordRowsCache::Basis basis() {
        KeywordRowsCache::Basis basis;
        basis.tree = tree;
        basis.rank = rank;
        basis.daily = daily;
        basis.campaignId = 1;
        return basis;
    }

    static std::shared_ptr<const std::optional<DrillDownResult>> newTree() {
        return std::make_shared<const std::optional<DrillDownResult>>(DrillDownResult{});
    }

    static inline const auto tree = newTree();
    static inline const auto rank = std::make_shared<const CheckResult>();
    static inline const auto daily = std::make_shared<const DailyShareIndex>();

    KeywordRowsCache cache;
    int made = 0;
    int picked = 0;
    int madeAside = 0;
};

TEST_F(KeywordRowsCacheTest, TheSameInputGetsTheSameRowsAndEveryChangeFreshOnes) {
    using Basis = KeywordRowsCache::Basis;
    using Choice = KeywordRowsCache::Choice;
    struct Case {
        const char* what;
        std::function<void(Basis&, Choice&)> change;
        bool madeAgain;  // false: picked again from the rows kept
    };
    const std::vector<Case> cases{
        {"another tree", [](Basis& b, Choice&) { b.tree = newTree(); }, true},
        {"no tree", [](Basis& b, Choice&) { b.tree = nullptr; }, true},
        {"other RevenueCat figures", [](Basis& b, Choice&) { ++b.joinGeneration; }, true},
        {"another rank result", [](Basis& b, Choice&) { b.rank = std::make_shared<const CheckResult>(); }, true},
        {"no rank result", [](Basis& b, Choice&) { b.rank = nullptr; }, true},
        {"other daily numbers", [](Basis& b, Choice&) { b.daily = std::make_shared<const DailyShareIndex>(); }, true},
        {"the rank check's own ranks", [](Basis& b, Choice&) { b.daily = nullptr; }, true},
        {"other test bids", [](Basis& b, Choice&) { ++b.testBidGeneration; }, true},
        {"another campaign", [](Basis& b, Choice&) { b.campaignId = 2; }, true},
        {"one ad group", [](Basis& b, Choice&) { b.adGroupId = 10; }, true},
        {"a search", [](Basis&, Choice& c) { c.search = "photo"; }, false},
        {"a status filter", [](Basis&, Choice& c) { c.status = StatusFilter::paused; }, false},
        {"Hide Names", [](Basis&, Choice& c) { c.masked = true; }, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        cache.clear();
        made = picked = 0;
        Basis before = basis();
        Choice choice;
        const PickedDrillRows first = ask(before, choice);
        EXPECT_EQ(ask(before, choice), first) << "nothing changed: the same rows";
        EXPECT_EQ(made, 1);
        EXPECT_EQ(picked, 1);

        Basis after = before;
        Choice changed = choice;
        test.change(after, changed);
        const PickedDrillRows fresh = ask(after, changed);
        EXPECT_NE(fresh, first);
        EXPECT_EQ(made, test.madeAgain ? 2 : 1);
        EXPECT_EQ(picked, 2);
        EXPECT_EQ(fresh.kept->front().name, changed.search);
        EXPECT_EQ(ask(after, changed), fresh) << "the changed input, asked again";

        EXPECT_NE(ask(before, choice), fresh) << "back to the first input";
    }
}

// A result, tree or index freed and another made at its address must not pass for the first.
TEST_F(KeywordRowsCacheTest, AFreedValueIsNeverTakenForANewOne) {
    using Basis = KeywordRowsCache::Basis;
    const std::vector<std::pair<const char*, std::function<void(Basis&)>>> renewals{
        {"rank", [](Basis& b) { b.rank = std::make_shared<const CheckResult>(); }},
        {"tree", [](Basis& b) { b.tree = newTree(); }},
        {"daily", [](Basis& b) { b.daily = std::make_shared<const DailyShareIndex>(); }},
    };
    for (const auto& [what, renew] : renewals) {
        SCOPED_TRACE(what);
        cache.clear();
        made = 0;
        Basis input = basis();
        for (int round = 1; round <= 3; ++round) {
            renew(input);  // the previous one is freed here
            const PickedDrillRows rows = ask(input, {});
            EXPECT_EQ(made, round);
            EXPECT_EQ(rows.kept->front().id, "k" + std::to_string(round));
        }
    }
}

// Many rows of the screen shown whose rank, daily numbers or test bids changed are made aside:
// the kept rows show until the new ones are taken, and only rows still awaited are.
TEST_F(KeywordRowsCacheTest, ManyRowsOfTheShownScreenAreMadeAsideAndTakenWhileAwaited) {
    using Basis = KeywordRowsCache::Basis;
    const struct {
        const char* what;
        std::function<void(Basis&)> change;
        bool aside;
    } cases[] = {
        {"another rank result", [](Basis& b) { b.rank = std::make_shared<const CheckResult>(); }, true},
        {"other daily numbers", [](Basis& b) { b.daily = nullptr; }, true},
        {"other test bids", [](Basis& b) { ++b.testBidGeneration; }, true},
        {"another tree", [](Basis& b) { b.tree = newTree(); }, false},
        {"other RevenueCat figures", [](Basis& b) { ++b.joinGeneration; }, false},
        {"another campaign", [](Basis& b) { b.campaignId = 2; }, false},
        {"one ad group", [](Basis& b) { b.adGroupId = 10; }, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        cache.clear();
        cache.setAsideFrom(1);
        made = madeAside = 0;
        const Basis before = basis();
        ask(before, {}, true);
        Basis after = before;
        test.change(after);

        const PickedDrillRows shown = ask(after, {}, true);
        EXPECT_EQ(madeAside, test.aside ? 1 : 0);
        EXPECT_EQ(made, test.aside ? 1 : 2);
        EXPECT_EQ(shown.kept->front().id, test.aside ? "k1" : "k2") << "the kept rows while the new ones are made";
        EXPECT_EQ(cache.awaiting(), test.aside);
        if (!test.aside) continue;

        EXPECT_EQ(ask(after, {.search = "photo"}, true).kept->front().name, "photo") << "a search picks meanwhile";
        EXPECT_EQ(madeAside, 1) << "asked again: made aside once";
        EXPECT_FALSE(cache.take(before, rowsMarked("old"))) << "not what is awaited";
        EXPECT_TRUE(cache.take(after, rowsMarked("new")));
        EXPECT_FALSE(cache.awaiting());
        EXPECT_EQ(ask(after, {}, true).kept->front().id, "new");
        EXPECT_EQ(made, 1);
    }
}

TEST_F(KeywordRowsCacheTest, RowsMadeAsideForWhatIsNoLongerAskedForAreLetGo) {
    using Basis = KeywordRowsCache::Basis;
    cache.setAsideFrom(1);
    const Basis first = basis();
    ask(first, {}, true);
    Basis second = first;
    second.testBidGeneration = 1;
    Basis third = first;
    third.testBidGeneration = 2;

    ask(second, {}, true);
    ask(third, {}, true);
    EXPECT_EQ(madeAside, 2);
    EXPECT_FALSE(cache.take(second, rowsMarked("second"))) << "overtaken by the third";

    ask(first, {}, true);
    EXPECT_FALSE(cache.awaiting()) << "back to the kept rows";
    EXPECT_FALSE(cache.take(third, rowsMarked("third")));
    EXPECT_EQ(ask(first, {}, true).kept->front().id, "k1");

    ask(second, {}, true);
    cache.clear();
    EXPECT_FALSE(cache.take(second, rowsMarked("second"))) << "cleared while awaited";

    // Below the threshold, rows are made at once.
    cache.setAsideFrom(2);
    ask(first, {}, true);
    ask(third, {}, true);
    EXPECT_EQ(madeAside, 3);
    EXPECT_FALSE(cache.awaiting());
    EXPECT_EQ(made, 3);
}

// A screen with nothing kept and many rows to come has them made aside, and shows none until
// they are taken; fewer rows, or no way to make them aside, are made at once.
TEST_F(KeywordRowsCacheTest, TheFirstRowsOfALargeScreenAreMadeAside) {
    cache.setFirstAsideFrom(100);
    const KeywordRowsCache::Basis first = basis();
    EXPECT_TRUE(ask(first, {}, true, 100).empty()) << "none until made";
    EXPECT_TRUE(cache.awaitingFirst());
    EXPECT_TRUE(ask(first, {.search = "photo"}, true, 100).empty()) << "another search meanwhile";
    EXPECT_EQ(madeAside, 1) << "asked again: made aside once";
    EXPECT_EQ(made, 0);
    cache.keepOnly(first.campaignId, first.adGroupId);
    EXPECT_TRUE(cache.awaitingFirst()) << "the rows being made are that screen's";

    EXPECT_TRUE(cache.take(first, rowsMarked("made aside")));
    EXPECT_FALSE(cache.awaitingFirst());
    EXPECT_EQ(ask(first, {}, true, 100).kept->front().id, "made aside");
    EXPECT_EQ(made, 0);

    KeywordRowsCache::Basis other = first;
    other.campaignId = 2;
    ask(other, {}, true, 100);
    EXPECT_TRUE(cache.awaitingFirst()) << "another screen's rows are not kept for this one";
    cache.keepOnly(first.campaignId, first.adGroupId);
    EXPECT_FALSE(cache.awaiting()) << "left: what was being made is let go";
    EXPECT_FALSE(cache.take(other, rowsMarked("late")));

    EXPECT_FALSE(ask(other, {}, true, 99).empty()) << "fewer rows: made at once";
    KeywordRowsCache::Basis third = first;
    third.campaignId = 3;
    EXPECT_FALSE(ask(third, {}, false, 100).empty()) << "nowhere to make them aside: made at once";
    EXPECT_EQ(made, 2);
    EXPECT_EQ(madeAside, 2);
}

}  // namespace
}  // namespace zentor::test
