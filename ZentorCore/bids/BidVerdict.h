#pragma once

#include "ZentorCore/api/Money.h"
#include "ZentorCore/bids/BidHistory.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zentor {

// What re-reading one changed keyword from Apple showed.
struct BidVerdict {
    std::int64_t keywordId = 0;
    Money requested;              // the bid that was sent
    std::optional<Money> actual;  // the keyword's own bid now; absent when it has none or was not read
    bool readFailed = false;      // the keyword was not among those read back
    std::optional<std::string> appleMessage;

    // Read back with its own bid equal to the requested one, both rounded to cents; the
    // currencies are not compared.
    bool matches() const;
    // The line shown for the keyword, e.g. "Changed to $1.20" or "Apple still shows $1.00: …".
    std::string text() const;
    // How the bid history keeps this outcome: verified, different (another bid or none of its
    // own), or unknown (not read back).
    EntryVerification verification() const;

    friend bool operator==(const BidVerdict&, const BidVerdict&) = default;
};

}  // namespace zentor
