#pragma once

#include "ZentorCore/platform/Decimal.h"

#include <optional>
#include <string>

namespace zentor {

// Which limit of the raise policy held a proposed bid back.
struct BidCap {
    enum class Kind { ceiling, perRun, none };

    Kind kind = Kind::none;
    // ceiling: the maximum bid rounded down to cents; perRun: the maximum increase in percent.
    Decimal value;

    static BidCap ceiling(Decimal maxBid) { return {Kind::ceiling, maxBid}; }
    static BidCap perRun(Decimal maxIncreasePercent) { return {Kind::perRun, maxIncreasePercent}; }
    static BidCap none() { return {}; }

    // "Capped at $2.00", "Capped +30%"; nothing when no limit held the bid.
    std::optional<std::string> label(const std::string& currency) const;

    friend bool operator==(const BidCap&, const BidCap&) = default;
};

}  // namespace zentor
