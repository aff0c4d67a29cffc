#include "ZentorCore/bids/BidEditMode.h"

namespace zentor {

std::string rawValue(BidEditMode mode) {
    switch (mode) {
        case BidEditMode::setTo: return "Set to";
        case BidEditMode::percent: return "Change by %";
        case BidEditMode::amount: return "Change by amount";
    }
    return {};
}

std::optional<BidEditMode> bidEditModeFromRawValue(std::string_view text) {
    for (BidEditMode mode : allBidEditModes()) {
        if (rawValue(mode) == text) return mode;
    }
    return std::nullopt;
}

std::string hint(BidEditMode mode) {
    switch (mode) {
        case BidEditMode::setTo: return "Exact bid, e.g. 1.20";
        case BidEditMode::percent: return "Signed percent, e.g. -10 or 15";
        case BidEditMode::amount: return "Signed amount, e.g. +0.20 or -0.05";
    }
    return {};
}

const std::vector<BidEditMode>& allBidEditModes() {
    static const std::vector<BidEditMode> modes = {BidEditMode::setTo, BidEditMode::percent, BidEditMode::amount};
    return modes;
}

std::string text(BidEditWarning warning) {
    switch (warning) {
        case BidEditWarning::moreThanDouble: return "More than double the current bid";
        case BidEditWarning::belowMinimum: return "Below 0.10";
        case BidEditWarning::unchanged: return "Unchanged, skipped";
        case BidEditWarning::invalid: return "Not a valid bid (must be above 0), excluded";
        case BidEditWarning::noCurrentBid: return "No current bid known, excluded";
        case BidEditWarning::inherited: return "Bid is inherited from the ad group; this gives the keyword its own bid";
    }
    return {};
}

}  // namespace zentor
