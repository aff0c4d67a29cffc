#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// How a manual edit turns the entered value into new bids.
enum class BidEditMode { setTo, percent, amount };

// "Set to", "Change by %", "Change by amount"; also the mode's id.
std::string rawValue(BidEditMode mode);
std::optional<BidEditMode> bidEditModeFromRawValue(std::string_view text);
// The placeholder of the value field, e.g. "Exact bid, e.g. 1.20".
std::string hint(BidEditMode mode);
const std::vector<BidEditMode>& allBidEditModes();

// What is noteworthy about one row of an edit; `text` is the line shown for it.
enum class BidEditWarning { moreThanDouble, belowMinimum, unchanged, invalid, noCurrentBid, inherited };

std::string text(BidEditWarning warning);

}  // namespace zentor
