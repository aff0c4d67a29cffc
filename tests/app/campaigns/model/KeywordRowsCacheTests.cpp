#include "Zentor/campaigns/model/KeywordRowsCache.h"
#include "ZentorCore/rank/DailyShareIndex.h"
#include "ZentorCore/rank/ZentorService.h"

#include <gtest/gtest.h>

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
    PickedDrillRows ask(const KeywordRowsCache::Basis& basis, const KeywordRowsCache::Choice& choice) {
        return cache.rows(
            basis, choice,
            [&] {
                ++made;
                KeywordRowsCache::AllRows all;
                all.campaign = std::make_shared<const CampaignNode>();
                DrillRow row;
                row.id = "k" + std::to_string(made);
                all.rows = std::make_shared<const std::vector<DrillRow>>(std::vector<DrillRow>{row});
                return all;
            },
            [&](const KeywordRowsCache::AllRows& all) {
                ++picked;
                std::vector<DrillRow> rows = *all.rows;
                rows.front().name = choice.search;
                return PickedDrillRows{std::make_shared<const std::vector<DrillRow>>(std::move(rows)), nullptr};
            });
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

}  // namespace
}  // namespace zentor::test
