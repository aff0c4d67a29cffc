/*
 * Checks how a pick in the sort menu turns one keyword order into the next, and how the filter bar
 * chooses its note and writes its day range. An order is a list of pairs of a key and a descending
 * flag. A pick depends on the order it is given, so the first test runs as a chain in which each
 * result is the next input.
 */
#include "ZentorCore/rank/FilterBarNote.h"
#include "ZentorCore/rank/RankSortMenu.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

TEST(RankSortMenuPick, ShareUpThenDownThenRankAlone) {
    KeywordSortOrder order = defaultKeywordSortOrder();
    // The default order starts with verdict, so picking share replaces the whole order and begins
    // ascending.
    order = RankSortMenu::pickSort(KeywordSortKey::share, order);
    EXPECT_EQ(order, (KeywordSortOrder{{KeywordSortKey::share, false}}));
    // Share is now the first key, so the same pick flips its flag from false to true.
    order = RankSortMenu::pickSort(KeywordSortKey::share, order);
    EXPECT_EQ(order, (KeywordSortOrder{{KeywordSortKey::share, true}}));
    // A different key begins ascending again, and share does not stay behind as a second key.
    order = RankSortMenu::pickSort(KeywordSortKey::rank, order);
    EXPECT_EQ(order, (KeywordSortOrder{{KeywordSortKey::rank, false}}));
}

TEST(RankSortMenuPick, VerdictOfTheInitialOrderFlipsAndDropsTheRankKey) {
    const KeywordSortOrder initial = defaultKeywordSortOrder();
    ASSERT_EQ(initial.size(), 2u);
    EXPECT_TRUE(RankSortMenu::isCurrent(initial, KeywordSortKey::verdict));
    // Rank is in the initial order, but only the first key counts as current.
    EXPECT_FALSE(RankSortMenu::isCurrent(initial, KeywordSortKey::rank));
    EXPECT_EQ(RankSortMenu::pickSort(KeywordSortKey::verdict, initial),
              (KeywordSortOrder{{KeywordSortKey::verdict, true}}));
    // A descending first key flips back to ascending.
    EXPECT_EQ(RankSortMenu::pickSort(KeywordSortKey::bid, {{KeywordSortKey::bid, true}, {KeywordSortKey::rank, false}}),
              (KeywordSortOrder{{KeywordSortKey::bid, false}}));
}

TEST(RankSortMenuPick, EmptyOrderChecksNothingAndPicksAscending) {
    for (KeywordSortKey key : RankSortMenu::items()) EXPECT_FALSE(RankSortMenu::isCurrent({}, key));
    EXPECT_EQ(RankSortMenu::pickSort(KeywordSortKey::keyword, {}),
              (KeywordSortOrder{{KeywordSortKey::keyword, false}}));
}

TEST(RankSortMenuItems, TitlesInMenuOrder) {
    std::vector<std::string> titles;
    for (KeywordSortKey key : RankSortMenu::items()) titles.push_back(title(key));
    EXPECT_EQ(titles, (std::vector<std::string>{"Verdict", "Rank", "Share", "Popularity", "Impressions", "Spend", "Bid",
                                                "Keyword"}));
}

TEST(FilterBarNoteChoice, SearchBeatsShowAllWhichNeedsAnIncompleteSet) {
    const std::set<VerdictKind> all{VerdictKind::behind, VerdictKind::lowShare, VerdictKind::leading,
                                    VerdictKind::noData};
    struct Case {
        std::set<VerdictKind> kinds;
        std::string search;
        FilterBarNote expected;
    };
    // A search text decides first, whatever the kinds are. Three spaces do not count as a search,
    // so with all kinds they give none. An empty set of kinds is incomplete too and gives showAll.
    const Case cases[] = {
        {KeywordFilter::defaultKinds(), "", FilterBarNote::showAll},
        {KeywordFilter::defaultKinds(), "shoes", FilterBarNote::searching},
        {all, "shoes", FilterBarNote::searching},
        {all, "", FilterBarNote::none},
        {all, "   ", FilterBarNote::none},
        {{}, "", FilterBarNote::showAll},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterBarText::note(KeywordFilter(c.kinds, std::nullopt, c.search)), c.expected)
            << "search '" << c.search << "', " << c.kinds.size() << " kinds";
    }
}

TEST(FilterBarNoteChoice, RangeTextUsesDayStrings) {
    const DayRange range(*Days::parse("2025-06-01"), *Days::parse("2025-06-07"));
    EXPECT_EQ(FilterBarText::rangeText(range), "2025-06-01 to 2025-06-07");
}

}  // namespace
}  // namespace zentor
