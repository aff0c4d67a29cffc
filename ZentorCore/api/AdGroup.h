#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/Money.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zentor {

// How an ad group bids; its `bid` is the ad group's default bid.
struct BidStrategy {
    std::optional<std::string> bidStrategyType{};
    std::optional<std::string> bidStrategyGoal{};
    std::optional<Money> bid{};

    friend bool operator==(const BidStrategy&, const BidStrategy&) = default;
    static BidStrategy fromJson(const Json& json);
    Json toJson() const;
};

struct AdGroup {
    std::int64_t id = 0;
    std::string name{};
    std::optional<std::int64_t> campaignId{};
    std::optional<std::string> status{};
    std::optional<BidStrategy> bidStrategy{};
    std::optional<bool> deleted{};

    friend bool operator==(const AdGroup&, const AdGroup&) = default;
    static AdGroup fromJson(const Json& json);
    Json toJson() const;  // "id" and "name" always, the rest when present
};

}  // namespace zentor
