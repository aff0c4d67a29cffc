/*
 * Checks two pieces behind a drill-down table: the context made from a whole set of rows, and the
 * texts and identity string shown or used around the table. The context tests build rows with a
 * helper, pass them to DrillColumnContext::make with a rank source, newest day, period text and
 * loading flag, then read back sums, headers and stale-series answers. The text tests call static
 * functions with plain values and compare exact strings. Dates and widths are fixed inputs, so no
 * result depends on the clock or on a window.
 */
#include "Zentor/campaigns/table/DrillColumnContext.h"
#include "Zentor/campaigns/table/DrillTableTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentor {
namespace {

// The spend text must parse as a decimal, because the result is dereferenced without a check.
// Leaving out days keeps row.daily unset, which differs from passing an empty list: that would
// give the row a series with no days in it.
DrillRow rowSpending(const char* spend, std::optional<std::vector<std::string>> days = std::nullopt) {
    DrillRow row;
    row.metrics.spend = *Decimal::parse(spend);
    if (days) {
        DailyKeywordShare share;
        for (const std::string& day : *days) share.days.push_back(DailyShareEntry{day, 1, {}, {}, {}});
        row.daily = share;
    }
    return row;
}

TEST(DrillColumnContextTest, NoRowsGiveNoSpendAndTheLastWeeksTexts) {
    const DrillColumnContext context =
        DrillColumnContext::make(std::vector<DrillRow>{}, RankSource::lastWeek, "2026-03-10", "", false);
    EXPECT_EQ(context.totalSpend, 0);
    EXPECT_EQ(context.maxSpend, 0);
    EXPECT_EQ(context.rankHeader, "Rank (last wk)");
    EXPECT_EQ(context.shareHeader, "Share (last wk)");
    // An empty period text drops the parentheses altogether. The trailing space is part of the
    // expected tip.
    EXPECT_EQ(context.rankTip, "Covers the last full week, not the selected dates. ");
    EXPECT_FALSE(context.thisWeek);
    // The row's only day, 1 March, is older than the newest day, 10 March, yet it isn't stale:
    // with last week as the rank source, daily series don't count.
    EXPECT_FALSE(context.staleDaily(rowSpending("1", std::vector<std::string>{"2026-03-01"})));
}

TEST(DrillColumnContextTest, SpendPeriodAndLoading) {
    const DrillColumnContext context = DrillColumnContext::make(
        {rowSpending("2.5"), rowSpending("7"), rowSpending("0.5")}, RankSource::lastWeek, {}, "1 Mar to 7 Mar", true);
    EXPECT_DOUBLE_EQ(context.totalSpend, 10);
    // The largest spend sits in the middle row, so taking the first or last row would fail here.
    EXPECT_DOUBLE_EQ(context.maxSpend, 7);
    EXPECT_EQ(context.rankTip, "Covers the last full week (1 Mar to 7 Mar), not the selected dates. ");
    EXPECT_TRUE(context.loadingMoney);
}

TEST(DrillColumnContextTest, TheSameRowsInAnyOrderGiveTheSameContext) {
    // Added one after another as doubles, these give 0.6000000000000001 in one order and 0.6
    // in the other; the cells made for a context would not outlive a sort.
    const std::vector<DrillRow> rows = {rowSpending("0.1"), rowSpending("0.2"), rowSpending("0.3")};
    const std::vector<DrillRow> reversed(rows.rbegin(), rows.rend());
    const DrillColumnContext forward = DrillColumnContext::make(rows, RankSource::lastWeek, {}, "", false);
    // This comparison is the one that guards the order. The EXPECT_DOUBLE_EQ below allows a few
    // units in the last place, so it would accept 0.6000000000000001 as well.
    EXPECT_EQ(forward, DrillColumnContext::make(reversed, RankSource::lastWeek, {}, "", false));
    EXPECT_DOUBLE_EQ(forward.totalSpend, 0.6);
    // Past what the exact sum holds, the plain sum still counts.
    const std::string hugeSpend = "1" + std::string(300, '0');
    const DrillColumnContext huge = DrillColumnContext::make({rowSpending(hugeSpend.c_str()), rowSpending("1")},
                                                             RankSource::lastWeek, {}, "", false);
    // The added 1 is far below a double's precision at this size, so the total stays 1e300.
    EXPECT_DOUBLE_EQ(huge.totalSpend, 1e300);
}

TEST(DrillColumnContextTest, ThisWeekUsesDailyHeadersAndFindsStaleSeries) {
    DrillColumnContext context =
        DrillColumnContext::make(std::vector<DrillRow>{}, RankSource::thisWeek, "2026-03-10", "", false);
    EXPECT_TRUE(context.thisWeek);
    // The expected text comes from DailyShare itself, so this holds the two headers to the same
    // wording as that helper without fixing the wording here.
    EXPECT_EQ(context.rankHeader, DailyShare::headerLabel("Rank", std::string("2026-03-10")));
    EXPECT_EQ(context.shareHeader, DailyShare::headerLabel("Share", std::string("2026-03-10")));
    EXPECT_NE(context.rankHeader, "Rank (last wk)");
    // The series stops at 9 March, one day short of the newest day. The next row reaches 10 March
    // and is current, and a row without a series is never stale here.
    EXPECT_TRUE(context.staleDaily(rowSpending("1", std::vector<std::string>{"2026-03-08", "2026-03-09"})));
    EXPECT_FALSE(context.staleDaily(rowSpending("1", std::vector<std::string>{"2026-03-09", "2026-03-10"})));
    EXPECT_FALSE(context.staleDaily(rowSpending("1")));

    // Without a newest day nothing is stale, and the headers say "this wk".
    context = DrillColumnContext::make(std::vector<DrillRow>{}, RankSource::thisWeek, std::nullopt, "", false);
    EXPECT_EQ(context.rankHeader, "Rank (this wk)");
    EXPECT_FALSE(context.staleDaily(rowSpending("1", std::vector<std::string>{"2026-03-08"})));
}

TEST(DrillColumnContextTest, CopyHeadersNameTheWeekOfRankAndShare) {
    DrillColumnContext context = DrillColumnContext::make(std::vector<DrillRow>{}, RankSource::lastWeek, {}, "", false);
    // Name comes first although it isn't among the requested columns; the rest follow in the order
    // asked for.
    EXPECT_EQ(context.copyHeaders({DrillColumn::spend, DrillColumn::returnBar, DrillColumn::rank, DrillColumn::share}),
              (std::vector<std::string>{"Name", "Spend", "Return", "Rank (last wk)", "Share (last wk)"}));
    EXPECT_EQ(context.copyHeaders({}), (std::vector<std::string>{"Name"}));
    context = DrillColumnContext::make(std::vector<DrillRow>{}, RankSource::thisWeek, std::nullopt, "", false);
    EXPECT_EQ(context.copyHeaders({DrillColumn::rank}), (std::vector<std::string>{"Name", "Rank (this wk)"}));
}

TEST(DrillTableTextsTest, FooterCounts) {
    // Equal counts collapse to one number, otherwise the text is "shown of total". The noun
    // follows the total, not the shown count: 0 of 1 gives "keyword", 1 of 2 gives "keywords".
    struct Case {
        std::int64_t shown, total;
        TableKind kind;
        std::string text;
    };
    for (const Case& c :
         {Case{0, 0, TableKind::campaigns(), "0 campaigns"}, Case{12, 12, TableKind::campaigns(), "12 campaigns"},
          Case{3, 12, TableKind::keywords(true), "3 of 12 keywords"}, Case{1, 1, TableKind::adGroups(), "1 ad group"},
          Case{1, 1, TableKind::campaigns(), "1 campaign"}, Case{0, 1, TableKind::keywords(false), "0 of 1 keyword"},
          Case{1, 2, TableKind::keywords(false), "1 of 2 keywords"}})
        EXPECT_EQ(DrillTableTexts::count(c.shown, c.total, c.kind), c.text);
    // With nothing hidden the text is empty rather than "+0 columns".
    EXPECT_EQ(DrillTableTexts::hiddenColumns(0), "");
    EXPECT_EQ(DrillTableTexts::hiddenColumns(1), "+1 column hidden \u2014 widen the window");
    EXPECT_EQ(DrillTableTexts::hiddenColumns(2), "+2 columns hidden \u2014 widen the window");
}

TEST(DrillTableTextsTest, RangeLineNamesTheShownDaysOnce) {
    const TimePoint today = *Days::parse("2026-03-10");
    const auto days = [](const char* start, const char* end) {
        return DayRange{*Days::parse(start), *Days::parse(end)};
    };
    const auto custom = [&](const char* start, const char* end) {
        return ReportRangeSpec::custom(*Days::parse(start), *Days::parse(end), today);
    };
    struct Case {
        const char* name;
        // The spec supplies the preset's name, while the dates come from the shown range. The last
        // case tells them apart: the spec asks for February, the shown days are January, and the
        // line says January.
        ReportRangeSpec spec;
        DayRange shown;
        std::string line;
    };
    const std::vector<Case> cases{
        {"a preset names itself and its days", ReportRangeSpec{ReportPreset::last7, {}, {}},
         days("2026-03-03", "2026-03-09"), "Last 7 days \u00b7 2026-03-03 to 2026-03-09"},
        {"a custom range is its days, once", custom("2026-02-01", "2026-02-10"), days("2026-02-01", "2026-02-10"),
         "2026-02-01 to 2026-02-10"},
        {"a one-day custom range is that day", custom("2026-02-04", "2026-02-04"), days("2026-02-04", "2026-02-04"),
         "2026-02-04"},
        {"a custom range still loading shows the days on screen", custom("2026-02-01", "2026-02-10"),
         days("2026-01-01", "2026-01-31"), "2026-01-01 to 2026-01-31"},
    };
    for (const Case& c : cases) EXPECT_EQ(DrillTableTexts::rangeLine(c.spec, today, c.shown), c.line) << c.name;
}

TEST(DrillTableTextsTest, TableIdentity) {
    const std::vector<DrillColumn> shown = {DrillColumn::spend, DrillColumn::returnBar};
    // The width is ignored while the fourth argument is false, so 1200 leaves no trace and a
    // resize alone keeps the identity. When it is true, the width adds a step: 1200 / 16 = 75,
    // written "b75".
    EXPECT_EQ(DrillTableTexts::tableIdentity(shown, false, 0, false, 1200), "spend,returnBar|w0");
    EXPECT_EQ(DrillTableTexts::tableIdentity(shown, true, 3, false, 1200), "spend,returnBar|names-hidden|w3");
    EXPECT_EQ(DrillTableTexts::tableIdentity(shown, false, 0, true, 1200), "spend,returnBar|w0|b75");
    // Steps of 16 points: 1215 is still step 75, 1216 is 76.
    EXPECT_EQ(DrillTableTexts::tableIdentity(shown, false, 0, true, 1215.9), "spend,returnBar|w0|b75");
    EXPECT_EQ(DrillTableTexts::tableIdentity(shown, false, 0, true, 1216), "spend,returnBar|w0|b76");
    // Without columns the part before the first bar is empty, but the bar stays.
    EXPECT_EQ(DrillTableTexts::tableIdentity({}, false, 1, false, 0), "|w1");
}

}  // namespace
}  // namespace zentor
