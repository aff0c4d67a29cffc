/*
 * Tests the pure functions that turn a row, a column, a context and a set of facts into a
 * description of one table cell: its text, help, colour, weight, opacity and kind. No widget is
 * involved. The context carries what depends on the whole table, such as total spend, rank period
 * and loading; the facts carry the look, the table kind and optional helpers such as a name mask
 * or bid history. Small builders make rows that each test then adjusts, and the last tests cover
 * sorting, header clicks and name cells.
 */
#include "Zentor/campaigns/table/DrillCell.h"
#include "Zentor/campaigns/table/DrillColumnContext.h"
#include "Zentor/campaigns/table/DrillNameCell.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace zentor {
namespace {

// The parse result is dereferenced without a check, so pass only literals that are valid decimals.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// Counts, budget and RevenueCat numbers stay unset, which is why many columns of an unchanged row
// read as a dash. The level also stays at its default, which is the campaign level.
DrillRow spendRow(const char* spend, std::string id = "c1") {
    DrillRow row;
    row.id = std::move(id);
    row.name = "Row " + row.id;
    row.status = "ENABLED";
    row.metrics.spend = dec(spend);
    row.metrics.currency = "USD";
    return row;
}

// An absent amount stays missing, which is not the same as "0": missing money reads as a dash and
// zero as "$0.00". The counts are fixed, so every row built with this has 4 trials and 2
// purchases.
AttributedMetrics rcNumbers(std::optional<const char*> revenue, std::optional<const char*> proceeds) {
    AttributedMetrics numbers;
    if (revenue) numbers.revenue = dec(*revenue);
    if (proceeds) numbers.proceeds = dec(*proceeds);
    numbers.currency = "USD";
    numbers.trials = 4;
    numbers.purchases = 2;
    return numbers;
}

DrillCellFacts factsFor(AppLook look, TableKind kind = TableKind::campaigns()) {
    DrillCellFacts facts;
    facts.look = look;
    facts.kind = kind;
    return facts;
}

// The shortcut for cells that need no mask or bid history. The default context has no total spend
// and nothing loading, and the table kind stays campaigns even when the row is a keyword.
DrillCell cellOf(DrillColumn column, const DrillRow& row, AppLook look = AppLook::classic,
                 const DrillColumnContext& context = {}) {
    return DrillCells::cell(column, row, context, factsFor(look));
}

const std::string dash = "\u2013";

class DrillCellsTest : public ::testing::Test {
    // Money, compact numbers and country names are formatted by locale. Holding the setting in the
    // fixture keeps it in force for the whole test body, so "$25.50" and "12.3K" do not depend on
    // the machine.
    ScopedICULocale locale{"en_US"};
};

// Each case: a column, how the row differs from $10 of spend, and what the cell reads.
TEST_F(DrillCellsTest, NumberTextsAndTheirHelp) {
    struct Case {
        const char* name;
        DrillColumn column;
        std::function<void(DrillRow&)> change;
        std::string text;
        std::string help;
    };
    // With a spend of 10 the results work out as: cost per install 10 / 4 = 2.50, cost per tap 10
    // / 3 = 3.33, Apple's cut 20 - 14 = 6, ROAS 15 / 10 = 1.50, net ROAS 4 / 10 = 0.40, profit 15
    // - 10 = +5 and net profit 4 - 10 = -6. A missing divisor or amount gives a dash, but a budget
    // whose amount cannot be parsed counts as zero and reads "$0.00".
    const std::vector<Case> cases = {
        {"no budget", DrillColumn::dailyBudget, [](DrillRow&) {}, dash, "Daily budget of the campaign"},
        {"budget", DrillColumn::dailyBudget, [](DrillRow& r) { r.dailyBudget = Money("25.5", "USD"); }, "$25.50",
         "Daily budget of the campaign"},
        {"unparsable budget", DrillColumn::dailyBudget, [](DrillRow& r) { r.dailyBudget = Money("abc", "USD"); },
         "$0.00", "Daily budget of the campaign"},
        {"no countries", DrillColumn::countries, [](DrillRow&) {}, dash, ""},
        {"flags and a code", DrillColumn::countries,
         [](DrillRow& r) {
             // Lower case is accepted, and a code that is not a known two-letter country stays as
             // text. The cell keeps the row's order, while the help lists full names
             // alphabetically, so the United Kingdom comes before the United States.
             r.countries = {"US", "gb", "XYZ"};
         },
         "\U0001F1FA\U0001F1F8 \U0001F1EC\U0001F1E7 XYZ", "United Kingdom; United States; XYZ"},
        {"installs", DrillColumn::installs, [](DrillRow& r) { r.metrics.installs = 12345; }, "12.3K",
         "Installs from taps: 12,345"},
        {"impressions", DrillColumn::impressions, [](DrillRow& r) { r.metrics.impressions = 12345; }, "12.3K",
         "12,345"},
        {"taps", DrillColumn::taps, [](DrillRow& r) { r.metrics.taps = 12345; }, "12.3K", "12,345"},
        {"no installs", DrillColumn::cpi, [](DrillRow&) {}, dash, "Cost per install: spend divided by installs"},
        {"cpi", DrillColumn::cpi, [](DrillRow& r) { r.metrics.installs = 4; }, "$2.50",
         "Cost per install: spend divided by installs"},
        {"no taps", DrillColumn::avgCPT, [](DrillRow&) {}, dash, "Average cost per tap"},
        {"avg cpt", DrillColumn::avgCPT, [](DrillRow& r) { r.metrics.taps = 3; }, "$3.33", "Average cost per tap"},
        {"no impressions", DrillColumn::ttr, [](DrillRow& r) { r.metrics.taps = 3; }, dash,
         "Tap-through rate: taps divided by impressions"},
        {"ttr", DrillColumn::ttr,
         [](DrillRow& r) {
             // 3 taps / 40 impressions = 7.5%. The case before this one has taps but no
             // impressions, so there is nothing to divide by and it shows a dash.
             r.metrics.taps = 3;
             r.metrics.impressions = 40;
         },
         "7.5%", "Tap-through rate: taps divided by impressions"},
        {"trials", DrillColumn::trials, [](DrillRow& r) { r.attributed = rcNumbers("1", "1"); }, "4",
         "Trials started from this Apple Ads row (RevenueCat)"},
        {"no trials", DrillColumn::trials, [](DrillRow&) {}, dash,
         "Trials started from this Apple Ads row (RevenueCat)"},
        {"purchases", DrillColumn::purchases, [](DrillRow& r) { r.attributed = rcNumbers("1", "1"); }, "2",
         "Paid conversions (RevenueCat)"},
        {"apple cut", DrillColumn::appleCut, [](DrillRow& r) { r.attributed = rcNumbers("20", "14"); }, "$6.00",
         "Apple's commission plus sales tax/VAT, from RevenueCat proceeds"},
        {"apple cut without proceeds", DrillColumn::appleCut, [](DrillRow& r) { r.attributed = rcNumbers("20", {}); },
         dash, "Apple's commission plus sales tax/VAT, from RevenueCat proceeds"},
        {"roas", DrillColumn::roas, [](DrillRow& r) { r.attributed = rcNumbers("15", "10"); }, "1.50\u00d7",
         "Revenue divided by spend; 1.00\u00d7 is break-even"},
        {"no roas", DrillColumn::roas, [](DrillRow&) {}, dash, "Revenue divided by spend; 1.00\u00d7 is break-even"},
        {"net roas", DrillColumn::netRoas, [](DrillRow& r) { r.attributed = rcNumbers("15", "4"); }, "0.40\u00d7",
         "Proceeds divided by spend; 1.00\u00d7 is break-even"},
        {"profit", DrillColumn::profit, [](DrillRow& r) { r.attributed = rcNumbers("15", "4"); }, "+$5.00",
         "Revenue minus spend"},
        {"no profit", DrillColumn::profit, [](DrillRow&) {}, dash, "Revenue minus spend"},
        {"net profit", DrillColumn::netProfit, [](DrillRow& r) { r.attributed = rcNumbers("15", "4"); }, "\u2212$6.00",
         "What you keep (proceeds) minus spend. Before Apple's cut: +$5.00"},
        {"no net profit", DrillColumn::netProfit, [](DrillRow&) {}, dash,
         "What you keep (proceeds) minus spend. Before Apple's cut: " + dash},
        {"match", DrillColumn::match, [](DrillRow& r) { r.matchType = "Exact"; }, "Exact", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrillRow row = spendRow("10");
        c.change(row);
        const DrillCell cell = cellOf(c.column, row);
        EXPECT_EQ(cell.kind, DrillCellKind::text);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.help, c.help);
    }
}

TEST_F(DrillCellsTest, AdGroupTextIsIsolatedAndMaskedWhileNamesAreHidden) {
    DrillRow row = spendRow("1", "k5");
    row.level = DrillRow::Level::keyword;
    row.adGroupName = "<b>Brand</b>";
    row.adGroupId = 7;
    DrillCell cell = cellOf(DrillColumn::adGroup, row);
    // U+2068 and U+2069 isolate the name's writing direction, so a right-to-left name cannot
    // reorder the text around it. The help carries the bare name without them.
    EXPECT_EQ(cell.text, "\u2068<b>Brand</b>\u2069");
    EXPECT_EQ(cell.help, "<b>Brand</b>");
    EXPECT_EQ(cell.color, DrillCellColor::secondary);
    EXPECT_TRUE(cell.elideMiddle);

    DrillRowMask mask;
    // The mask is called with the row's ad group id, here 7, and not with the id of the keyword
    // row itself.
    mask.adGroup = [](std::int64_t id, const std::string&) { return "Ad Group " + std::to_string(id); };
    DrillCellFacts facts = factsFor(AppLook::calm);
    // The facts hold a pointer, so the mask has to stay alive for as long as they are used.
    facts.mask = &mask;
    cell = DrillCells::cell(DrillColumn::adGroup, row, {}, facts);
    EXPECT_EQ(cell.text, "\u2068Ad Group 7\u2069");
    EXPECT_EQ(cell.help, "Ad Group 7");
}

TEST_F(DrillCellsTest, RevenueColoursAndTheGoodColourOfAZeroProfit) {
    DrillRow row = spendRow("10");
    row.attributed = rcNumbers("0", "0");
    // A revenue of zero is a real value and prints as "$0.00", yet it gets the quiet secondary
    // colour; good is kept for amounts above zero.
    EXPECT_EQ(cellOf(DrillColumn::revenue, row).color, DrillCellColor::secondary);
    EXPECT_EQ(cellOf(DrillColumn::revenue, row).text, "$0.00");
    EXPECT_EQ(cellOf(DrillColumn::proceeds, row).color, DrillCellColor::secondary);
    row.attributed = rcNumbers("12", "9");
    EXPECT_EQ(cellOf(DrillColumn::revenue, row).color, DrillCellColor::good);
    EXPECT_EQ(cellOf(DrillColumn::proceeds, row).color, DrillCellColor::good);
    EXPECT_EQ(cellOf(DrillColumn::revenue, row).help, "Revenue attributed by RevenueCat; a dash means no data");
    EXPECT_EQ(cellOf(DrillColumn::proceeds, row).help,
              "Revenue after Apple's commission and taxes (RevenueCat proceeds)");
    EXPECT_EQ(cellOf(DrillColumn::revenue, spendRow("1")).text, dash);

    // Profit exactly 0 is good in every look; below 0 bad; without a value secondary.
    row.attributed = rcNumbers("10", "8");
    // Revenue 10 minus spend 10 is exactly 0, which still carries a plus sign and the good colour.
    // Proceeds of 8 leave a net profit of -2, hence bad on the same row.
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        const DrillCell zero = cellOf(DrillColumn::profit, row, look);
        EXPECT_EQ(zero.text, "+$0.00");
        EXPECT_EQ(zero.color, DrillCellColor::good);
        // The pill needs both the bold look and a value; a row without RevenueCat numbers falls
        // back to plain text even there.
        EXPECT_EQ(zero.kind, look == AppLook::bold ? DrillCellKind::profitPill : DrillCellKind::text);
        EXPECT_EQ(cellOf(DrillColumn::netProfit, row, look).color, DrillCellColor::bad);
        const DrillCell none = cellOf(DrillColumn::profit, spendRow("1"), look);
        EXPECT_EQ(none.color, DrillCellColor::secondary);
        EXPECT_EQ(none.kind, DrillCellKind::text);
    }
    EXPECT_EQ(cellOf(DrillColumn::profit, row, AppLook::calm).weight, DrillCellWeight::semibold);
    EXPECT_EQ(cellOf(DrillColumn::profit, row, AppLook::classic).weight, DrillCellWeight::regular);
}

TEST_F(DrillCellsTest, AnAdGroupWhoseNameRepeatsSaysSoInEveryRevenueCatColumn) {
    DrillRow shared = spendRow("10", "a11");
    shared.level = DrillRow::Level::adGroup;
    shared.revenueNameShared = true;
    for (DrillColumn column : allDrillColumns()) {
        // Going through all columns and filtering with needsRevenueCat means a column added later
        // is checked without touching this test.
        if (!DrillColumns::needsRevenueCat(column)) continue;
        SCOPED_TRACE(rawValue(column));
        // The explanation replaces the column's usual help, because revenue matched by name cannot
        // be credited to one of several ad groups that share it. Columns fed by Apple Ads alone,
        // such as spend, keep their own help.
        EXPECT_EQ(cellOf(column, shared).help, sharedAdGroupNameReason);
        EXPECT_NE(cellOf(column, spendRow("10", "a12")).help, sharedAdGroupNameReason);
    }
    EXPECT_EQ(cellOf(DrillColumn::spend, shared).help, "Spend");
    // While RevenueCat loads the cell spins as any other.
    DrillColumnContext loading;
    // Loading takes precedence over the shared-name case as far as the kind of cell goes.
    loading.loadingMoney = true;
    EXPECT_EQ(cellOf(DrillColumn::revenue, shared, AppLook::calm, loading).kind, DrillCellKind::loading);
}

TEST_F(DrillCellsTest, RoasColoursFollowTheLevel) {
    struct Case {
        const char* revenue;
        DrillCellColor color;
    };
    // Against a spend of 10 these are ratios of 1.0, 0.5 and 0.4. Break-even itself already counts
    // as good and 0.5 still counts as warn, so the edges belong to the better level.
    for (const Case& c :
         {Case{"10", DrillCellColor::good}, Case{"5", DrillCellColor::warn}, Case{"4", DrillCellColor::bad}}) {
        DrillRow row = spendRow("10");
        // The same amount serves as revenue and proceeds, so ROAS and net ROAS have equal ratios
        // and must get equal colours.
        row.attributed = rcNumbers(c.revenue, c.revenue);
        EXPECT_EQ(cellOf(DrillColumn::roas, row).color, c.color) << c.revenue;
        EXPECT_EQ(cellOf(DrillColumn::netRoas, row).color, c.color) << c.revenue;
    }
    EXPECT_EQ(cellOf(DrillColumn::roas, spendRow("10")).color, DrillCellColor::secondary);
}

TEST_F(DrillCellsTest, RowsWaitingForRevenueCatSpinInTheNineColumnsWhileRowsWithNumbersShowThem) {
    // Written out by hand instead of asked from needsRevenueCat, so a column that dropped out of
    // that rule by accident would make this test fail.
    const std::vector<DrillColumn> nine = {DrillColumn::revenue, DrillColumn::proceeds,  DrillColumn::appleCut,
                                           DrillColumn::profit,  DrillColumn::netProfit, DrillColumn::roas,
                                           DrillColumn::netRoas, DrillColumn::trials,    DrillColumn::purchases};
    DrillColumnContext loading;
    loading.loadingMoney = true;
    const DrillRow waiting = spendRow("10");
    DrillRow known = spendRow("10");
    known.attributed = rcNumbers("15", "10");
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        for (DrillColumn column : nine) {
            SCOPED_TRACE(rawValue(column) + " " + AppLooks::rawValue(look));
            // A spinner takes two conditions: money is loading and the row has no numbers yet. The
            // three checks that follow cover the help a spinner must still offer, a row that
            // already has numbers, and the same empty row when nothing is loading.
            const DrillCell spinning = cellOf(column, waiting, look, loading);
            EXPECT_EQ(spinning.kind, DrillCellKind::loading);
            EXPECT_FALSE(spinning.help.empty());
            EXPECT_NE(cellOf(column, known, look, loading).kind, DrillCellKind::loading);
            EXPECT_NE(cellOf(column, waiting, look).kind, DrillCellKind::loading);
        }
    }
    // The other columns never spin; Return dims to a quarter instead.
    for (DrillColumn column : {DrillColumn::spend, DrillColumn::installs, DrillColumn::cpi, DrillColumn::returnBar})
        EXPECT_NE(cellOf(column, waiting, AppLook::classic, loading).kind, DrillCellKind::loading);
}

TEST_F(DrillCellsTest, SpendBarsAndCapsulesByLook) {
    const DrillRow row = spendRow("25");
    // No spend on the screen: help "Spend" and an empty bar.
    DrillCell cell = cellOf(DrillColumn::spend, row);
    EXPECT_EQ(cell.kind, DrillCellKind::spend);
    EXPECT_EQ(cell.help, "Spend");
    EXPECT_EQ(cell.spendFraction, 0);
    EXPECT_EQ(cell.weight, DrillCellWeight::semibold);

    // make() adds up the spend of the rows it is given. A single row of 25 is the whole total, so
    // its fraction is 1.
    const DrillColumnContext alone = DrillColumnContext::make({row}, RankSource::lastWeek, {}, "", false);
    cell = cellOf(DrillColumn::spend, row, AppLook::classic, alone);
    EXPECT_EQ(cell.spendFraction, 1);
    EXPECT_EQ(cell.help, "Spent $25.00: 100% of the spend on this screen");

    // The three rows add up to 25 + 50 + 25 = 100, so a spend of 25 is a quarter of the screen.
    const DrillColumnContext four =
        DrillColumnContext::make({row, spendRow("50"), spendRow("25")}, RankSource::lastWeek, {}, "", false);
    cell = cellOf(DrillColumn::spend, row, AppLook::classic, four);
    EXPECT_DOUBLE_EQ(cell.spendFraction, 0.25);
    EXPECT_EQ(cell.help, "Spent $25.00: 25% of the spend on this screen");

    cell = cellOf(DrillColumn::spend, row, AppLook::calm, four);
    EXPECT_EQ(cell.kind, DrillCellKind::spend);
    // The capsule is scaled against the largest spend, not the total: 25 / 50 of the full 44 is
    // 22, and the row with 50 gets all 44. The classic bar for the same row shows 0.25.
    EXPECT_DOUBLE_EQ(cell.capsuleWidth, 22);
    EXPECT_FALSE(cell.shrinks);
    EXPECT_DOUBLE_EQ(cellOf(DrillColumn::spend, spendRow("50"), AppLook::calm, four).capsuleWidth, 44);
    EXPECT_EQ(cell.capsuleRoomText, "$50.00") << "the widest spend the column shows";
    // In a narrow cell every capsule shrinks by the same share: that of the room beside the
    // widest text.
    EXPECT_DOUBLE_EQ(DrillCells::capsuleLength(22, 200, 60), 22);
    // The arguments are the capsule's full length, the cell width and the width of the widest
    // text. At 90 and 60 both capsules halve, 22 to 11 and 44 to 22, so rows stay comparable. When
    // the text takes the whole cell the length is 0.
    EXPECT_DOUBLE_EQ(DrillCells::capsuleLength(22, 90, 60), 11);
    EXPECT_DOUBLE_EQ(DrillCells::capsuleLength(44, 90, 60), 22);
    EXPECT_DOUBLE_EQ(DrillCells::capsuleLength(44, 60, 60), 0);

    cell = cellOf(DrillColumn::spend, row, AppLook::bold, four);
    // The bold look draws neither bar nor capsule here and marks spend by weight alone.
    EXPECT_EQ(cell.kind, DrillCellKind::text);
    EXPECT_EQ(cell.weight, DrillCellWeight::bold);
    EXPECT_EQ(cell.text, "$25.00");
}

TEST_F(DrillCellsTest, APausedRowIsAtHalfOpacityInEveryColumnButItsSpendBarStays) {
    DrillRow row = spendRow("10");
    row.isPaused = true;
    // RevenueCat numbers, a bid and a rank are filled in so that the dimming is tested on cells
    // with values and not just on dashes.
    row.attributed = rcNumbers("15", "10");
    row.bid = Money("1", "USD");
    row.rank = 2;
    const DrillColumnContext context = DrillColumnContext::make({row}, RankSource::lastWeek, {}, "", false);
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        for (DrillColumn column : allDrillColumns()) {
            SCOPED_TRACE(rawValue(column) + " " + AppLooks::rawValue(look));
            EXPECT_DOUBLE_EQ(cellOf(column, row, look, context).opacity, 0.5);
        }
    }
    // Pausing dims the cell but must not change the share its bar stands for; this is the one row
    // on the screen, so it stays at 1.
    EXPECT_EQ(cellOf(DrillColumn::spend, row, AppLook::classic, context).spendFraction, 1);
}

TEST_F(DrillCellsTest, StatusCellCarriesTheRowState) {
    DrillRow row = spendRow("1");
    row.status = "ON_HOLD";
    DrillCell cell = cellOf(DrillColumn::status, row);
    EXPECT_EQ(cell.kind, DrillCellKind::status);
    EXPECT_EQ(cell.state, RowState::onHold);
    // Being on hold does not dim the row; that is reserved for paused rows.
    EXPECT_EQ(cell.opacity, 1);
    row.status = "ENABLED";
    // The paused flag outranks the "ENABLED" status, in the same way as on the chip in the screen
    // header.
    row.isPaused = true;
    EXPECT_EQ(cellOf(DrillColumn::status, row).state, RowState::paused);
}

// Return: spend 100 against revenue and proceeds.
TEST_F(DrillCellsTest, ReturnBarCases) {
    struct Case {
        const char* name;
        std::optional<const char*> revenue;
        std::optional<const char*> proceeds;
        DrillCellKind kind;
        std::optional<double> fraction;
        std::optional<ReturnMetrics::Level> level;
        std::string text;
    };
    using L = ReturnMetrics::Level;
    // The fraction is proceeds over spend: 40 / 100 = 0.4 and 60 / 100 = 0.6. With 150 / 100 = 1.5
    // the bar stops at 1.0 and a plus says there was more. Zero revenue gives "0%" with no
    // fraction or level, which differs from having no numbers at all, where the cell is a dash.
    const std::vector<Case> cases = {
        {"poor", "50", "40", DrillCellKind::returnBar, 0.4, L::poor, ""},
        {"partial", "80", "60", DrillCellKind::returnBar, 0.6, L::partial, ""},
        {"earned more", "200", "150", DrillCellKind::returnBar, 1.0, L::good, "+"},
        {"nothing back", "0", {}, DrillCellKind::returnBar, {}, {}, "0%"},
        {"no numbers", {}, {}, DrillCellKind::text, {}, {}, dash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrillRow row = spendRow("100");
        // When both amounts are absent the row gets no RevenueCat record at all. Attaching an
        // empty one would test a different situation.
        if (c.revenue || c.proceeds) row.attributed = rcNumbers(c.revenue, c.proceeds);
        const DrillCell cell = cellOf(DrillColumn::returnBar, row);
        EXPECT_EQ(cell.kind, c.kind);
        EXPECT_EQ(cell.fraction, c.fraction);
        EXPECT_EQ(cell.level, c.level);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.plus, c.text == "+");
        EXPECT_EQ(cell.zero, c.text == "0%");
        EXPECT_EQ(cell.help, row.returnMetrics().tooltip());
    }
    // Nothing spent: a dash with the "nothing spent" sentence.
    DrillRow free = spendRow("0");
    // Money came in but the spend is zero, so no ratio exists. The cell shows the dash and leaves
    // the explanation to the help.
    free.attributed = rcNumbers("5", {});
    const DrillCell cell = cellOf(DrillColumn::returnBar, free);
    EXPECT_EQ(cell.text, dash);
    EXPECT_NE(cell.help.find("nothing spent"), std::string::npos);

    // 1% of 60 would be 0.6, too thin to see, so the fill is raised to a minimum of 6. At 50% the
    // plain product, 30, is used.
    EXPECT_DOUBLE_EQ(DrillCells::returnBarFill(0.01, 60), 6);
    EXPECT_DOUBLE_EQ(DrillCells::returnBarFill(0.5, 60), 30);
}

TEST_F(DrillCellsTest, ReturnOpacityWhilePausedAndWhileRevenueCatLoads) {
    DrillColumnContext loading;
    loading.loadingMoney = true;
    DrillRow row = spendRow("100");
    EXPECT_DOUBLE_EQ(cellOf(DrillColumn::returnBar, row, AppLook::classic, loading).opacity, 0.25);
    EXPECT_EQ(cellOf(DrillColumn::returnBar, row, AppLook::classic, loading).text, dash);
    row.isPaused = true;
    // The two dimmings multiply: 0.25 for loading times 0.5 for paused is 0.125.
    EXPECT_DOUBLE_EQ(cellOf(DrillColumn::returnBar, row, AppLook::calm, loading).opacity, 0.125);
    row.attributed = rcNumbers("50", "40");
    // Once the row has numbers, loading no longer dims it even though the context still says so;
    // what remains is the 0.5 for being paused.
    EXPECT_DOUBLE_EQ(cellOf(DrillColumn::returnBar, row, AppLook::calm, loading).opacity, 0.5);
}

TEST_F(DrillCellsTest, ReturnMeterTakesTheUnclampedRatio) {
    DrillRow row = spendRow("100");
    row.attributed = rcNumbers("400", "320");
    for (AppLook look : {AppLook::calm, AppLook::bold}) {
        const DrillCell cell = cellOf(DrillColumn::returnBar, row, look);
        EXPECT_EQ(cell.kind, DrillCellKind::returnMeter);
        // 320 / 100 = 3.2. The classic bar caps its fraction at 1, but the meter needs the real
        // ratio to show how far past break-even the row is.
        EXPECT_DOUBLE_EQ(*cell.ratio, 3.2);
        EXPECT_FALSE(cell.zero);
    }
    row.attributed = rcNumbers("0", {});
    DrillCell cell = cellOf(DrillColumn::returnBar, row, AppLook::calm);
    EXPECT_EQ(cell.kind, DrillCellKind::returnMeter);
    // Unlike the classic bar, which has no fraction here, the meter gets a ratio of 0 along with
    // the zero flag. Without any RevenueCat numbers there is no meter, as the next check shows.
    EXPECT_DOUBLE_EQ(*cell.ratio, 0);
    EXPECT_TRUE(cell.zero);
    cell = cellOf(DrillColumn::returnBar, spendRow("100"), AppLook::bold);
    EXPECT_EQ(cell.kind, DrillCellKind::text);
    EXPECT_EQ(cell.text, dash);
    EXPECT_EQ(cell.color, DrillCellColor::secondary);
}

// entityId is what bid history entries are matched against, so it has to equal the keywordId
// passed to change(). The text id is the same number with a "k" in front.
DrillRow keyword(std::int64_t id) {
    DrillRow row = spendRow("1", "k" + std::to_string(id));
    row.level = DrillRow::Level::keyword;
    row.entityId = id;
    return row;
}

// changedOn and changedAt describe the same day, the latter at noon, so the two cannot disagree.
// The day must be a valid year-month-day text, since its parsed value is used unchecked.
BidHistoryEntry change(std::int64_t keywordId, const char* oldBid, const char* newBid, const char* day, bool test) {
    BidHistoryEntry entry;
    entry.keywordId = keywordId;
    entry.oldBid = Money(oldBid, "USD");
    entry.newBid = Money(newBid, "USD");
    entry.changedOn = day;
    entry.changedAt = *Days::parse(day) + std::chrono::hours(12);
    entry.isTest = test;
    return entry;
}

TEST_F(DrillCellsTest, BidTextColourAndHelp) {
    DrillRow row = keyword(1);
    DrillCellFacts facts = factsFor(AppLook::calm, TableKind::keywords(false));
    DrillCell cell = DrillCells::cell(DrillColumn::bid, row, {}, facts);
    EXPECT_EQ(cell.text, dash);
    EXPECT_EQ(cell.help, "Keyword bid");
    EXPECT_EQ(cell.color, DrillCellColor::primary);

    row.bid = Money("1.5", "USD");
    // An inherited bid gets an asterisk in the text, and the help explains it.
    row.bidInherited = true;
    cell = DrillCells::cell(DrillColumn::bid, row, {}, facts);
    EXPECT_EQ(cell.text, "$1.50*");
    EXPECT_EQ(cell.help, "* Inherited from the ad group's default bid");

    // bidInherited is still set, so this shows which explanation wins: the test-mode help and its
    // warning colour come before the note about inheritance.
    row.bidIsTest = true;
    cell = DrillCells::cell(DrillColumn::bid, row, {}, facts);
    EXPECT_EQ(cell.help, "Test mode: not sent to Apple Ads");
    EXPECT_EQ(cell.color, DrillCellColor::warn);
}

TEST_F(DrillCellsTest, BidHistoryMarksOnlyInKeywordTables) {
    // Keyword 1 has a real raise from 1 to 2; keyword 2 has a test entry whose old and new bids
    // are equal.
    BidHistory history({change(1, "1", "2", "2026-03-10", false), change(2, "1", "1", "2026-03-10", true)});
    DrillCellFacts facts = factsFor(AppLook::classic, TableKind::keywords(true));
    facts.bidHistory = &history;
    // The report ends two days before the changes of 10 March, so its numbers cannot reflect them
    // yet and the changes count as pending.
    facts.reportEnd = "2026-03-08";
    facts.now = *Days::parse("2026-03-11");

    DrillRow raised = keyword(1);
    raised.bid = Money("2", "USD");
    DrillCell cell = DrillCells::cell(DrillColumn::bid, raised, {}, facts);
    ASSERT_TRUE(cell.bidNote);
    EXPECT_EQ(cell.bidNote->kind, BidNote::Kind::raised);
    ASSERT_TRUE(cell.pending);
    EXPECT_EQ(cell.pending->newBid.amount, "2");

    // A change after the report's last day that left the bid as it was: the compact mark only.
    cell = DrillCells::cell(DrillColumn::bid, keyword(2), {}, facts);
    // With equal old and new bids there is no raise or cut to note, yet the entry is still pending
    // because it came after the report ended.
    EXPECT_FALSE(cell.bidNote);
    ASSERT_TRUE(cell.pending);
    EXPECT_TRUE(cell.pending->isTest);

    // A change within the report: a note but nothing pending.
    facts.reportEnd = "2026-03-10";
    // The report now ends on the very day of the change. That day counts as covered, so a pending
    // mark needs a change strictly after the last day.
    cell = DrillCells::cell(DrillColumn::bid, raised, {}, facts);
    EXPECT_TRUE(cell.bidNote);
    EXPECT_FALSE(cell.pending);

    // Row, history and dates stay the same and only the table kind changes, so the missing marks
    // can come from nothing else.
    facts.kind = TableKind::adGroups();
    cell = DrillCells::cell(DrillColumn::bid, raised, {}, facts);
    EXPECT_FALSE(cell.bidNote);
    EXPECT_FALSE(cell.pending);
}

// Every day gets the same figures, because the tests using this care about which days are present
// and above all which is the last.
DailyKeywordShare series(std::vector<std::string> days) {
    DailyKeywordShare share;
    share.term = "x";
    share.country = "US";
    for (std::string& day : days) share.days.push_back(DailyShareEntry{std::move(day), 4, 0.1, 0.2, 3});
    return share;
}

TEST_F(DrillCellsTest, RankAndShareHelpForEveryCase) {
    const std::string tip = "Covers the last full week (1 Mar to 7 Mar), not the selected dates. ";
    const std::optional<std::string> newest = "2026-03-10";
    // The expected daily help comes from DailyShare::tooltip itself, so this test checks which
    // text is chosen and not how the daily text is worded.
    const std::string noSeries = DailyShare::tooltip(std::nullopt, newest);
    const DailyKeywordShare daily = series({"2026-03-09", "2026-03-10"});
    const std::string withSeries = DailyShare::tooltip(daily, newest);
    const std::string notRankedWeek =
        "Apple shows rank and share only for search terms with 10 or more impressions in that week. This one had "
        "fewer, or none that week.";
    const std::string notRankedDay =
        "Apple shows rank and share only for search terms with 10 or more impressions in that day. This one had "
        "fewer, or none that day.";
    const std::string share = tip + "Impression share: how often your ad showed when this keyword was searched";
    struct Case {
        const char* name;
        bool thisWeek;
        bool rankLoading;
        std::optional<std::int64_t> rank;
        std::string shareText;
        bool hasSeries;
        std::string rankHelp;
        std::string shareHelp;
    };
    // For this week, a row with a daily series shows that series in both helps, whether it is
    // ranked, unranked or still loading. For last week, an unranked row ignores its series and
    // gets the ten-impressions explanation. While loading, that explanation would be premature, so
    // this week uses the daily help without a series, and last week keeps the period prefix with a
    // general sentence for rank and the normal help for share.
    const std::vector<Case> cases = {
        {"ranked, last week", false, false, 3, "10%", false, tip + "Ranks #3 in the App Store search for this keyword",
         share},
        {"ranked, this week", true, false, 3, "10%", true, withSeries, withSeries},
        {"unranked, this week, series", true, false, {}, dash, true, withSeries, withSeries},
        {"unranked, last week", false, false, {}, dash, false, notRankedWeek, notRankedWeek},
        {"unranked, last week, series", false, false, {}, dash, true, notRankedWeek, notRankedWeek},
        {"unranked, this week, no series", true, false, {}, dash, false, notRankedDay, notRankedDay},
        {"loading, this week", true, true, {}, dash, false, noSeries, noSeries},
        {"loading, this week, series", true, true, {}, dash, true, withSeries, withSeries},
        {"loading, last week",
         false,
         true,
         {},
         dash,
         false,
         tip + "Not ranked: Apple only ranks search terms with 10+ impressions in the period",
         share},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrillRow row = keyword(1);
        row.rank = c.rank;
        row.share = c.shareText;
        if (c.hasSeries) row.daily = daily;
        // The period text given here reappears in the help, so it has to match the one inside tip.
        const DrillColumnContext context = DrillColumnContext::make(
            {row}, c.thisWeek ? RankSource::thisWeek : RankSource::lastWeek, newest, "1 Mar to 7 Mar", false);
        DrillCellFacts facts = factsFor(AppLook::classic, TableKind::keywords(false));
        facts.rankLoading = c.rankLoading;
        facts.dailyNewestDay = newest;
        const DrillCell rank = DrillCells::cell(DrillColumn::rank, row, context, facts);
        const DrillCell shareCell = DrillCells::cell(DrillColumn::share, row, context, facts);
        EXPECT_EQ(rank.help, c.rankHelp);
        EXPECT_EQ(shareCell.help, c.shareHelp);
        EXPECT_EQ(rank.text, c.rank ? "#" + std::to_string(*c.rank) : dash);
        EXPECT_EQ(rank.color, c.rank ? DrillCellColor::primary : DrillCellColor::secondary);
        EXPECT_EQ(shareCell.text, c.shareText);
        EXPECT_EQ(shareCell.color, c.shareText == dash ? DrillCellColor::secondary : DrillCellColor::primary);
    }
}

TEST_F(DrillCellsTest, StaleDailyNumbersDimOnlyRankAndShare) {
    DrillRow row = keyword(1);
    row.rank = 2;
    row.share = "10%";
    // The row's series ends on 8 March while the newest day in the context is 10 March, which
    // makes its daily numbers stale. Rank and share drop to 0.5, and installs, which do not come
    // from that series, stay at 1.
    row.daily = series({"2026-03-08"});
    const DrillColumnContext context = DrillColumnContext::make({row}, RankSource::thisWeek, "2026-03-10", "", false);
    const DrillCellFacts facts = factsFor(AppLook::calm, TableKind::keywords(false));
    EXPECT_DOUBLE_EQ(DrillCells::cell(DrillColumn::rank, row, context, facts).opacity, 0.5);
    EXPECT_DOUBLE_EQ(DrillCells::cell(DrillColumn::share, row, context, facts).opacity, 0.5);
    EXPECT_DOUBLE_EQ(DrillCells::cell(DrillColumn::installs, row, context, facts).opacity, 1);
    row.isPaused = true;
    // Stale and paused multiply as well: 0.5 times 0.5 is 0.25.
    EXPECT_DOUBLE_EQ(DrillCells::cell(DrillColumn::rank, row, context, facts).opacity, 0.25);
    EXPECT_DOUBLE_EQ(DrillCells::cell(DrillColumn::share, row, context, facts).opacity, 0.25);
}

TEST_F(DrillCellsTest, SortComparatorsPutMissingRevenueFirstAndUnrankedLast) {
    DrillRow none = keyword(1);
    DrillRow zero = keyword(2);
    zero.attributed = rcNumbers("0", {});
    DrillRow some = keyword(3);
    some.attributed = rcNumbers("4", {});
    // The rows start in the reverse of the expected order, so a sort that did nothing would fail.
    std::vector<DrillRow> rows = {some, zero, none};
    sortDrillRows(rows, {DrillCells::sortComparator(DrillColumn::revenue)}, nullptr);
    // Missing revenue sorts below a revenue of zero: none, 0, 4. Treating both as zero would leave
    // their order undecided.
    EXPECT_EQ(rows[0].id, "k1");
    EXPECT_EQ(rows[1].id, "k2");
    EXPECT_EQ(rows[2].id, "k3");

    DrillRow unranked = keyword(4);
    DrillRow first = keyword(5);
    first.rank = 1;
    DrillRow ninth = keyword(6);
    ninth.rank = 9;
    rows = {unranked, ninth, first};
    sortDrillRows(rows, {DrillCells::sortComparator(DrillColumn::rank)}, nullptr);
    // Rank 1 is the best, so ascending order is 1, 9 and then the unranked row. Reading a missing
    // rank as 0 would put it wrongly at the top.
    EXPECT_EQ(rows[0].id, "k5");
    EXPECT_EQ(rows[1].id, "k6");
    EXPECT_EQ(rows[2].id, "k4");
}

TEST_F(DrillCellsTest, AHeaderClickLeadsWithTheColumnAndFlipsIt) {
    using Order = DrillSortOrder;
    const Order start = defaultDrillSortOrder();  // spend, highest first
    // In each pair, true means ascending. The default leads with spend descending, so clicking
    // spend flips that key in place instead of adding a second one.
    EXPECT_EQ(DrillCells::sortAfterClick(start, DrillColumn::spend), (Order{{DrillColumn::spend, true}}));
    const Order byRank = DrillCells::sortAfterClick(start, DrillColumn::rank);
    // A new column goes in front, ascending, and the previous leader stays as the tie-breaker.
    EXPECT_EQ(byRank, (Order{{DrillColumn::rank, true}, {DrillColumn::spend, false}}));
    EXPECT_EQ(DrillCells::sortAfterClick(byRank, DrillColumn::rank),
              (Order{{DrillColumn::rank, false}, {DrillColumn::spend, false}}));
    // The order keeps two keys at most: the new key and rank remain, and spend drops off the end.
    // A click without a column is handled like one on any other header.
    EXPECT_EQ(DrillCells::sortAfterClick(byRank, std::nullopt),
              (Order{{std::nullopt, true}, {DrillColumn::rank, true}}));
}

TEST_F(DrillCellsTest, DisplayNamesAreMaskedByLevel) {
    DrillRowMask mask;
    mask.campaign = [](std::int64_t id, const std::string&) { return "Campaign " + std::to_string(id); };
    mask.adGroup = [](std::int64_t id, const std::string&) { return "Ad Group " + std::to_string(id); };
    mask.keyword = [](const std::string&) { return std::string("Keyword 1"); };
    DrillRow row = spendRow("1");
    row.entityId = 4;
    EXPECT_EQ(row.displayName(nullptr), "Row c1");
    // The row's level picks the mask function, and campaign and ad group functions receive the
    // entity id, here 4. Without a mask the stored name comes back unchanged.
    EXPECT_EQ(row.displayName(&mask), "Campaign 4");
    row.level = DrillRow::Level::adGroup;
    EXPECT_EQ(row.displayName(&mask), "Ad Group 4");
    row.level = DrillRow::Level::keyword;
    EXPECT_EQ(row.displayName(&mask), "Keyword 1");
}

TEST_F(DrillCellsTest, NameCellsByLevelStateAndHideNames) {
    DrillRow row = spendRow("1");
    row.name = "<b>x</b>";
    row.entityId = 3;
    row.status = "ON_HOLD";
    // On hold but not paused: full opacity with the on-hold dot, in the classic look too.
    DrillNameCell cell = DrillCells::nameCell(row, TableKind::campaigns(), AppLook::classic, nullptr, std::nullopt);
    EXPECT_TRUE(cell.appIcon);
    EXPECT_EQ(cell.dot, DrillStatusDot::onHold);
    EXPECT_EQ(cell.dotHelp, "On hold");
    EXPECT_EQ(cell.opacity, 1);
    EXPECT_EQ(cell.name, "\u2068<b>x</b>\u2069");
    EXPECT_EQ(cell.help, "<b>x</b>");
    EXPECT_FALSE(cell.secondary);
    EXPECT_FALSE(cell.noteHelp);

    row.status = "ENABLED";
    // The classic look leaves out the dot for a running row, while the calm look below shows one.
    EXPECT_EQ(DrillCells::nameCell(row, TableKind::campaigns(), AppLook::classic, nullptr, {}).dot,
              DrillStatusDot::none);
    cell = DrillCells::nameCell(row, TableKind::adGroups(), AppLook::calm, nullptr, std::string("Call Ana"));
    EXPECT_EQ(cell.dot, DrillStatusDot::running);
    EXPECT_EQ(cell.dotHelp, "Running");
    // The row is still at campaign level here, so the symbol follows the kind of table and not the
    // level of the row.
    EXPECT_EQ(cell.symbol, "rectangle.stack");
    EXPECT_EQ(cell.noteHelp, "Call Ana");

    row.isPaused = true;
    row.note = "2 keywords match";
    row.level = DrillRow::Level::adGroup;
    DrillRowMask mask;
    mask.adGroup = [](std::int64_t id, const std::string&) { return "Ad Group " + std::to_string(id); };
    // While names are hidden, the user's own note is replaced too, since it may contain names. The
    // search note on the row is still passed through as it is.
    cell = DrillCells::nameCell(row, TableKind::adGroups(), AppLook::bold, &mask, std::string("Call Ana"));
    EXPECT_EQ(cell.dot, DrillStatusDot::paused);
    EXPECT_EQ(cell.opacity, 0.5);
    EXPECT_EQ(cell.help, "Ad Group 3");
    EXPECT_TRUE(cell.secondary);
    EXPECT_EQ(cell.noteHelp, "Note (hidden)");
    EXPECT_EQ(cell.searchNote, "2 keywords match");
    EXPECT_EQ(DrillCells::nameCell(row, TableKind::keywords(false), AppLook::bold, nullptr, {}).symbol,
              "magnifyingglass");
}

}  // namespace
}  // namespace zentor
