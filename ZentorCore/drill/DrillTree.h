#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/platform/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The campaign drill-down: campaigns, their ad groups and their keywords with the numbers of
// one report range. Plain values; copying a node copies its subtree, no node knows its parent.
//
// JSON form (the body of the drill cache): keys are the field names, absent optionals are left
// out, decimals are JSON numbers that read back exactly. Reading is strict: a missing or null
// required key, or a present value of the wrong type, fails the whole read
// (JSONDecodingError); unknown keys are ignored.

// The state of a drill row.
enum class RowState { running, paused, onHold };

std::string rawValue(RowState state);                          // "running", "paused", "onHold"
std::optional<RowState> parseRowState(std::string_view text);  // exact raw values only

// "ON_HOLD" in any letter case is on hold whatever the flag says; else "PAUSED" in any
// letter case or the paused flag is paused; else running.
RowState rowStateOf(std::string_view status, bool isPaused);

// The Apple Ads numbers of one node or of a total.
struct DrillMetrics {
    Decimal spend;
    std::optional<std::string> currency;  // ISO 4217 code of spend; absent when no row named one
    std::int64_t impressions = 0;
    std::int64_t taps = 0;
    std::int64_t installs = 0;       // installs after a tap ("tapInstalls")
    std::int64_t totalInstalls = 0;  // every install the report attributes

    // Spend 0, no currency, all counts 0; one shared value.
    static const DrillMetrics& zero();

    // Element-wise total; the currency is the first present one in list order.
    static DrillMetrics sum(const std::vector<DrillMetrics>& metrics);
    // Adds `other` element-wise; the currency stays unless absent here.
    void add(const DrillMetrics& other);

    std::optional<Decimal> cpi() const;     // spend / installs, when installs > 0
    std::optional<double> ttr() const;      // taps / impressions, when impressions > 0
    std::optional<Decimal> avgCPT() const;  // spend / taps, when taps > 0

    friend bool operator==(const DrillMetrics&, const DrillMetrics&) = default;
    Json toJson() const;
    static DrillMetrics fromJson(const Json& json);
};

// The RevenueCat numbers of one node; an absent number is missing, not zero.
struct AttributedMetrics {
    std::optional<std::int64_t> trials;
    std::optional<std::int64_t> purchases;
    std::optional<Decimal> revenue;
    std::optional<Decimal> proceeds;
    std::optional<std::string> currency;  // of revenue and proceeds

    friend bool operator==(const AttributedMetrics&, const AttributedMetrics&) = default;
    Json toJson() const;
    static AttributedMetrics fromJson(const Json& json);
};

struct KeywordNode {
    std::int64_t id = 0;
    std::string text;
    std::string matchType;  // as the API gives it ("EXACT", "BROAD")
    std::string status;
    bool isPaused = false;
    std::optional<Money> bid;   // the keyword's bid, or its ad group's when it has none
    bool bidInherited = false;  // bid was taken from the ad group
    DrillMetrics metrics;
    std::optional<AttributedMetrics> attributed;
    std::optional<std::string> createdAt;   // exactly as the API gave it
    std::optional<std::string> modifiedAt;  // exactly as the API gave it

    RowState state() const { return rowStateOf(status, isPaused); }

    friend bool operator==(const KeywordNode&, const KeywordNode&) = default;
    Json toJson() const;
    static KeywordNode fromJson(const Json& json);
};

struct AdGroupNode {
    std::int64_t id = 0;
    std::string name;
    std::string status;
    bool isPaused = false;
    DrillMetrics metrics;
    std::vector<KeywordNode> keywords;  // display order
    std::optional<AttributedMetrics> attributed;
    // Set by the RevenueCat join and never stored: RevenueCat reported numbers under this ad
    // group's name without its campaign, and several loaded ad groups have that name, so none
    // of them can take the numbers.
    bool revenueNameShared = false;

    RowState state() const { return rowStateOf(status, isPaused); }

    friend bool operator==(const AdGroupNode&, const AdGroupNode&) = default;
    Json toJson() const;
    static AdGroupNode fromJson(const Json& json);
};

struct CampaignNode {
    std::int64_t id = 0;
    std::string name;
    std::string status;
    bool isPaused = false;
    DrillMetrics metrics;
    std::vector<AdGroupNode> adGroups;  // display order
    std::optional<AttributedMetrics> attributed;
    // True when adGroups holds the real ad groups; false when they were not loaded (then
    // adGroups is empty and says nothing).
    bool childrenLoaded = false;
    std::optional<Money> dailyBudget;
    std::optional<std::vector<std::string>> countries;  // target codes as the API gives them

    RowState state() const { return rowStateOf(status, isPaused); }

    friend bool operator==(const CampaignNode&, const CampaignNode&) = default;
    Json toJson() const;
    static CampaignNode fromJson(const Json& json);
};

// A JSON array of campaign nodes and back.
Json campaignsToJson(const std::vector<CampaignNode>& campaigns);
std::vector<CampaignNode> campaignsFromJson(const Json& json);

// A loaded drill-down: the tree, the range its numbers belong to and the non-fatal problems
// met while loading.
struct DrillDownResult {
    std::vector<CampaignNode> campaigns;
    DayRange range;
    std::vector<std::string> warnings;
};

class ReturnMetrics;
struct TotalsItem;
struct TotalsTile;

// The totals of a drill screen and what its tiles show of them (DrillTotals.cpp).
struct DrillTotals {
    DrillMetrics metrics = DrillMetrics::zero();
    std::int64_t running = 0;
    std::int64_t total = 0;
    std::optional<std::int64_t> trials;
    std::optional<std::int64_t> purchases;
    std::optional<Decimal> revenue;
    std::optional<Decimal> proceeds;
    std::optional<std::string> revenueCurrency;

    DrillTotals() = default;
    // The given metrics and counts; trials, purchases, revenue, proceeds and (as the revenue
    // currency) currency from the attributed numbers when there are any.
    DrillTotals(DrillMetrics metrics, const std::optional<AttributedMetrics>& attributed, std::int64_t running,
                std::int64_t total);
    // The sum of the rows: metrics added in list order, each RevenueCat number absent until
    // some row has it, the first non-empty currency of the rows' attributed numbers. Proceeds
    // are kept only when every row with revenue also has proceeds. `currency` is the spend's
    // when no row gives one (no rows, or a filter left only rows without spend), so that an
    // empty table still writes its zero spend in the account's currency.
    explicit DrillTotals(const std::vector<TotalsItem>& items,
                         const std::optional<std::string>& currency = std::nullopt);

    // The same sum, a row at a time, for rows that are not a list of items.
    class Sum;

    std::int64_t installs() const { return metrics.installs; }
    std::optional<Decimal> cpi() const;          // spend / installs
    std::optional<double> tapToInstall() const;  // installs / taps
    // Spend in the metrics' currency against revenue in the revenue currency (else the same).
    ReturnMetrics returnMetrics() const;
    // Absent without revenue (proceeds) or when both currencies are known and differ.
    std::optional<Decimal> profit() const;
    std::optional<Decimal> netProfit() const;
    std::optional<Decimal> appleCut() const;
    std::optional<double> roas() const;
    std::optional<double> netRoas() const;
    std::optional<bool> isProfitable() const;  // revenue − spend ≥ 0
    static std::string roasText(std::optional<double> ratio);

    // Spend, then revenue, profit, ROAS, Apple's cut, net profit and net ROAS as far as the
    // numbers allow; while RevenueCat loads, placeholders for the missing revenue tiles.
    std::vector<TotalsTile> moneyTiles(bool loadingRevenue = false) const;
    // Impressions, taps, TTR, installs, tap to install, CPI, trials and purchases.
    std::vector<TotalsTile> funnelTiles(bool loadingRevenue = false) const;
    std::vector<TotalsTile> tiles() const;  // money tiles then funnel tiles, not loading

    friend bool operator==(const DrillTotals&, const DrillTotals&) = default;
};

class DrillTotals::Sum {
public:
    void add(const DrillMetrics& metrics, const std::optional<AttributedMetrics>& attributed, RowState state);
    DrillTotals totals(const std::optional<std::string>& currency = std::nullopt) const;

private:
    DrillTotals sum_;
    bool revenueWithoutProceeds_ = false;
};

}  // namespace zentor
