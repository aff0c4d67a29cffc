#pragma once

#include "ZentorCore/api/Money.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/drill/ReturnMetrics.h"
#include "ZentorCore/rank/DailyShareIndex.h"
#include "ZentorCore/text/MaskKind.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// How rows are named while Hide Names is on: the placeholder of a campaign or ad group (by
// id and name) and of a keyword (by its text), and the "ID" text of an entity.
struct DrillRowMask {
    std::function<std::string(std::int64_t id, const std::string& name)> campaign;
    std::function<std::string(std::int64_t id, const std::string& name)> adGroup;
    std::function<std::string(const std::string& text)> keyword;
    std::function<std::optional<std::string>(MaskKind kind, const std::string& key)> idLabel;
};

// Why an ad group has no RevenueCat numbers while RevenueCat reports some under its name.
inline constexpr const char* sharedAdGroupNameReason =
    "Ad group names repeat across campaigns, so their revenue can't be told apart";

// One row of the campaign, ad group or keyword table, as the drill table and the CSV export
// read it. The sort values below are computed from the row when asked; a row without the
// number sorts with fixed fallbacks so that such rows stay together.
struct DrillRow {
    enum class Level { campaign, adGroup, keyword };

    std::string id;  // "c", "a" or "k" followed by the entity id
    Level level = Level::campaign;
    std::string name;
    std::string status;  // as loaded
    bool isPaused = false;
    DrillMetrics metrics;
    std::string matchType;  // keywords: "Exact", "Broad"; else empty
    std::optional<Money> bid;
    bool bidInherited = false;
    std::optional<std::int64_t> rank;
    std::string share = "\u2013";
    bool bidIsTest = false;
    std::optional<std::string> modifiedAt;
    std::optional<std::string> createdAt;
    std::optional<DailyKeywordShare> daily;
    std::optional<AttributedMetrics> attributed;
    bool revenueNameShared = false;  // ad groups: see AdGroupNode::revenueNameShared
    std::optional<Money> dailyBudget;
    std::vector<std::string> countries;
    std::int64_t entityId = 0;
    std::string adGroupName;  // keywords only
    std::int64_t adGroupId = 0;
    std::optional<std::string> note;  // what matched the search below the row

    // Spend against the RevenueCat figures (absent without them).
    ReturnMetrics returnMetrics() const;

    // The name as shown and copied: with a mask the placeholder of the campaign or ad group
    // (by its id) or of the keyword (by its text); else the name.
    std::string displayName(const DrillRowMask* mask) const;
    // The ad group column's name of a keyword row, masked the same way.
    std::string adGroupDisplayName(const DrillRowMask* mask) const;
    // Name column: the lower-cased name, or with a mask the sort key of the placeholder.
    std::string nameKey(const DrillRowMask* mask) const;
    std::string adGroupKey(const DrillRowMask* mask) const;
    // "ON_HOLD" reads "On Hold".
    std::string statusText() const;
    std::string countriesKey(std::string_view localeId) const;

    double dailyBudgetValue() const;  // -1 without a budget, 0 for an unreadable amount
    double spendValue() const;
    std::int64_t installs() const { return metrics.installs; }
    double cpiValue() const;  // -1 below 1 install
    double revenueValue() const;
    double proceedsValue() const;
    double appleCutValue() const;
    double netProfitValue() const;  // lowest finite double without proceeds or on a currency mismatch
    double profitValue() const;     // lowest finite double without revenue or on a currency mismatch
    double returnValue() const;
    double roasValue() const;
    double netRoasValue() const;
    std::int64_t trialsValue() const;
    std::int64_t purchasesValue() const;
    std::int64_t impressions() const { return metrics.impressions; }
    std::int64_t taps() const { return metrics.taps; }
    double ttrValue() const;         // -1 without impressions
    double avgCPTValue() const;      // -1 below 1 tap
    double bidValue() const;         // -1 without a bid, 0 for an unreadable amount
    std::int64_t rankValue() const;  // the largest integer when unranked
    double shareValue() const;       // the lower bound of a range; -1 without a number

    // What "ID" copies: the id, or with a mask the id label matching the placeholder.
    std::string idText(const DrillRowMask* mask) const;

    friend bool operator==(const DrillRow&, const DrillRow&) = default;
};

// Rows made once and read by several holders (a table, its filter bar) without copies.
using SharedDrillRows = std::shared_ptr<const std::vector<DrillRow>>;

}  // namespace zentor
