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

class UserDefaults;

// The old change log of one app, at most one entry per keyword. The app only reads it from
// the user defaults, once, and folds it into the bid history.
struct BidChangeLog {
    static constexpr int keepDays = 14;

    std::vector<BidChangeEntry> entries;

    // A change made after the report's last day.
    static bool isPending(const BidChangeEntry& entry, const std::string& reportEnd);

    // Keeps the latest accepted change of each keyword.
    void record(const std::vector<BidChangeResult>& results, const std::string& day, bool isTest);
    // The first matching entry that is pending.
    std::optional<BidChangeEntry> pending(std::int64_t keywordId, const std::optional<std::string>& country,
                                          const std::string& reportEnd) const;
    // Drops entries more than 14 days old that are no longer pending.
    void prune(const std::string& reportEnd, const std::string& today);
    void removeTestEntries();
    BidChangeLog persisted() const;

    // The log stored under "bidChanges.v1.<appId>", as an object or as text holding its JSON;
    // nothing when absent or when it does not decode.
    static std::optional<BidChangeLog> stored(const UserDefaults& defaults, const std::string& appId);

    friend bool operator==(const BidChangeLog&, const BidChangeLog&) = default;

    Json toJson() const;
    static BidChangeLog fromJson(const Json& json);
};

// Case-insensitive (ASCII) equality of country codes; an absent country reads as "".
bool sameCountry(const std::optional<std::string>& a, const std::optional<std::string>& b);

}  // namespace zentor
