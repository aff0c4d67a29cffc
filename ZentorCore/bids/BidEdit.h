#pragma once

#include "ZentorCore/bids/BidEditPlan.h"
#include "ZentorCore/platform/Decimal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor::BidEdit {

// New bids below this are flagged, not refused.
inline const Decimal minimumWarning = *Decimal::parse("0.10");

// The entered value: "," reads as ".", "%" and spaces are ignored, one leading "+" is
// dropped. Nothing for empty or non-numeric text ("1e3" and "1,234.5" included).
std::optional<Decimal> parse(std::string_view text);

// To cents, halves away from zero.
Decimal round(const Decimal& value);

// The new bid for `current` under the mode and the entered value, rounded to cents.
Decimal newValue(const Decimal& current, BidEditMode mode, const Decimal& value);

// One row per distinct keyword (the first target of each), with its new bid and warnings.
BidEditPlan plan(const std::vector<BidTarget>& targets, BidEditMode mode, const std::optional<Decimal>& value);

// What the chosen edit does, e.g. "Each keyword's bid goes down 5%. New bids are rounded to cents."
std::string sentence(BidEditMode mode, const std::optional<Decimal>& value, const std::string& currency);

}  // namespace zentor::BidEdit
