#pragma once

#include "ZentorCore/bids/BidChange.h"

#include <optional>
#include <string>

namespace zentor {

// The outcome of sending one change.
struct BidChangeResult {
    BidChange change;
    bool success = false;
    std::optional<std::string> errorMessage;
    bool unknown = false;  // not known whether the bid changed

    std::int64_t id() const { return change.keywordId; }
    friend bool operator==(const BidChangeResult&, const BidChangeResult&) = default;
};

}  // namespace zentor
