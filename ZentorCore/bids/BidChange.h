#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/Money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// One planned bid change of one keyword; its identity is the keyword id.
struct BidChange {
    std::int64_t keywordId = 0;
    std::string text;
    std::string matchType;
    std::optional<std::int64_t> campaignId;
    std::optional<std::int64_t> adGroupId;
    std::vector<std::string> countries;  // the countries the change was derived from
    Money oldBid;                        // exactly as it was read
    Money newBid;                        // amount always with two decimals
    std::string reason;

    std::int64_t id() const { return keywordId; }

    friend bool operator==(const BidChange&, const BidChange&) = default;

    // Keys are the field names; absent ids are left out and may be missing when read.
    // Throws JSONDecodingError for a missing required key or a wrong type.
    Json toJson() const;
    static BidChange fromJson(const Json& json);
};

}  // namespace zentor
