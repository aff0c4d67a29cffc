#pragma once

#include "ZentorCore/api/Money.h"
#include "ZentorCore/bids/BidChangeResult.h"
#include "ZentorCore/bids/BidEdit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The change-bid sheet's own texts and row classes, worked out from the request, the plan
// and the test-mode flag; both layouts show exactly these.
namespace ChangeBidText {

// How a preview row is coloured.
enum class RowClass { excluded, changing, other };

// What the change column shows for a row: the old bid, the new one only on a changing row,
// and why nothing changes.
struct ChangeCell {
    std::optional<Money> oldBid;
    std::optional<Money> newBid;
    std::optional<std::string> skip;
};

// "Change bid" for fewer than 2 targets, else "Change bids" (targets, not changes).
std::string title(std::size_t targetCount);
// The currency of the first target with a current bid; empty when none has one.
std::string currency(const std::vector<BidTarget>& targets);
// "%" in percent mode, else the currency.
std::string unitLabel(BidEditMode mode, const std::string& currency);
RowClass rowClass(const BidEditRow& row);
// The row's warnings in order, without "Unchanged, skipped" (the change cell says it),
// joined with "; ".
std::string warningsText(const BidEditRow& row);
ChangeCell changeCell(const BidEditRow& row);
// Nothing once results exist; "Enter a value" without a valid value; else the footer summary.
std::optional<std::string> summaryText(const BidEditPlan& plan, bool hasResults);
// "Change 2 Bids…", "Change 1 Bid…", "Change Bids…" for none.
std::string applyLabel(std::size_t changeCount);
// "Change 2 bids?"
std::string alertTitle(std::size_t changeCount);
// "Change 2 Bids"
std::string alertButton(std::size_t changeCount);
// "This changes 2 live keyword bids in your Apple Ads account." with the largest increase
// and the test-mode line on their own lines.
std::string alertMessage(std::size_t changeCount, const std::optional<std::string>& largestIncrease, bool testMode);
// In test mode "2 bids changed in test mode: …", counting the successful results.
std::optional<std::string> testModeText(const std::vector<BidChangeResult>& results, bool testMode);

}  // namespace ChangeBidText

}  // namespace zentor
