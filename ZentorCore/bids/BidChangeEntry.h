#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/bids/BidChangeResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// One recorded bid change in the shape of the old per-app change log; the bid history
// also reports pending changes in this shape.
struct BidChangeEntry {
    std::int64_t keywordId = 0;
    std::optional<std::string> country;  // absent for several countries or none
    std::optional<Money> oldBid;
    Money newBid;
    std::string changedOn;  // "yyyy-MM-dd"
    bool isTest = false;

    // Same keyword, and the entry has no country or the same one ignoring case.
    bool matches(std::int64_t keywordId, const std::optional<std::string>& country) const;

    friend bool operator==(const BidChangeEntry&, const BidChangeEntry&) = default;

    Json toJson() const;
    // Throws JSONDecodingError when a required key is missing or has the wrong type.
    static BidChangeEntry fromJson(const Json& json);
};

// Case-insensitive (ASCII) equality of country codes; an absent country reads as "".
bool sameCountry(const std::optional<std::string>& a, const std::optional<std::string>& b);

}  // namespace zentor
