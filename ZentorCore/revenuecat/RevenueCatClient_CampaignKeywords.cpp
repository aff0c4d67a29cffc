// Keyword rows of one campaign, split by ad group where the campaign's ad groups share a
// keyword text.
#include "ZentorCore/revenuecat/RevenueCatClient.h"

#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/revenuecat/RevenueCatAttribution.h"
#include "ZentorCore/revenuecat/RevenueCatNameKey.h"
#include "ZentorCore/revenuecat/RevenueCatTarget.h"

#include <algorithm>
#include <set>

namespace zentor {

namespace {

std::string splitKeywordText(const std::string& text) { return revenueCatNameKey(text); }

}  // namespace

std::map<RevenueCatKeywordKey, AttributedMetrics> RevenueCatClient::campaignKeywords(
    const RevenueCatTarget& target, const std::string& campaign, const std::string& start, const std::string& end,
    const std::vector<std::string>& splitAdGroups, std::shared_ptr<HTTPTransport> transport, const std::string& baseURL,
    std::shared_ptr<RevenueCatRateLimiter> limiter, const Sleeper& sleeper, std::stop_token stop) {
    const RevenueCatClient client(target.source(), std::move(transport), baseURL, 3, std::move(limiter), sleeper);
    return client.campaignKeywords(target.project.id, campaign, start, end, splitAdGroups, stop);
}

std::map<RevenueCatKeywordKey, AttributedMetrics> RevenueCatClient::campaignKeywords(
    const std::string& projectId, const std::string& campaign, const std::string& start, const std::string& end,
    const std::vector<std::string>& splitAdGroups, std::stop_token stop) const {
    std::map<RevenueCatKeywordKey, AttributedMetrics> rows;
    const std::vector<RCChartFilter> campaignOnly{{campaignFilter, {campaign}}};
    for (auto& [name, metrics] : segmentMetrics(projectId, start, end, keywordSegment, campaignOnly, stop).byName)
        rows[{campaign, std::nullopt, name}] = std::move(metrics);
    for (const auto& adGroup : splitAdGroups) {
        const std::vector<RCChartFilter> both{{campaignFilter, {campaign}}, {adGroupFilter, {adGroup}}};
        for (auto& [name, metrics] : segmentMetrics(projectId, start, end, keywordSegment, both, stop).byName)
            rows[{campaign, adGroup, name}] = std::move(metrics);
    }
    return rows;
}

std::vector<std::string> RevenueCatClient::adGroupsNeedingSplit(const CampaignNode& campaign) {
    std::map<std::string, std::vector<const std::string*>> adGroupsByText;
    for (const auto& adGroup : campaign.adGroups) {
        std::set<std::string> texts;
        for (const auto& keyword : adGroup.keywords) texts.insert(splitKeywordText(keyword.text));
        for (const auto& text : texts) adGroupsByText[text].push_back(&adGroup.name);
    }
    std::set<std::string> names;  // byte order of UTF-8 is code-point order
    for (const auto& [text, adGroups] : adGroupsByText) {
        if (adGroups.size() < 2) continue;
        for (const auto* name : adGroups) names.insert(*name);
    }
    return {names.begin(), names.end()};
}

}  // namespace zentor
