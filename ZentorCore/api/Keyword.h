#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/Money.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zentor {

// A targeting keyword of an ad group. Without its own `bid` the ad group's default bid
// applies; the code that shows or changes bids makes that choice.
struct Keyword {
    std::int64_t id = 0;
    std::optional<std::int64_t> campaignId{};
    std::optional<std::int64_t> adGroupId{};
    std::string text{};
    std::string matchType{};
    std::optional<Money> bid{};
    std::optional<std::string> status{};
    std::optional<bool> deleted{};
    std::optional<std::string> creationTime{};      // Apple's time stamp, kept as text
    std::optional<std::string> modificationTime{};  // Apple's time stamp, kept as text

    friend bool operator==(const Keyword&, const Keyword&) = default;
    static Keyword fromJson(const Json& json);
    Json toJson() const;  // "id", "text" and "matchType" always, the rest when present
};

}  // namespace zentor
