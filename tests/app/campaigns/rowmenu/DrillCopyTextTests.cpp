#include "Zentor/campaigns/rowmenu/DrillCopyText.h"
#include "ZentorCore/drill/CountryFormat.h"
#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zentor {
namespace {

constexpr const char* copyDash = "\u2013";

Decimal copyDecimal(const char* text) { return Decimal::parse(text).value(); }
std::string copyUsd(const char* amount) { return formatMoney(copyDecimal(amount), "USD"); }

// Spend 90 USD over 3 installs, 12,000 impressions and 600 taps; revenue 150 and proceeds 105
// in "usd"; 4 trials, no purchases count; a budget, a bid of the ad group, rank 3.
DrillRow copyFullRow() {
    DrillRow row;
    row.level = DrillRow::Level::keyword;
    row.name = "run shoes";
    row.status = "ON_HOLD";
    row.metrics.spend = copyDecimal("90");
    row.metrics.currency = "USD";
    row.metrics.impressions = 12000;
    row.metrics.taps = 600;
    row.metrics.installs = 3;
    row.matchType = "Broad";
    row.bid = Money{"1.2", "USD"};
    row.bidInherited = true;
    row.rank = 3;
    row.share = "10\u201320%";
    row.attributed = AttributedMetrics{4, std::nullopt, copyDecimal("150"), copyDecimal("105"), "usd"};
    row.dailyBudget = Money{"50", "USD"};
    row.countries = {"US", "DE"};
    row.adGroupName = "Runners";
    row.adGroupId = 200;
    return row;
}

// The same row with nothing loaded beside Apple's zeros.
DrillRow copyEmptyRow() {
    DrillRow row;
    row.level = DrillRow::Level::keyword;
    row.status = "PAUSED";
    row.metrics.currency = "USD";
    return row;
}

TEST(DrillCopyText, EveryColumnInItsDisplayForm) {
    const DrillRow full = copyFullRow();
    const DrillRow empty = copyEmptyRow();
    struct Case {
        DrillColumn column;
        std::string full;
        std::string empty;
    };
    const std::string names = CountryFormat::names({"US", "DE"}, "en_US");
    const Case cases[] = {
        {DrillColumn::adGroup, "Runners", ""},
        {DrillColumn::status, "On Hold", "Paused"},
        {DrillColumn::dailyBudget, copyUsd("50"), copyDash},
        {DrillColumn::countries, names, copyDash},
        {DrillColumn::spend, copyUsd("90"), copyUsd("0")},
        {DrillColumn::installs, "3", "0"},
        {DrillColumn::cpi, copyUsd("30"), copyDash},
        {DrillColumn::revenue, formatMoney(copyDecimal("150"), "usd"), copyDash},
        {DrillColumn::proceeds, formatMoney(copyDecimal("105"), "usd"), copyDash},
        {DrillColumn::appleCut, formatMoney(copyDecimal("45"), "usd"), copyDash},
        {DrillColumn::netProfit, "+" + copyUsd("15"), empty.returnMetrics().netProfitText()},
        {DrillColumn::profit, "+" + copyUsd("60"), empty.returnMetrics().profitText()},
        {DrillColumn::returnBar, "1.67\u00D7", ReturnMetrics::roasText(std::nullopt)},
        {DrillColumn::roas, "1.67\u00D7", ReturnMetrics::roasText(std::nullopt)},
        {DrillColumn::netRoas, "1.17\u00D7", ReturnMetrics::roasText(std::nullopt)},
        {DrillColumn::trials, "4", copyDash},
        {DrillColumn::purchases, copyDash, copyDash},
        {DrillColumn::impressions, "12K", "0"},
        {DrillColumn::taps, "600", "0"},
        {DrillColumn::ttr, "5%", copyDash},
        {DrillColumn::avgCPT, copyUsd("0.15"), copyDash},
        {DrillColumn::match, "Broad", ""},
        {DrillColumn::bid, formatMoney("1.2", "USD") + "*", copyDash},
        {DrillColumn::rank, "#3", copyDash},
        {DrillColumn::share, "10\u201320%", "\u2013"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.column));
        EXPECT_EQ(copyText(c.column, full, nullptr, "en_US"), c.full);
        EXPECT_EQ(copyText(c.column, empty, nullptr, "en_US"), c.empty);
    }
}

TEST(DrillCopyText, UnreadableBudgetCountsAsZeroAndAnOwnBidHasNoStar) {
    DrillRow row = copyFullRow();
    row.dailyBudget = Money{"lots", "USD"};
    row.bidInherited = false;
    EXPECT_EQ(copyText(DrillColumn::dailyBudget, row, nullptr, "en_US"), copyUsd("0"));
    EXPECT_EQ(copyText(DrillColumn::bid, row, nullptr, "en_US"), formatMoney("1.2", "USD"));
}

TEST(DrillCopyText, AdGroupNameGoesThroughTheMask) {
    DrillRowMask mask;
    mask.adGroup = [](std::int64_t id, const std::string&) { return "Ad Group " + std::to_string(id); };
    EXPECT_EQ(copyText(DrillColumn::adGroup, copyFullRow(), &mask, "en_US"), "Ad Group 200");
}

}  // namespace
}  // namespace zentor
