#include "ZentorCore/drill/DrillSearch.h"

#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/rank/SearchQuery.h"

namespace zentor {

namespace {

std::string countText(std::int64_t count, const char* what) {
    return formatInt(count) + " " + what + " " + std::string(nounFor(count, "match", "matches"));
}

// Matching one node against a query, with the aliases the screen shows.
class NodeMatcher {
public:
    NodeMatcher(const SearchQuery& query, const std::optional<DrillAliases>& aliases)
        : query_(query), aliases_(aliases) {}

    bool campaign(const CampaignNode& node) const { return query_.matches(node.name, alias(node), "", "", "", ""); }
    bool adGroup(const AdGroupNode& node) const { return query_.matches(node.name, alias(node), "", "", "", ""); }
    bool keywordAlone(const KeywordNode& node) const { return query_.matches(node.text, alias(node), "", "", "", ""); }
    // A keyword with the names above it: every term has to occur in one of the texts. The
    // campaign's and the ad group's folded texts are made once per node by the callers, as
    // every keyword below them searches the same ones.
    std::string foldedContext(const CampaignNode& node) const {
        return SearchQuery::foldedSearchText(node.name, alias(node), "", "", "", "");
    }
    std::string foldedContext(const AdGroupNode& node) const {
        return SearchQuery::foldedSearchText(node.name, alias(node), "", "", "", "");
    }
    bool keywordInContext(const KeywordNode& keyword, std::string_view foldedAdGroup,
                          std::string_view foldedCampaign) const {
        const std::string own = SearchQuery::foldedSearchText(keyword.text, alias(keyword), "", "", "", "");
        for (const std::string& term : query_.terms()) {
            const bool found = own.find(term) != std::string::npos ||
                               foldedAdGroup.find(term) != std::string_view::npos ||
                               foldedCampaign.find(term) != std::string_view::npos;
            if (!found) return false;
        }
        return true;
    }

private:
    std::string alias(const CampaignNode& node) const {
        return aliases_ && aliases_->campaign ? aliases_->campaign(node) : std::string();
    }
    std::string alias(const AdGroupNode& node) const {
        return aliases_ && aliases_->adGroup ? aliases_->adGroup(node) : std::string();
    }
    std::string alias(const KeywordNode& node) const {
        return aliases_ && aliases_->keyword ? aliases_->keyword(node) : std::string();
    }

    const SearchQuery& query_;
    const std::optional<DrillAliases>& aliases_;
};

}  // namespace

std::optional<std::string> CampaignSearchResult::note() const {
    return DrillSearch::campaignMatchNote(adGroupMatches, keywordMatches);
}

std::optional<std::string> AdGroupSearchResult::note() const {
    if (keywordMatches < 1) return std::nullopt;
    return countText(keywordMatches, "keyword");
}

namespace DrillSearch {

std::optional<std::string> campaignMatchNote(std::int64_t adGroupMatches, std::int64_t keywordMatches) {
    std::string text;
    if (adGroupMatches >= 1) text = countText(adGroupMatches, "ad group");
    if (keywordMatches >= 1) {
        if (!text.empty()) text += ", ";
        text += countText(keywordMatches, "keyword");
    }
    if (text.empty()) return std::nullopt;
    return text;
}

std::vector<CampaignSearchResult> campaigns(const std::vector<CampaignNode>& campaigns, std::string_view query,
                                            const std::optional<DrillAliases>& aliases) {
    std::vector<const CampaignNode*> searched;
    searched.reserve(campaigns.size());
    for (const CampaignNode& campaign : campaigns) searched.push_back(&campaign);
    std::vector<CampaignSearchResult> results;
    for (const CampaignHitRef& hit : campaignRefs(searched, query, aliases))
        results.push_back({*hit.campaign, hit.nameMatches, hit.adGroupMatches, hit.keywordMatches});
    return results;
}

std::vector<CampaignHitRef> campaignRefs(const std::vector<const CampaignNode*>& campaigns, std::string_view query,
                                         const std::optional<DrillAliases>& aliases) {
    SearchQuery search(query);
    std::vector<CampaignHitRef> results;
    if (search.terms().empty()) {
        for (const CampaignNode* campaign : campaigns) results.push_back({campaign, true, 0, 0});
        return results;
    }
    NodeMatcher match(search, aliases);
    for (const CampaignNode* found : campaigns) {
        const CampaignNode& campaign = *found;
        bool nameMatches = match.campaign(campaign);
        std::int64_t adGroupCount = 0;
        std::int64_t keywordCount = 0;
        if (campaign.childrenLoaded) {
            for (const auto& adGroup : campaign.adGroups) {
                if (match.adGroup(adGroup)) ++adGroupCount;
                for (const auto& keyword : adGroup.keywords) {
                    if (match.keywordAlone(keyword)) ++keywordCount;
                }
            }
        }
        if (nameMatches) {
            results.push_back({found, true, adGroupCount, keywordCount});
            continue;
        }
        if (adGroupCount == 0 && keywordCount == 0 && campaign.childrenLoaded) {
            // Terms split between the names above a keyword and its own text.
            const std::string campaignText = match.foldedContext(campaign);
            for (const auto& adGroup : campaign.adGroups) {
                const std::string adGroupText = match.foldedContext(adGroup);
                for (const auto& keyword : adGroup.keywords) {
                    if (match.keywordInContext(keyword, adGroupText, campaignText)) ++keywordCount;
                }
            }
        }
        if (adGroupCount + keywordCount > 0) results.push_back({found, false, adGroupCount, keywordCount});
    }
    return results;
}

std::vector<AdGroupSearchResult> adGroups(const CampaignNode& campaign, std::string_view query,
                                          const std::optional<DrillAliases>& aliases, StatusFilter status) {
    SearchQuery search(query);
    NodeMatcher match(search, aliases);
    std::vector<AdGroupSearchResult> results;
    for (const auto& adGroup : campaign.adGroups) {
        if (!matches(status, adGroup.state())) continue;
        if (search.terms().empty()) {
            results.push_back({adGroup, true, 0});
            continue;
        }
        bool nameMatches = match.adGroup(adGroup);
        std::int64_t keywordCount = 0;
        for (const auto& keyword : adGroup.keywords) {
            if (matches(status, keyword.state()) && match.keywordAlone(keyword)) ++keywordCount;
        }
        if (nameMatches || keywordCount > 0) results.push_back({adGroup, nameMatches, keywordCount});
    }
    return results;
}

std::vector<KeywordHitRef> keywordRefs(const CampaignNode& campaign, std::optional<std::int64_t> adGroupId,
                                       std::string_view query, const std::optional<DrillAliases>& aliases,
                                       StatusFilter status) {
    SearchQuery search(query);
    NodeMatcher match(search, aliases);
    const bool everything = search.terms().empty();
    const std::string campaignText = everything || adGroupId ? std::string() : match.foldedContext(campaign);
    std::vector<KeywordHitRef> hits;
    for (const auto& adGroup : campaign.adGroups) {
        if (adGroupId && adGroup.id != *adGroupId) continue;
        if (!matches(status, adGroup.state())) continue;
        const std::string adGroupText = everything || adGroupId ? std::string() : match.foldedContext(adGroup);
        for (const auto& keyword : adGroup.keywords) {
            if (!matches(status, keyword.state())) continue;
            const bool found = everything || (adGroupId ? match.keywordAlone(keyword)
                                                        : match.keywordInContext(keyword, adGroupText, campaignText));
            if (found) hits.push_back({&adGroup, &keyword});
        }
    }
    return hits;
}

std::vector<KeywordSearchHit> keywords(const CampaignNode& campaign, std::optional<std::int64_t> adGroupId,
                                       std::string_view query, const std::optional<DrillAliases>& aliases) {
    std::vector<KeywordSearchHit> hits;
    for (const KeywordHitRef& hit : keywordRefs(campaign, adGroupId, query, aliases))
        hits.push_back({*hit.adGroup, *hit.keyword});
    return hits;
}

}  // namespace DrillSearch

}  // namespace zentor
