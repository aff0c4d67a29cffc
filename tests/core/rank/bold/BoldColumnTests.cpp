#include "ZentorCore/rank/BoldColumn.h"
#include "ZentorCore/rank/VerdictGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zentor {
namespace {

std::vector<std::string> boldHeaderTitles(const BoldColumnFlags& flags) {
    std::vector<std::string> titles;
    for (BoldColumn column : BoldColumns::shown(flags)) titles.push_back(BoldColumns::title(column));
    return titles;
}

TEST(BoldColumnFlagsByWidth, EachCounterAppearsAtItsBreakpoint) {
    struct Case {
        double width;
        BoldColumnFlags flags;
        int hidden;
    };
    const std::vector<Case> cases = {
        {0, {false, false, false}, 3},  {799.9, {false, false, false}, 3},
        {800, {true, false, false}, 2}, {879.9, {true, false, false}, 2},
        {880, {true, false, true}, 1},  {959.9, {true, false, true}, 1},
        {960, {true, true, true}, 0},   {BoldColumns::unmeasuredWidth, {true, true, true}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const auto flags = BoldColumns::flags(c.width);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(BoldColumns::hiddenColumnCount(flags), c.hidden);
    }
}

TEST(BoldColumnFlagsByWidth, HeaderNamesTheCountersInTableOrder) {
    // Installs appear before taps as the window grows, but never stand before them.
    EXPECT_EQ(boldHeaderTitles(BoldColumns::flags(880)),
              (std::vector<std::string>{"Rank", "Keyword", "Share", "Impr.", "Installs", "Spend",
                                        "Bid \u2192 suggested", ""}));
    EXPECT_EQ(boldHeaderTitles(BoldColumns::flags(960)),
              (std::vector<std::string>{"Rank", "Keyword", "Share", "Impr.", "Taps", "Installs", "Spend",
                                        "Bid \u2192 suggested", ""}));
    EXPECT_EQ(boldHeaderTitles(BoldColumns::flags(799.9)),
              (std::vector<std::string>{"Rank", "Keyword", "Share", "Spend", "Bid \u2192 suggested", ""}));
    // Taps without installs cannot come from a width, but the order holds for any flags.
    EXPECT_EQ(boldHeaderTitles(BoldColumnFlags{false, true, true})[3], "Taps");
}

TEST(BoldColumnLayout, KeywordTakesWhatTheFixedColumnsLeave) {
    const auto spans = BoldColumns::layout(BoldColumns::flags(1100), 1100, 42, 42);
    ASSERT_EQ(spans.size(), 9u);
    EXPECT_EQ(spans.front(), (BoldColumns::Span{BoldColumn::rank, 42, 54}));
    // 1100 less paddings (84), eight fixed widths (720) and eight gaps (80).
    EXPECT_EQ(spans[1], (BoldColumns::Span{BoldColumn::keyword, 106, 216}));
    EXPECT_EQ(spans.back().column, BoldColumn::raise);
    EXPECT_DOUBLE_EQ(spans.back().x + spans.back().width, 1100 - 42);

    // Too narrow: the keyword shrinks to nothing and the others keep their widths.
    const auto narrow = BoldColumns::layout(BoldColumns::flags(300), 300, 42, 42);
    EXPECT_EQ(narrow[1].width, 0);
    EXPECT_EQ(narrow[2], (BoldColumns::Span{BoldColumn::share, 42 + 54 + 10 + 0 + 10, 132}));
}

TEST(BoldColumnLayout, OtherColumnsGiveWayBeforeTheKeywordGoesUnderItsMinimum) {
    const BoldColumnFlags narrow = BoldColumns::flags(740);
    // 740 less paddings (84), five fixed widths (520) and five gaps (50) leave the keyword 86.
    EXPECT_EQ(BoldColumns::layout(narrow, 740, 42, 42)[1].width, 86);
    struct Case {
        double row;
        double keyword;  // then the share, spend, bid and raise widths
        std::vector<double> others;
    };
    // With the columns of a narrow board: the share, bid and raise columns give up 104 at the most (32, 54 and 18), in
    // those proportions; the counts never.
    const Case cases[] = {
        {900, 246, {132, 74, 178, 82}},                // room enough: nothing gives way
        {730, 128, {132 - 16, 74, 178 - 27, 82 - 9}},  // 52 of the 104 given
        {600, 50, {100, 74, 124, 64}},                 // all given: the keyword takes what is left
        {400, 0, {100, 74, 124, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const auto spans = BoldColumns::layout(narrow, c.row, 42, 42, 128);
        std::vector<double> others;
        for (const auto& span : spans)
            if (BoldColumns::minimumWidth(span.column) < BoldColumns::width(span.column) ||
                span.column == BoldColumn::spend)
                others.push_back(span.width);
        const auto keyword =
            std::find_if(spans.begin(), spans.end(), [](const auto& s) { return s.column == BoldColumn::keyword; });
        EXPECT_DOUBLE_EQ(keyword->width, c.keyword);
        ASSERT_EQ(others.size(), c.others.size());
        for (std::size_t i = 0; i < others.size(); ++i) EXPECT_NEAR(others[i], c.others[i], 1e-9) << i;
        if (c.keyword > 0) {
            EXPECT_DOUBLE_EQ(spans.back().x + spans.back().width, c.row - 42) << "the row ends at its padding";
        }
    }
}

class BoldGroupRows : public ::testing::Test {
protected:
    KeywordRankStatus boldGroupStatus(std::int64_t id, RankVerdict verdict) {
        KeywordRankStatus status;
        status.keywordId = id;
        status.verdict = verdict;
        return status;
    }

    std::vector<KeywordRow> rowsOf(const std::vector<KeywordRankStatus>& statuses) {
        std::vector<KeywordRow> rows;
        for (const auto& status : statuses) rows.push_back(KeywordRow{&status, std::nullopt});
        return rows;
    }
};

TEST_F(BoldGroupRows, GroupsFollowTheVerdictOrderAndRowsKeepTheirs) {
    // Sorted by something else than the verdict: leading first, two behind rows apart.
    const std::vector<KeywordRankStatus> statuses = {
        boldGroupStatus(1, RankVerdict::leading()), boldGroupStatus(2, RankVerdict::behind(7)),
        boldGroupStatus(3, RankVerdict::noData()),  boldGroupStatus(4, RankVerdict::lowShare()),
        boldGroupStatus(5, RankVerdict::behind(2)), boldGroupStatus(6, RankVerdict::leading()),
    };
    const auto groups = groupByVerdict(rowsOf(statuses));
    EXPECT_EQ(groups, (std::vector<VerdictGroup>{{VerdictKind::behind, {1, 4}},
                                                 {VerdictKind::lowShare, {3}},
                                                 {VerdictKind::leading, {0, 5}},
                                                 {VerdictKind::noData, {2}}}));
}

TEST_F(BoldGroupRows, KindsWithoutRowsGiveNoGroup) {
    const std::vector<KeywordRankStatus> leading = {boldGroupStatus(1, RankVerdict::leading()),
                                                    boldGroupStatus(2, RankVerdict::leading())};
    EXPECT_EQ(groupByVerdict(rowsOf(leading)), (std::vector<VerdictGroup>{{VerdictKind::leading, {0, 1}}}));
    // Behind at any rank, the first place included, is behind.
    const std::vector<KeywordRankStatus> behind = {boldGroupStatus(1, RankVerdict::behind(1)),
                                                   boldGroupStatus(2, RankVerdict::behind(250))};
    EXPECT_EQ(groupByVerdict(rowsOf(behind)), (std::vector<VerdictGroup>{{VerdictKind::behind, {0, 1}}}));
    EXPECT_TRUE(groupByVerdict({}).empty());
}

}  // namespace
}  // namespace zentor
