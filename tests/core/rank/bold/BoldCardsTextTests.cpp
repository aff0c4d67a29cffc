#include "ZentorCore/rank/BoldCardText.h"
#include "ZentorCore/rank/ChipFlow.h"
#include "ZentorCore/rank/RatioSplit.h"
#include "ZentorCore/rank/ShareBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentor {
namespace {

TEST(BoldBehindCardText, TitleSentenceAndSymbolByCount) {
    struct Case {
        std::int64_t behind;
        std::string title;
        std::string sentence;
        std::string symbol;
    };
    const std::vector<Case> cases = {
        {0, "Nothing is behind right now", "Every keyword with enough data holds its place.", "checkmark"},
        {1, "1 keyword is behind another app", "See the new bids before anything is sent to Apple Ads.", "arrow.down"},
        {12, "12 keywords are behind another app", "See the new bids before anything is sent to Apple Ads.",
         "arrow.down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behind);
        EXPECT_EQ(BoldCardText::behindTitle(c.behind), c.title);
        EXPECT_EQ(BoldCardText::behindSentence(c.behind), c.sentence);
        EXPECT_EQ(BoldCardText::behindSymbol(c.behind), c.symbol);
    }
}

TEST(BoldSummaryCardText, HeaderCountsOnlyJudgedKeywords) {
    EXPECT_EQ(BoldCardText::summaryHeader(1), "1 KEYWORD WITH ENOUGH DATA");
    EXPECT_EQ(BoldCardText::summaryHeader(0), "0 KEYWORDS WITH ENOUGH DATA");
    EXPECT_EQ(BoldCardText::summaryHeader(12), "12 KEYWORDS WITH ENOUGH DATA");
    EXPECT_EQ(BoldCardText::judgedCount(VerdictCounts{2, 3, 4, 50}), 9);
}

TEST(BoldSummaryCardText, ChipNamesAndStrength) {
    EXPECT_EQ(BoldCardText::chipName(VerdictKind::noData), "too few impressions");
    EXPECT_EQ(BoldCardText::chipName(VerdictKind::lowShare), "Low share");

    const KeywordFilter leadingOnly({VerdictKind::leading}, std::nullopt, "");
    EXPECT_TRUE(BoldCardText::chipOn(leadingOnly, VerdictKind::leading));
    EXPECT_FALSE(BoldCardText::chipOn(leadingOnly, VerdictKind::behind));
    const KeywordFilter searching({}, std::nullopt, "shoes");
    for (VerdictKind kind : allVerdictKinds()) EXPECT_TRUE(BoldCardText::chipOn(searching, kind));
    const KeywordFilter blank({}, std::nullopt, "   ");
    EXPECT_FALSE(BoldCardText::chipOn(blank, VerdictKind::behind));
}

TEST(BoldShareBar, CapsuleWidthsShareTheBarLessTheGaps) {
    EXPECT_EQ(ShareBar::segments(VerdictCounts{3, 0, 1, 9}, 202),
              (std::vector<ShareBar::Segment>{{VerdictKind::behind, 0, 150}, {VerdictKind::leading, 152, 50}}));
    // Only leading keywords: one capsule across the whole bar, no gap.
    EXPECT_EQ(ShareBar::segments(VerdictCounts{0, 0, 5, 0}, 202),
              (std::vector<ShareBar::Segment>{{VerdictKind::leading, 0, 202}}));
    // Nothing judged (too few impressions do not count): no capsule, the track shows.
    EXPECT_TRUE(ShareBar::segments(VerdictCounts{0, 0, 0, 7}, 202).empty());
    // A bar narrower than its gaps gives empty capsules rather than negative ones.
    for (const auto& segment : ShareBar::segments(VerdictCounts{1, 1, 1, 0}, 3)) EXPECT_EQ(segment.width, 0);
}

TEST(BoldRatioSplit, MeasuresWithTheFloorAndPlacesWithout) {
    const auto open = RatioSplit::measure(std::nullopt, 1.2, 12);
    EXPECT_EQ(open.width, 800);
    EXPECT_NEAR(open.split.first + open.split.second, 788, 1e-9);

    const auto narrow = RatioSplit::measure(500, 1.2, 12);
    EXPECT_EQ(narrow.width, 500);
    EXPECT_NEAR(narrow.split.first + narrow.split.second, 628, 1e-9);
    EXPECT_NEAR(narrow.split.first, 1.2 * 628 / 2.2, 1e-9);

    const auto placed = RatioSplit::place(1012, 1.2, 12);
    EXPECT_NEAR(placed.first, 545.4545, 1e-3);
    EXPECT_NEAR(placed.second, 454.5454, 1e-3);
    // Placing has no floor, and a width below the spacing leaves nothing.
    EXPECT_NEAR(RatioSplit::place(500, 1.2, 12).first + RatioSplit::place(500, 1.2, 12).second, 488, 1e-9);
    EXPECT_EQ(RatioSplit::place(5, 1.2, 12), (RatioSplit::Split{0, 0}));
}

TEST(BoldChipFlow, ChipsWrapOnlyWhenALineIsFull) {
    using ChipFlow::Place;
    struct Case {
        const char* name;
        std::vector<int> widths;
        int available;
        std::vector<Place> expected;
    };
    const std::vector<Case> cases = {
        {"one line", {70, 80, 140}, 400, {{0, 0, 70}, {0, 84, 80}, {0, 178, 140}}},
        {"exactly one line", {70, 80, 140}, 318, {{0, 0, 70}, {0, 84, 80}, {0, 178, 140}}},
        {"last wraps", {70, 80, 140}, 317, {{0, 0, 70}, {0, 84, 80}, {1, 0, 140}}},
        {"one per line", {70, 80, 140}, 150, {{0, 0, 70}, {1, 0, 80}, {2, 0, 140}}},
        // Wider than a line: a line of its own, cut to the line's width.
        {"too wide for any line", {70, 300, 60}, 200, {{0, 0, 70}, {1, 0, 200}, {2, 0, 60}}},
        {"no room at all", {70}, -5, {{0, 0, 0}}},
        {"no items", {}, 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Place> places = ChipFlow::place(c.widths, 14, c.available);
        EXPECT_EQ(places, c.expected);
        EXPECT_EQ(ChipFlow::lineCount(places), c.expected.empty() ? 0 : c.expected.back().line + 1);
    }
}

}  // namespace
}  // namespace zentor
