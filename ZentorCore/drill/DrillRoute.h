#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zentor {

// A drill screen below the campaign list: one campaign, or one ad group of a campaign.
struct DrillRoute {
    enum class Kind { campaign, adGroup };

    Kind kind = Kind::campaign;
    std::int64_t campaign = 0;
    std::int64_t adGroup = 0;  // only for Kind::adGroup

    static DrillRoute toCampaign(std::int64_t campaignId) { return {Kind::campaign, campaignId, 0}; }
    static DrillRoute toAdGroup(std::int64_t campaignId, std::int64_t adGroupId) {
        return {Kind::adGroup, campaignId, adGroupId};
    }

    // The screen and row id of the row that opens this route in its parent table:
    // ("campaigns", "c<id>") or ("adgroups-<campaign id>", "a<ad group id>").
    struct OriginRow {
        std::string screen;
        std::string rowId;
        friend bool operator==(const OriginRow&, const OriginRow&) = default;
    };
    OriginRow originRow() const;

    friend bool operator==(const DrillRoute&, const DrillRoute&) = default;
};

}  // namespace zentor

template <>
struct std::hash<zentor::DrillRoute> {
    std::size_t operator()(const zentor::DrillRoute& route) const noexcept {
        std::size_t h = std::hash<std::int64_t>()(route.campaign);
        h = h * 31 + std::hash<std::int64_t>()(route.adGroup);
        return h * 31 + static_cast<std::size_t>(route.kind);
    }
};
