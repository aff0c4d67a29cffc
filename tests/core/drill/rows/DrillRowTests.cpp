/*
 * Checks drill rows in three steps: the numbers a row gives for each column, the order
 * sortDrillRows makes from those numbers, and the way DrillRows builds rows out of campaign trees,
 * rank statuses and daily share data. The fallback values pinned in the first test carry over into
 * the sort tests, where they decide the place of rows that lack data. Small builders fill only the
 * fields a test needs, and each test makes its own data, so the tests can run in any order.
 */
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/DrillRowSort.h"
#include "ZentorCore/drill/DrillRows.h"
#include "ZentorCore/text/NameMasker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace zentor {
namespace {

// Profit can be negative, so -1 could be a real result and cannot mark a missing one. This is the
// most negative double; min() would give the smallest positive normal value instead.
constexpr double lowest = std::numeric_limits<double>::lowest();
// A missing rank reads as the largest integer, so in ascending order such rows follow those with a
// real rank, where 1 is best.
constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();

// The amount must be readable, because the parsed result is dereferenced without a test. Counts
// left out stay 0, which leaves the ratios per install, tap or impression without a divisor.
DrillMetrics spendOf(const char* amount, std::int64_t installs = 0, std::int64_t taps = 0,
                     std::int64_t impressions = 0) {
    DrillMetrics metrics;
    metrics.spend = *Decimal::parse(amount);
    metrics.currency = "USD";
    metrics.installs = installs;
    metrics.taps = taps;
    metrics.impressions = impressions;
    return metrics;
}

// Trials are set to 3 and purchases are left unset, so one row can show both a present and a
// missing count. Both amounts must parse, as in spendOf.
AttributedMetrics revenueOf(const char* revenue, const char* proceeds, const char* currency = "USD") {
    AttributedMetrics attributed;
    attributed.revenue = *Decimal::parse(revenue);
    attributed.proceeds = *Decimal::parse(proceeds);
    attributed.currency = currency;
    attributed.trials = 3;
    return attributed;
}

// The row has spend but no attributed data, and its installs, taps and impressions are 0. Ratios
// over those counts must give -1 rather than divide by zero.
TEST(DrillRowValuesTest, RowsWithoutDataFallBackToFixedValues) {
    DrillRow bare;
    bare.metrics = spendOf("10");
    EXPECT_EQ(bare.profitValue(), lowest);
    EXPECT_EQ(bare.netProfitValue(), lowest);
    for (double value : {bare.revenueValue(), bare.proceedsValue(), bare.appleCutValue(), bare.returnValue(),
                         bare.roasValue(), bare.netRoasValue(), bare.cpiValue(), bare.ttrValue(), bare.avgCPTValue(),
                         bare.dailyBudgetValue(), bare.bidValue(), bare.shareValue()})
        EXPECT_EQ(value, -1);
    EXPECT_EQ(bare.trialsValue(), -1);
    EXPECT_EQ(bare.purchasesValue(), -1);
    EXPECT_EQ(bare.rankValue(), largest);
}

TEST(DrillRowValuesTest, AmountsAndShares) {
    struct Case {
        const char* label;
        DrillRow row;
        double budget;
        double bid;
        double share;
    };
    DrillRow readable;
    readable.dailyBudget = Money("12.50", "USD");
    readable.bid = Money("1.25", "USD");
    // A range sorts by its lower bound: the text holds 13 and 20 around an en dash, and the value
    // is 13.
    readable.share = "13\u201320%";
    DrillRow unreadable;
    // An amount that is present but unreadable counts as 0, while an absent one gives -1, as the
    // third row shows for its budget and bid. The two therefore sort apart.
    unreadable.dailyBudget = Money("abc", "USD");
    unreadable.bid = Money("1.2.3", "USD");
    unreadable.share = "33%";
    DrillRow oddShare;
    // The digits and dots here form the single run 4.5.6, which is no number. The share becomes -1
    // rather than 4.5 or 0.
    oddShare.share = "about 4.5.6%";
    const Case cases[] = {
        {"readable", readable, 12.5, 1.25, 13},
        {"unreadable amounts count as 0", unreadable, 0, 0, 33},
        {"a run that does not read", oddShare, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.row.dailyBudgetValue(), c.budget);
        EXPECT_EQ(c.row.bidValue(), c.bid);
        EXPECT_EQ(c.row.shareValue(), c.share);
    }
}

TEST(DrillRowValuesTest, RatiosAndRevenue) {
    DrillRow row;
    // With spend 10, 4 installs, 5 taps and 50 impressions, the cost per install is 10 / 4 = 2.5,
    // the cost per tap 10 / 5 = 2, and the tap rate 5 / 50 = 0.1, a fraction and not a percentage.
    row.metrics = spendOf("10", 4, 5, 50);
    row.attributed = revenueOf("30", "21");
    EXPECT_DOUBLE_EQ(row.cpiValue(), 2.5);
    EXPECT_DOUBLE_EQ(row.avgCPTValue(), 2);
    EXPECT_DOUBLE_EQ(row.ttrValue(), 0.1);
    // Profit is revenue minus spend, 30 - 10 = 20. Net profit starts from proceeds, 21 - 10 = 11,
    // and the cut is the gap between revenue and proceeds, 30 - 21 = 9.
    EXPECT_DOUBLE_EQ(row.profitValue(), 20);
    EXPECT_DOUBLE_EQ(row.netProfitValue(), 11);
    EXPECT_DOUBLE_EQ(row.appleCutValue(), 9);
    EXPECT_DOUBLE_EQ(row.roasValue(), 3);
    EXPECT_DOUBLE_EQ(row.returnValue(), 1);
    EXPECT_EQ(row.trialsValue(), 3);
    EXPECT_EQ(row.purchasesValue(), -1);

    // The amounts stay the same and only the currency changes. Profit would subtract USD from EUR,
    // so it falls back, whereas the cut is taken between two amounts that share the attributed
    // currency.
    row.attributed = revenueOf("30", "21", "EUR");
    EXPECT_EQ(row.profitValue(), lowest) << "spend and revenue in different currencies";
    EXPECT_EQ(row.netProfitValue(), lowest);
    EXPECT_DOUBLE_EQ(row.appleCutValue(), 9) << "Apple's cut does not compare currencies";
}

TEST(DrillRowValuesTest, StatusTextCapitalizesEachWord) {
    // Only the first element names its type; that fixes the element type of the list, so the later
    // braces can stay bare. The empty status must give an empty text.
    for (auto [status, text] :
         {std::pair{"ON_HOLD", "On Hold"}, {"PAUSED", "Paused"}, {"", ""}, {"enabled", "Enabled"}}) {
        DrillRow row;
        row.status = status;
        EXPECT_EQ(row.statusText(), text) << status;
    }
}

// Only the campaign function counts its calls. It holds the counter by reference, so the counter
// must outlive the mask.
DrillRowMask countingMask(int& calls) {
    return DrillRowMask{
        [&calls](std::int64_t id, const std::string&) {
            ++calls;
            return "Campaign " + std::to_string(id);
        },
        [](std::int64_t id, const std::string&) { return "Ad Group " + std::to_string(id); },
        [](const std::string& text) { return "Keyword " + text; },
        [](MaskKind, const std::string& key) { return std::optional<std::string>("ID " + key); },
    };
}

// The row id is the entity id with a "c" in front, so the expected orders below can be read as
// entity ids.
DrillRow campaignRow(std::int64_t id, const char* name, const char* spend) {
    DrillRow row;
    row.id = "c" + std::to_string(id);
    row.entityId = id;
    row.name = name;
    row.metrics = spendOf(spend);
    return row;
}

std::vector<std::string> ids(const std::vector<DrillRow>& rows) {
    std::vector<std::string> out;
    for (const DrillRow& row : rows) out.push_back(row.id);
    return out;
}

TEST(DrillRowSortTest, SortsByEachKeyInTurnAndStably) {
    std::vector<DrillRow> rows{campaignRow(1, "beta", "5"), campaignRow(2, "Alpha", "5"), campaignRow(3, "gamma", "9"),
                               campaignRow(4, "alpha", "5")};
    // Rows 1, 2 and 4 all spent 5 and must stay in their input order behind row 3, which spent 9.
    sortDrillRows(rows, defaultDrillSortOrder(), nullptr);
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"c3", "c1", "c2", "c4"})) << "spend descending, ties kept";

    // A key without a column stands for the name. Rows 2 and 4 are both "alpha" once lower-cased,
    // so they tie on both keys and keep their input order ahead of "beta".
    sortDrillRows(rows, {{DrillColumn::spend, true}, {std::nullopt, true}}, nullptr);
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"c2", "c4", "c1", "c3"})) << "then name, lower-cased";
}

TEST(DrillRowSortTest, EveryRowArrivesWholeAtItsPlace) {
    // Many rows in many cycles of places, each row unlike the others in more than its key.
    std::vector<DrillRow> rows;
    // A fixed seed gives the same rows on each run, and unsigned overflow wraps by definition. The
    // low bits of such a generator repeat quickly, hence the shift by 8 before the remainder.
    unsigned seed = 7;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Spends run from 0 to 49 over 300 rows, so ties are certain and the order within them is
        // tested too.
        DrillRow row = campaignRow(i, ("row " + std::to_string(i)).c_str(), std::to_string((seed >> 8) % 50).c_str());
        row.countries = {"US", std::to_string(i)};
        row.note = "note " + std::to_string(i);
        rows.push_back(std::move(row));
    }
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        std::vector<DrillRow> expected = rows;
        // The standard stable sort serves as the reference. Descending swaps the operands instead
        // of reversing the result, because a reversal would also turn tied rows around.
        std::stable_sort(expected.begin(), expected.end(), [ascending](const DrillRow& a, const DrillRow& b) {
            return ascending ? a.spendValue() < b.spendValue() : b.spendValue() < a.spendValue();
        });
        std::vector<DrillRow> sorted = rows;
        sortDrillRows(sorted, {{DrillColumn::spend, ascending}}, nullptr);
        // Whole rows are compared, so a note or country list that ended up with another row's id
        // would fail here even if the spends were in order.
        EXPECT_EQ(sorted, expected);
    }
}

TEST(DrillRowSortTest, MaskedNamesSortByPlaceholderNumberAndAreComputedOncePerRow) {
    std::vector<DrillRow> rows;
    for (std::int64_t id : {10, 2, 33, 1, 7, 20, 3}) rows.push_back(campaignRow(id, "x", "1"));
    int calls = 0;
    const DrillRowMask mask = countingMask(calls);
    // The mask turns the names into "Campaign 10", "Campaign 2" and so on. Plain text order would
    // put 10 before 2; the expected order follows the number.
    sortDrillRows(rows, {{std::nullopt, true}}, &mask);
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"c1", "c2", "c3", "c7", "c10", "c20", "c33"}));
    EXPECT_EQ(calls, 7) << "one sort key per row, none inside the comparison";
    // The masked text comes from the mask's last function. Both forms use the entity id, giving 1
    // and not the row id "c1".
    EXPECT_EQ(rows.front().idText(&mask), "ID 1");
    EXPECT_EQ(rows.front().idText(nullptr), "1");
}

TEST(DrillRowSortTest, FallbacksSortTogether) {
    DrillRow ranked = campaignRow(1, "a", "1");
    ranked.rank = 3;
    DrillRow unranked = campaignRow(2, "b", "1");
    DrillRow withRevenue = campaignRow(3, "c", "1");
    // Revenue of 0 is data and differs from having no attributed data at all: the first sorts as
    // 0, the second as -1.
    withRevenue.attributed = revenueOf("0", "0");
    std::vector<DrillRow> rows{unranked, ranked, withRevenue};
    sortDrillRows(rows, {{DrillColumn::rank, true}}, nullptr);
    EXPECT_EQ(ids(rows).front(), "c1") << "unranked rows come last";
    sortDrillRows(rows, {{DrillColumn::revenue, true}}, nullptr);
    EXPECT_EQ(ids(rows).back(), "c3") << "rows without revenue (-1) come before revenue 0";
}

// A running campaign with a running and a paused ad group; the running one holds a running
// and a paused keyword.
CampaignNode sampleCampaign() {
    CampaignNode campaign;
    campaign.id = 1;
    campaign.name = "Summer Sale";
    // The campaign is paused while one of its ad groups is enabled. This lets the filter tests
    // tell apart a check of the campaign's own state and a check of what lies below it.
    campaign.status = "PAUSED";
    campaign.childrenLoaded = true;
    AdGroupNode running;
    running.id = 11;
    running.name = "Brand";
    running.status = "ENABLED";
    KeywordNode live;
    live.id = 101;
    live.text = "photo editor";
    live.matchType = "EXACT";
    live.status = "ACTIVE";
    live.bid = Money("1.00", "USD");
    // The copy keeps the match type and bid of the first keyword; only its id, text and status
    // change.
    KeywordNode paused = live;
    paused.id = 102;
    paused.text = "photo";
    paused.status = "PAUSED";
    running.keywords = {live, paused};
    AdGroupNode stopped;
    stopped.id = 12;
    stopped.name = "Generic";
    stopped.status = "PAUSED";
    // Copied from the running keyword, so its own status stays ACTIVE. When it disappears under
    // the running filter, the cause is its paused ad group.
    KeywordNode under = live;
    under.id = 103;
    under.text = "editor";
    stopped.keywords = {under};
    campaign.adGroups = {running, stopped};
    return campaign;
}

TEST(DrillRowsTest, StatusFilterKeepsTheCampaignButFiltersBelowIt) {
    // Of the three keywords, 102 goes for its own status and 103 goes with ad group 12, which
    // leaves 101 alone in ad group 11.
    const CampaignNode filtered = DrillRows::statusFiltered(sampleCampaign(), DrillFilters(StatusFilter::running, {}));
    EXPECT_EQ(filtered.id, 1) << "a paused campaign itself is not tested";
    ASSERT_EQ(filtered.adGroups.size(), 1u) << "the paused ad group goes with its keywords";
    ASSERT_EQ(filtered.adGroups[0].keywords.size(), 1u);
    EXPECT_EQ(filtered.adGroups[0].keywords[0].id, 101);
    EXPECT_EQ(DrillRows::statusFiltered(sampleCampaign(), DrillFilters(StatusFilter::all, {})), sampleCampaign());

    const auto rows = DrillRows::campaignRows({sampleCampaign()}, DrillFilters(StatusFilter::running, {}), "", {});
    EXPECT_TRUE(rows.empty()) << "the campaign list filters campaigns by their own state";
}

// The default bounds of 0.1 and 0.2 are fractions and appear in a row as 10–20%. Passing a rank of
// nullopt makes a status that was checked but found no rank.
KeywordRankStatus status(std::int64_t keywordId, std::optional<std::int64_t> rank, const char* country,
                         std::optional<double> low = 0.1, std::optional<double> high = 0.2) {
    KeywordRankStatus s;
    s.keywordId = keywordId;
    s.text = "photo editor";
    s.matchType = "EXACT";
    s.country = country;
    s.rank = rank;
    s.lowShare = low;
    s.highShare = high;
    return s;
}

TEST(DrillRowsTest, KeywordRowsTakeTheBestStatus) {
    struct Case {
        const char* label;
        std::vector<KeywordRankStatus> statuses;
        std::optional<std::int64_t> rank;
        std::string share;
    };
    // In the second case the ranks are 4, 2 and 3, so the GB status wins and brings its own bounds
    // along: rank 2 with 30–40%. Rank and share must come from the same status.
    const Case cases[] = {
        {"no status", {}, std::nullopt, "\u2013"},
        {"lowest rank wins",
         {status(101, 4, "US"), status(101, 2, "GB", 0.3, 0.4), status(101, 3, "DE")},
         2,
         "30\u201340%"},
        {"an earlier equal rank stays", {status(101, 2, "US"), status(101, 2, "GB", 0.5, 0.6)}, 2, "10\u201320%"},
        {"an unranked first is replaced by a ranked one",
         {status(101, std::nullopt, "US"), status(101, 5, "GB")},
         5,
         "10\u201320%"},
        {"an unranked status shows no share even with bounds",
         {status(101, std::nullopt, "US")},
         std::nullopt,
         "\u2013"},
    };
    // Only keyword 101 has a test bid, so the flag must be set on the first row and stay off on
    // the second.
    const std::map<std::int64_t, Money> testBids{{101, Money("2.00", "USD")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const DrillRows::KeywordRowSources sources{c.statuses, nullptr, testBids};
        const auto rows = DrillRows::keywordRows(sampleCampaign(), 11, "", sources, {});
        // Ad group 11 holds two keywords, and both get a row: neither a missing status nor a
        // paused keyword removes one.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].id, "k101");
        EXPECT_EQ(rows[0].rank, c.rank);
        EXPECT_EQ(rows[0].share, c.share);
        EXPECT_TRUE(rows[0].bidIsTest);
        EXPECT_FALSE(rows[1].bidIsTest);
        EXPECT_EQ(rows[0].matchType, "Exact");
        EXPECT_EQ(rows[0].adGroupName, "Brand");
        EXPECT_EQ(rows[0].adGroupId, 11);
    }
}

TEST(DrillRowsTest, WithADailyIndexOnlyItsSeriesGiveRankAndShare) {
    ImpressionShareRow day;
    day.day = "2026-03-02";
    day.countryOrRegion = "US";
    // The daily data carries no keyword id here. Its search term equals the text of keyword 101,
    // while keyword 102 has the text "photo" and finds no series.
    day.searchTerm = "photo editor";
    day.rank = 1;
    day.lowImpressionShare = 0.4;
    day.highImpressionShare = 0.5;
    const DailyShareIndex daily({day});
    // Both keywords have a ranked status that disagrees with the daily data, so a fallback to the
    // rank check would show up as 7 or 2.
    const std::vector<KeywordRankStatus> statuses{status(101, 7, "US"), status(102, 2, "FR")};
    const std::map<std::int64_t, Money> noTestBids;
    const DrillRows::KeywordRowSources sources{statuses, &daily, noTestBids};
    const auto rows = DrillRows::keywordRows(sampleCampaign(), 11, "", sources, {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rank, 1) << "the newest day's rank, not the rank check's 7";
    EXPECT_EQ(rows[0].share, "40\u201350%");
    ASSERT_TRUE(rows[0].daily);
    EXPECT_EQ(rows[1].rank, std::nullopt) << "no series: no rank although the rank check ranked it";
    EXPECT_EQ(rows[1].share, "\u2013");
}

TEST(DrillRowsTest, AvailabilityFollowsTheRows) {
    DrillRow plain = campaignRow(1, "a", "1");
    DrillRow withRevenue = plain;
    AttributedMetrics revenueOnly;
    // Only revenue is filled in. Each column is judged by its own field, so proceeds and trials
    // must stay unavailable although the row has attributed data.
    revenueOnly.revenue = *Decimal::parse("3");
    withRevenue.attributed = revenueOnly;
    DrillRow ranked = plain;
    ranked.share = "33%";

    // The second argument says whether a rank check is loaded; when true it makes rank available
    // even if no row is ranked. The last one comes back as revenueLoading.
    const auto none = DrillRows::availability({plain}, false, "Connect RevenueCat", false);
    EXPECT_FALSE(none.revenue);
    EXPECT_FALSE(none.rank);
    EXPECT_FALSE(none.share);
    EXPECT_EQ(none.reason(DrillColumn::revenue), "Connect RevenueCat");
    EXPECT_EQ(none.reason(DrillColumn::rank), "Run the Rank check");

    const auto some = DrillRows::availability({plain, withRevenue, ranked}, false, "Loading", true);
    EXPECT_TRUE(some.revenue);
    EXPECT_FALSE(some.proceeds);
    EXPECT_FALSE(some.trials);
    EXPECT_FALSE(some.rank);
    EXPECT_TRUE(some.share) << "a share other than the dash";
    EXPECT_TRUE(some.revenueLoading);
    EXPECT_TRUE(DrillRows::availability({plain}, true, "", false).rank) << "a loaded rank check";
}

TEST(DrillRowsTest, AdGroupsWhoseNameRepeatsSayWhyTheyHaveNoRevenue) {
    CampaignNode campaign;
    campaign.id = 1;
    campaign.childrenLoaded = true;
    for (std::int64_t id : {11, 12}) {
        AdGroupNode group;
        group.id = id;
        group.name = "Group";
        // Both groups are named "Group", but only 11 carries the flag. The rows take the flag from
        // the node and do not compare names themselves.
        group.revenueNameShared = id == 11;
        campaign.adGroups.push_back(group);
    }
    const std::vector<DrillRow> rows = DrillRows::adGroupRows(campaign, "", std::nullopt);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].revenueNameShared);
    EXPECT_FALSE(rows[1].revenueNameShared);

    const std::string ready = "No RevenueCat data in this period";
    // One flagged row is enough to replace the given reason for the columns that depend on
    // revenue. With only the unflagged row, the given text comes back unchanged.
    const auto shared = DrillRows::availability(rows, false, ready, false);
    EXPECT_FALSE(shared.revenue);
    for (DrillColumn column : {DrillColumn::revenue, DrillColumn::profit, DrillColumn::trials})
        EXPECT_EQ(shared.reason(column), sharedAdGroupNameReason) << rawValue(column);
    EXPECT_EQ(DrillRows::availability({rows[1]}, false, ready, false).reason(DrillColumn::revenue), ready);

    // Once some row has revenue the columns show, and the cells tell the rest.
    DrillRow earning = rows[1];
    // The attributed data must exist before its revenue is written through the arrow, since the
    // copied row has none.
    earning.attributed = AttributedMetrics{};
    earning.attributed->revenue = *Decimal::parse("4");
    EXPECT_TRUE(DrillRows::availability({rows[0], earning}, false, ready, false).revenue);
}

}  // namespace
}  // namespace zentor
