// Joins RevenueCat's numbers, reported by name, into the campaign tree, keyed by Apple Ads
// ids. Names compare trimmed and lower-cased; a name reported without its campaign or ad
// group is used only where it is unique among the loaded nodes.
#include "ZentorCore/revenuecat/RevenueCatAttribution.h"

#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/revenuecat/RevenueCatNameKey.h"

#include <cstdint>
#include <unordered_map>

namespace zentor {

namespace {

std::string joinName(const std::string& text) { return revenueCatNameKey(text); }

std::optional<std::string> joinName(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return joinName(*text);
}

// One text key per optional-aware tuple: each part is marked present or absent, then its
// text, separated by U+0000 (which never occurs in a name).
void appendPart(std::string& key, const std::optional<std::string>& part) {
    key += part ? '1' : '0';
    if (part) key += *part;
    key += '\0';
}

std::string adGroupKey(const std::optional<std::string>& campaign, const std::string& adGroup) {
    std::string key;
    appendPart(key, campaign);
    key += adGroup;
    return key;
}

std::string keywordKey(const std::optional<std::string>& campaign, const std::optional<std::string>& adGroup,
                       const std::string& keyword) {
    std::string key;
    appendPart(key, campaign);
    appendPart(key, adGroup);
    key += keyword;
    return key;
}

std::optional<std::int64_t> sumCounts(const std::optional<std::int64_t>& a, const std::optional<std::int64_t>& b) {
    if (!a && !b) return std::nullopt;
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.value_or(0), b.value_or(0), &sum))
        return a.value_or(0) > 0 ? INT64_MAX : INT64_MIN;  // saturate rather than wrap
    return sum;
}

std::optional<Decimal> sumAmounts(const std::optional<Decimal>& a, const std::optional<Decimal>& b) {
    if (!a && !b) return std::nullopt;
    return a.value_or(Decimal()) + b.value_or(Decimal());
}

// Adds `second` into `into`, absent values counting as zero and staying absent only when
// absent in both; the first currency is kept.
void mergeInto(std::optional<AttributedMetrics>& into, const AttributedMetrics& second) {
    if (!into) {
        into = second;
        return;
    }
    into->trials = sumCounts(into->trials, second.trials);
    into->purchases = sumCounts(into->purchases, second.purchases);
    into->revenue = sumAmounts(into->revenue, second.revenue);
    into->proceeds = sumAmounts(into->proceeds, second.proceeds);
    if (!into->currency) into->currency = second.currency;
}

}  // namespace

std::vector<CampaignNode> RevenueCatAttribution::apply(const std::vector<CampaignNode>& campaigns) const {
    using Folded = std::unordered_map<std::string, std::optional<AttributedMetrics>>;
    Folded byCampaignName, byAdGroupName, byKeywordName;
    for (const auto& [name, metrics] : byCampaign) mergeInto(byCampaignName[joinName(name)], metrics);
    for (const auto& [key, metrics] : byAdGroup)
        mergeInto(byAdGroupName[adGroupKey(joinName(key.campaign), joinName(key.adGroup))], metrics);
    for (const auto& [key, metrics] : byKeyword)
        mergeInto(byKeywordName[keywordKey(joinName(key.campaign), joinName(key.adGroup), joinName(key.keyword))],
                  metrics);

    std::unordered_map<std::string, int> adGroupCount, keywordCount, campaignKeywordCount;
    for (const auto& campaign : campaigns) {
        const std::string cn = joinName(campaign.name);
        for (const auto& adGroup : campaign.adGroups) {
            ++adGroupCount[joinName(adGroup.name)];
            for (const auto& keyword : adGroup.keywords) {
                const std::string kn = joinName(keyword.text);
                ++keywordCount[kn];
                ++campaignKeywordCount[cn + '\0' + kn];
            }
        }
    }

    auto found = [](const Folded& map, const std::string& key) -> std::optional<AttributedMetrics> {
        auto it = map.find(key);
        return it == map.end() ? std::nullopt : it->second;
    };

    std::vector<CampaignNode> joined = campaigns;
    for (auto& campaign : joined) {
        const std::string cn = joinName(campaign.name);
        campaign.attributed = found(byCampaignName, cn);
        for (auto& adGroup : campaign.adGroups) {
            const std::string gn = joinName(adGroup.name);
            adGroup.attributed = found(byAdGroupName, adGroupKey(cn, gn));
            adGroup.revenueNameShared = false;
            if (!adGroup.attributed) {
                const std::optional<AttributedMetrics> byNameAlone = found(byAdGroupName, adGroupKey(std::nullopt, gn));
                if (adGroupCount[gn] == 1)
                    adGroup.attributed = byNameAlone;
                else
                    adGroup.revenueNameShared = byNameAlone.has_value();
            }
            for (auto& keyword : adGroup.keywords) {
                const std::string kn = joinName(keyword.text);
                keyword.attributed = found(byKeywordName, keywordKey(cn, gn, kn));
                if (!keyword.attributed && campaignKeywordCount[cn + '\0' + kn] == 1)
                    keyword.attributed = found(byKeywordName, keywordKey(cn, std::nullopt, kn));
                if (!keyword.attributed && keywordCount[kn] == 1)
                    keyword.attributed = found(byKeywordName, keywordKey(std::nullopt, std::nullopt, kn));
            }
        }
    }
    return joined;
}

}  // namespace zentor
