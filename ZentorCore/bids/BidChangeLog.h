#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/bids/BidChangeEntry.h"
#include "ZentorCore/bids/BidChangeResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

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

}  // namespace zentor
