#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The three drill tables.
enum class DrillScreenKind { campaigns, adGroups, keywords };

std::string rawValue(DrillScreenKind kind);  // "campaigns", "adGroups", "keywords"

// The data columns the drill tables share beside the fixed Name column, in catalogue order.
enum class DrillColumn {
    adGroup,
    status,
    dailyBudget,
    countries,
    spend,
    installs,
    cpi,
    revenue,
    proceeds,
    appleCut,
    netProfit,
    profit,
    returnBar,
    roas,
    netRoas,
    trials,
    purchases,
    impressions,
    taps,
    ttr,
    avgCPT,
    match,
    bid,
    rank,
    share
};

const std::vector<DrillColumn>& allDrillColumns();  // catalogue order
std::string rawValue(DrillColumn column);           // the case name, also the column's id
std::optional<DrillColumn> parseDrillColumn(std::string_view text);

namespace DrillColumns {

std::string title(DrillColumn column);
double width(DrillColumn column);      // the default width in points
double minWidth(DrillColumn column);   // max(44, 0.6 × default rounded)
double maxWidth(DrillColumn column);   // 3 × default
double growthCap(DrillColumn column);  // half the default width
bool grows(DrillColumn column);        // takes a share of spare width
int priority(DrillColumn column);      // on the campaigns and ad-group screens; lower drops first
int priority(DrillColumn column, DrillScreenKind kind);
bool isNumeric(DrillColumn column);
// The ad group column applies on the keywords screen only when it is wanted.
bool applies(DrillColumn column, DrillScreenKind kind, bool showAdGroup);
bool isDefault(DrillColumn column, DrillScreenKind kind);
bool needsRevenueCat(DrillColumn column);
bool needsProceeds(DrillColumn column);
bool needsRank(DrillColumn column);

}  // namespace DrillColumns

}  // namespace zentor
