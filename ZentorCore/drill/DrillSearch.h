#pragma once

#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/DrillTree.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The names a screen shows in place of the real ones (when names are masked), so a search
// finds a row by either. Each function may be called from any thread.
struct DrillAliases {
    std::function<std::string(const CampaignNode&)> campaign;
    std::function<std::string(const AdGroupNode&)> adGroup;
    std::function<std::string(const KeywordNode&)> keyword;
};

struct CampaignSearchResult {
    CampaignNode campaign;
    bool nameMatches = false;
    std::int64_t adGroupMatches = 0;
    std::int64_t keywordMatches = 0;

    std::int64_t id() const { return campaign.id; }
    std::int64_t childMatches() const { return adGroupMatches + keywordMatches; }
    // "1 ad group match, 2 keyword matches"; nothing when both counts are 0.
    std::optional<std::string> note() const;

    friend bool operator==(const CampaignSearchResult&, const CampaignSearchResult&) = default;
};

struct AdGroupSearchResult {
    AdGroupNode adGroup;
    bool nameMatches = false;
    std::int64_t keywordMatches = 0;

    std::int64_t id() const { return adGroup.id; }
    std::optional<std::string> note() const;  // "3 keyword matches"

    friend bool operator==(const AdGroupSearchResult&, const AdGroupSearchResult&) = default;
};

struct KeywordSearchHit {
    AdGroupNode adGroup;
    KeywordNode keyword;

    friend bool operator==(const KeywordSearchHit&, const KeywordSearchHit&) = default;
};

// A found campaign, pointing into the campaigns that were searched: what a list of campaign
// rows needs, without a copy of every ad group and keyword below them.
struct CampaignHitRef {
    const CampaignNode* campaign = nullptr;
    bool nameMatches = false;
    std::int64_t adGroupMatches = 0;
    std::int64_t keywordMatches = 0;
};

// A found keyword and its ad group, pointing into the campaign that was searched.
struct KeywordHitRef {
    const AdGroupNode* adGroup = nullptr;
    const KeywordNode* keyword = nullptr;
};

// Search over the loaded tree with the application's one search rule (SearchQuery). A
// keyword "in context" is also found through its ad group's and campaign's names.
namespace DrillSearch {

std::vector<CampaignSearchResult> campaigns(const std::vector<CampaignNode>& campaigns, std::string_view query,
                                            const std::optional<DrillAliases>& aliases = std::nullopt);
// The same, pointing into the campaigns given.
std::vector<CampaignHitRef> campaignRefs(const std::vector<const CampaignNode*>& campaigns, std::string_view query,
                                         const std::optional<DrillAliases>& aliases = std::nullopt);
// "1 ad group match, 2 keyword matches"; nothing when both counts are 0.
std::optional<std::string> campaignMatchNote(std::int64_t adGroupMatches, std::int64_t keywordMatches);

// `status` leaves out the ad groups and keywords whose state it does not match, as if the
// campaign had been filtered first.
std::vector<AdGroupSearchResult> adGroups(const CampaignNode& campaign, std::string_view query,
                                          const std::optional<DrillAliases>& aliases = std::nullopt,
                                          StatusFilter status = StatusFilter::all);

// Without an ad-group id, the campaign's keyword screen: keywords found in context. With
// one, that ad group's screen: keywords found by their own text alone.
std::vector<KeywordSearchHit> keywords(const CampaignNode& campaign, std::optional<std::int64_t> adGroupId,
                                       std::string_view query,
                                       const std::optional<DrillAliases>& aliases = std::nullopt);
// The same hits without copies, valid while `campaign` lives: a large campaign's keyword
// table would otherwise copy an ad group per keyword. `status` leaves out the ad groups and
// keywords whose state it does not match, as if the campaign had been filtered first.
std::vector<KeywordHitRef> keywordRefs(const CampaignNode& campaign, std::optional<std::int64_t> adGroupId,
                                       std::string_view query,
                                       const std::optional<DrillAliases>& aliases = std::nullopt,
                                       StatusFilter status = StatusFilter::all);

}  // namespace DrillSearch

}  // namespace zentor
