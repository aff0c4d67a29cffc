/*
 * Keeps the titles, widths, priorities and screen masks of the drill columns in one constant table
 * and answers lookups from it. info() uses the enum value as the row index, so the rows must stand
 * in the order DrillColumn declares them, with none left out. Ids leave through rawValue and come
 * back through parseDrillColumn. The needs functions test enum values directly and do not consult
 * the table.
 */
#include "ZentorCore/drill/DrillColumn.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

// One bit per screen, so a row can combine them: allScreens is 1 + 2 + 4 = 7.
enum Screens : unsigned { none = 0, campaignsOnly = 1, adGroupsOnly = 2, keywordsOnly = 4, allScreens = 7 };

struct ColumnInfo {
    DrillColumn column;
    const char* id;
    const char* title;
    double width;
    int priority;
    // Differs from `priority` for three columns: on the keywords screen cpi falls from 90 to 84,
    // while bid rises from 75 to 80 and rank from 82 to 89.
    int keywordsPriority;
    bool numeric;
    unsigned appliesOn;
    // Stays within `appliesOn` in each row, so no column is a default on a screen where it cannot
    // appear.
    unsigned defaultOn;
    bool grows;
};

// clang-format off
const ColumnInfo catalogue[] = {
    {DrillColumn::adGroup, "adGroup", "Ad group", 150, 36, 36, false, keywordsOnly, keywordsOnly, false},
    {DrillColumn::status, "status", "Status", 90, 40, 40, false, allScreens, none, false},
    {DrillColumn::dailyBudget, "dailyBudget", "Daily budget", 90, 64, 64, true, campaignsOnly, none, true},
    {DrillColumn::countries, "countries", "Countries", 100, 30, 30, false, campaignsOnly, none, false},
    {DrillColumn::spend, "spend", "Spend", 90, 100, 100, true, allScreens, allScreens, true},
    {DrillColumn::installs, "installs", "Installs", 70, 95, 95, true, allScreens, allScreens, true},
    {DrillColumn::cpi, "cpi", "CPI", 76, 90, 84, true, allScreens, allScreens, true},
    {DrillColumn::revenue, "revenue", "Revenue", 90, 88, 88, true, allScreens, allScreens, true},
    {DrillColumn::proceeds, "proceeds", "Proceeds", 90, 72, 72, true, allScreens, none, true},
    {DrillColumn::appleCut, "appleCut", "Apple & tax", 90, 66, 66, true, allScreens, none, true},
    {DrillColumn::netProfit, "netProfit", "Net profit", 86, 87, 87, true, allScreens, allScreens, true},
    {DrillColumn::profit, "profit", "Profit", 86, 70, 70, true, allScreens, none, true},
    {DrillColumn::returnBar, "returnBar", "Return", 120, 74, 74, true, allScreens, allScreens, true},
    {DrillColumn::roas, "roas", "ROAS", 64, 78, 78, true, allScreens, none, true},
    {DrillColumn::netRoas, "netRoas", "Net ROAS", 76, 74, 74, true, allScreens, none, true},
    {DrillColumn::trials, "trials", "Trials", 64, 42, 42, true, allScreens, none, true},
    {DrillColumn::purchases, "purchases", "Purchases", 80, 44, 44, true, allScreens, none, true},
    {DrillColumn::impressions, "impressions", "Impressions", 90, 79, 79, true, allScreens, keywordsOnly, true},
    {DrillColumn::taps, "taps", "Taps", 64, 60, 60, true, allScreens, none, true},
    {DrillColumn::ttr, "ttr", "TTR", 60, 52, 52, true, allScreens, none, true},
    {DrillColumn::avgCPT, "avgCPT", "Avg CPT", 76, 48, 48, true, allScreens, none, true},
    {DrillColumn::match, "match", "Match", 70, 68, 68, false, keywordsOnly, none, false},
    {DrillColumn::bid, "bid", "Bid", 100, 75, 80, true, keywordsOnly, keywordsOnly, true},
    {DrillColumn::rank, "rank", "Rank (last wk)", 64, 82, 89, true, keywordsOnly, keywordsOnly, true},
    {DrillColumn::share, "share", "Share (last wk)", 70, 80, 80, true, keywordsOnly, keywordsOnly, true},
};
// clang-format on

const ColumnInfo& info(DrillColumn column) { return catalogue[static_cast<std::size_t>(column)]; }

unsigned screenBit(DrillScreenKind kind) {
    switch (kind) {
        case DrillScreenKind::campaigns: return campaignsOnly;
        case DrillScreenKind::adGroups: return adGroupsOnly;
        case DrillScreenKind::keywords: return keywordsOnly;
    }
    // Reached only by a value outside the enum; the empty mask then makes applies() and
    // isDefault() false.
    return none;
}

}  // namespace

std::string rawValue(DrillScreenKind kind) {
    switch (kind) {
        case DrillScreenKind::campaigns: return "campaigns";
        case DrillScreenKind::adGroups: return "adGroups";
        case DrillScreenKind::keywords: return "keywords";
    }
    return "campaigns";
}

const std::vector<DrillColumn>& allDrillColumns() {
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // returned reference.
    static const std::vector<DrillColumn> columns = [] {
        std::vector<DrillColumn> all;
        for (const auto& entry : catalogue) all.push_back(entry.column);
        return all;
    }();
    return columns;
}

std::string rawValue(DrillColumn column) { return info(column).id; }

// The inverse of rawValue. The match is exact, letter case included: "netRoas" is found, "netROAS"
// gives nothing.
std::optional<DrillColumn> parseDrillColumn(std::string_view text) {
    for (const auto& entry : catalogue) {
        if (text == entry.id) return entry.column;
    }
    return std::nullopt;
}

namespace DrillColumns {

std::string title(DrillColumn column) { return info(column).title; }
double width(DrillColumn column) { return info(column).width; }
// A default of 90 gives 54 and 76 gives 45.6, rounded to 46; a default of 64 gives 38, which the
// floor lifts to 44.
double minWidth(DrillColumn column) { return std::max(44.0, std::round(0.6 * info(column).width)); }
double maxWidth(DrillColumn column) { return 3 * info(column).width; }
double growthCap(DrillColumn column) { return info(column).width / 2; }
bool grows(DrillColumn column) { return info(column).grows; }
int priority(DrillColumn column) { return info(column).priority; }

int priority(DrillColumn column, DrillScreenKind kind) {
    return kind == DrillScreenKind::keywords ? info(column).keywordsPriority : info(column).priority;
}

bool isNumeric(DrillColumn column) { return info(column).numeric; }

bool applies(DrillColumn column, DrillScreenKind kind, bool showAdGroup) {
    // Wanting the ad group column is not enough: the mask below still limits it to the keywords
    // screen.
    if (column == DrillColumn::adGroup && !showAdGroup) return false;
    return (info(column).appliesOn & screenBit(kind)) != 0;
}

// Ignores whether the ad group column is wanted, so that column counts as a keywords default even
// where applies() refuses it.
bool isDefault(DrillColumn column, DrillScreenKind kind) { return (info(column).defaultOn & screenBit(kind)) != 0; }

// Tests a span of the enum, revenue through purchases. A column declared between those two joins
// the group automatically, and moving either end changes the answer for its neighbours.
bool needsRevenueCat(DrillColumn column) {
    return static_cast<int>(column) >= static_cast<int>(DrillColumn::revenue) &&
           static_cast<int>(column) <= static_cast<int>(DrillColumn::purchases);
}

// These four also lie inside the span of needsRevenueCat, so a column that needs proceeds needs
// both.
bool needsProceeds(DrillColumn column) {
    return column == DrillColumn::proceeds || column == DrillColumn::appleCut || column == DrillColumn::netProfit ||
           column == DrillColumn::netRoas;
}

bool needsRank(DrillColumn column) { return column == DrillColumn::rank || column == DrillColumn::share; }

}  // namespace DrillColumns

}  // namespace zentor
