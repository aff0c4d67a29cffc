#pragma once

#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/revenuecat/RevenueCatClient.h"

#include <compare>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The key of an ad-group row: scoped to a campaign or not.
struct RevenueCatAdGroupKey {
    std::optional<std::string> campaign;
    std::string adGroup;
    friend auto operator<=>(const RevenueCatAdGroupKey&, const RevenueCatAdGroupKey&) = default;
};

// The key of a keyword row: scoped to a campaign (and an ad group) or not.
struct RevenueCatKeywordKey {
    std::optional<std::string> campaign;
    std::optional<std::string> adGroup;
    std::string keyword;
    friend auto operator<=>(const RevenueCatKeywordKey&, const RevenueCatKeywordKey&) = default;
};

// What RevenueCat attributes to Apple Ads campaigns, ad groups and keywords over one range.
// Names are kept exactly as RevenueCat returned them; the join compares them trimmed and
// lower-cased.
struct RevenueCatAttribution {
    std::map<std::string, AttributedMetrics> byCampaign;
    std::map<RevenueCatAdGroupKey, AttributedMetrics> byAdGroup;
    std::map<RevenueCatKeywordKey, AttributedMetrics> byKeyword;
    std::optional<AttributedMetrics> unattributed;  // the campaign level's unspecified rows
    std::vector<std::string> notes;

    // Any named row, or an unattributed total that is not all zeros.
    bool hasAppleAdsData() const;

    // The campaigns with `attributed` of every campaign, ad group and keyword replaced by the
    // numbers reported under its name (RevenueCatAttribution_Join.cpp). An ad group left
    // without numbers because its name, reported alone, is shared by other ad groups is marked
    // `revenueNameShared`.
    std::vector<CampaignNode> apply(const std::vector<CampaignNode>& campaigns) const;

    friend bool operator==(const RevenueCatAttribution&, const RevenueCatAttribution&) = default;
};

// One segment level's numbers.
struct RevenueCatClient::SegmentMetrics {
    std::map<std::string, AttributedMetrics> byName;
    std::optional<AttributedMetrics> unattributed;
    std::optional<std::string> currency;
};

}  // namespace zentor
