#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/Money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// A campaign as the Apple Ads API returns it. Statuses and other enumerated facts stay the
// texts Apple writes; only the target countries are upper-cased. Older and newer answers put
// the countries and the daily budget under different keys; reading accepts both.
struct Campaign {
    std::int64_t id = 0;
    std::string name{};
    std::optional<std::string> promotedObjectType{};
    std::optional<std::string> promotedObjectId{};  // the promoted app's App Store id
    std::optional<std::string> status{};
    std::optional<std::string> displayStatus{};
    std::optional<bool> deleted{};
    std::optional<std::vector<std::string>> targetCountries{};
    std::optional<Money> dailyBudget{};
    std::optional<Money> lifetimeBudget{};
    std::optional<std::vector<std::string>> supplySources{};
    std::optional<std::string> adChannelType{};

    // "targeting" as Apple nests it; only the included countries matter here.
    struct Targeting {
        struct Region {
            std::optional<std::vector<std::string>> include{};
            // Fails when "include" is present but not a list of texts.
            static Region fromJson(const Json& json);
        };
        std::optional<Region> countryOrRegion{};
        // Fails when "countryOrRegion" is present but unreadable.
        static Targeting fromJson(const Json& json);
    };

    // A budget that is either a money object or an object wrapping one under "value".
    struct LooseMoney {
        std::optional<Money> money{};
        static LooseMoney fromJson(const Json& json);
    };

    friend bool operator==(const Campaign&, const Campaign&) = default;

    // Only the id can fail a campaign (besides a value that is not an object).
    static Campaign fromJson(const Json& json);
};

}  // namespace zentor
