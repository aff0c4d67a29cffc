#pragma once

#include "ZentorCore/api/Money.h"
#include "ZentorCore/bids/BidChange.h"
#include "ZentorCore/bids/BidEditMode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// One keyword to edit by hand.
struct BidTarget {
    std::int64_t keywordId = 0;
    std::string text;
    std::string matchType;
    std::optional<std::int64_t> campaignId;
    std::optional<std::int64_t> adGroupId;
    std::vector<std::string> countries;
    std::optional<Money> current;  // absent when not known
    bool inherited = false;        // the current bid is the ad group's default bid

    friend bool operator==(const BidTarget&, const BidTarget&) = default;
};

// The planned edit of one keyword.
struct BidEditRow {
    BidTarget target;
    std::optional<Money> newBid;  // two decimals; absent without a value or a current bid
    std::vector<BidEditWarning> warnings;

    std::int64_t id() const { return target.keywordId; }
    bool isExcluded() const;
    bool isUnchanged() const;
    bool willChange() const;
    // New minus current; absent without either.
    std::optional<Decimal> difference() const;
    // The change to send, when this row changes a known bid.
    std::optional<BidChange> change() const;

    friend bool operator==(const BidEditRow&, const BidEditRow&) = default;
};

struct BidEditPlan {
    std::vector<BidEditRow> rows;  // one per keyword, in target order
    bool inputValid = false;

    std::vector<BidChange> changes() const;
    std::int64_t up() const;
    std::int64_t down() const;
    std::int64_t excludedCount() const;
    // "Enter a value", "No bids will change" or "3 bids will change: 2 up, 1 down".
    std::string summary() const;
    // The change that raises a bid most; the earliest on a tie.
    std::optional<BidChange> largestIncrease() const;
    // "Largest increase: running shoes +$0.30 ($1.00 → $1.30)"; absent without a raise.
    std::optional<std::string> largestIncreaseText() const;

    friend bool operator==(const BidEditPlan&, const BidEditPlan&) = default;
};

}  // namespace zentor
