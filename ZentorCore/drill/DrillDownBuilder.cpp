/*
 * Joins campaigns, ad groups, keywords and their report rows into a sorted tree. Rows are first
 * summed per id, then children are grouped by parent id, and nodes are built from the keywords
 * upwards because a campaign without a row of its own takes its numbers from its ad groups. Each
 * level is sorted once its metrics are in place, since spend is the first sort key. hidingPaused()
 * later filters a finished tree by the paused flags set here.
 */
#include "ZentorCore/drill/DrillDownBuilder.h"

#include "ZentorCore/platform/NameCollation.h"
#include "ZentorCore/platform/Unicode.h"

#include <algorithm>
#include <unordered_map>

namespace zentor::DrillDownBuilder {

namespace {

using MetricsById = std::unordered_map<std::int64_t, DrillMetrics>;

// Adds one report row to the running total of its id, so several rows for one id accumulate: 3
// taps and then 4 read as 7. Missing counts add nothing.
void addRow(MetricsById& totals, std::int64_t key, const std::optional<ReportMetrics>& row) {
    // The entry exists from the first row on, so an id whose rows carry no numbers reads zero.
    auto [entry, inserted] = totals.try_emplace(key, DrillMetrics::zero());
    if (!row) return;
    DrillMetrics& metrics = entry->second;
    if (row->localSpend) {
        metrics.spend += row->localSpend->value();
        // The first non-empty currency names the sum; later rows do not replace it.
        if (!metrics.currency && !row->localSpend->currency.empty()) metrics.currency = row->localSpend->currency;
    }
    metrics.impressions += row->impressions.value_or(0);
    metrics.taps += row->taps.value_or(0);
    metrics.installs += row->tapInstalls.value_or(0);
    metrics.totalInstalls += row->totalInstalls.value_or(0);
}

// Serves campaign and ad group rows alike. The flag picks which parent field stands in when the
// metadata has no id of its own; rows that still have no key are dropped.
MetricsById entityTotals(const std::vector<EntityReportRow>& rows, bool keyedByCampaign) {
    MetricsById totals;
    for (const auto& row : rows) {
        if (!row.metadata) continue;
        auto key = row.metadata->id;
        if (!key) key = keyedByCampaign ? row.metadata->campaignId : row.metadata->adGroupId;
        if (!key) continue;
        addRow(totals, *key, row.totalMetrics);
    }
    return totals;
}

MetricsById keywordTotals(const std::vector<KeywordReportRow>& rows) {
    MetricsById totals;
    for (const auto& row : rows) {
        if (!row.metadata || !row.metadata->id) continue;
        addRow(totals, *row.metadata->id, row.totalMetrics);
    }
    return totals;
}

// The map has no fixed order, so with several currencies present it is unspecified which one is
// returned.
std::optional<std::string> firstCurrency(const MetricsById& totals) {
    for (const auto& [id, metrics] : totals) {
        if (metrics.currency) return metrics.currency;
    }
    return std::nullopt;
}

// An entity without rows gets zero metrics, still labelled with the fallback currency so its
// amounts can be shown like its neighbours'.
DrillMetrics metricsOf(const MetricsById& totals, std::int64_t id, const std::optional<std::string>& fallback) {
    auto found = totals.find(id);
    DrillMetrics metrics = found != totals.end() ? found->second : DrillMetrics::zero();
    if (!metrics.currency) metrics.currency = fallback;
    return metrics;
}

bool isPausedStatus(const std::string& status) { return unicodeUppercased(status) == "PAUSED"; }

// Higher spend first, then the name in the locale's order; stable for nodes equal on both.
template <typename Node, typename NameOf>
void sortBySpendThenName(std::vector<Node>& nodes, NameOf nameOf) {
    // Each collation key is computed once per node instead of at every comparison, and the index
    // leads back to the node.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) keys.emplace_back(nameCollationKey(nameOf(nodes[i])), i);
    // With spends of 5, 5 and 9, the 9 comes first and the two equal nodes are ordered by name.
    // The comparison reads the nodes through their indexes, so they must stay in place until the
    // sort ends.
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        const Decimal& spendA = nodes[a.second].metrics.spend;
        const Decimal& spendB = nodes[b.second].metrics.spend;
        if (spendA != spendB) return spendA > spendB;
        return a.first < b.first;
    });
    std::vector<Node> sorted;
    sorted.reserve(nodes.size());
    // Each index occurs exactly once, so no node is moved from twice.
    for (const auto& key : keys) sorted.push_back(std::move(nodes[key.second]));
    nodes = std::move(sorted);
}

}  // namespace

std::vector<CampaignNode> build(const std::vector<Campaign>& campaigns, const std::vector<AdGroup>& adGroups,
                                const std::vector<Keyword>& keywords, const std::vector<EntityReportRow>& campaignRows,
                                const std::vector<EntityReportRow>& adGroupRows,
                                const std::vector<KeywordReportRow>& keywordRows,
                                const std::optional<std::set<std::int64_t>>& loadedCampaignIds) {
    MetricsById campaignTotals = entityTotals(campaignRows, true);
    MetricsById adGroupTotals = entityTotals(adGroupRows, false);
    MetricsById keywordTotalsById = keywordTotals(keywordRows);

    // Campaign rows are asked first, then ad group rows, then keyword rows. The result fills in
    // wherever a node's own rows name no currency.
    std::optional<std::string> fallback = firstCurrency(campaignTotals);
    if (!fallback) fallback = firstCurrency(adGroupTotals);
    if (!fallback) fallback = firstCurrency(keywordTotalsById);

    // Holds pointers into the caller's list, which stay valid because the maps do not outlive this
    // call.
    std::unordered_map<std::int64_t, std::vector<const Keyword*>> keywordsByAdGroup;
    for (const auto& keyword : keywords) {
        if (keyword.deleted.value_or(false)) continue;
        // Keywords without an ad group id gather under -1, so they do not land in another ad
        // group's list.
        keywordsByAdGroup[keyword.adGroupId.value_or(-1)].push_back(&keyword);
    }
    std::unordered_map<std::int64_t, std::vector<const AdGroup*>> adGroupsByCampaign;
    std::unordered_map<std::int64_t, Money> adGroupBids;
    for (const auto& adGroup : adGroups) {
        if (adGroup.deleted.value_or(false)) continue;
        adGroupsByCampaign[adGroup.campaignId.value_or(-1)].push_back(&adGroup);
        // Only ad groups that are not deleted offer a bid. This map must be complete before
        // keywordNode runs, because keywords look up their inherited bid in it.
        if (adGroup.bidStrategy && adGroup.bidStrategy->bid)
            adGroupBids.try_emplace(adGroup.id, *adGroup.bidStrategy->bid);
    }

    auto keywordNode = [&](const Keyword& keyword) {
        KeywordNode node;
        node.id = keyword.id;
        node.text = keyword.text;
        node.matchType = keyword.matchType;
        node.status = keyword.status.value_or("ENABLED");
        node.isPaused = isPausedStatus(node.status);
        // The keyword's own bid wins. Otherwise the ad group's bid is used and marked as
        // inherited; with neither, the bid stays unset.
        if (keyword.bid) {
            node.bid = keyword.bid;
        } else if (keyword.adGroupId) {
            if (auto found = adGroupBids.find(*keyword.adGroupId); found != adGroupBids.end()) {
                node.bid = found->second;
                node.bidInherited = true;
            }
        }
        node.metrics = metricsOf(keywordTotalsById, keyword.id, fallback);
        node.createdAt = keyword.creationTime;
        node.modifiedAt = keyword.modificationTime;
        return node;
    };

    auto adGroupNode = [&](const AdGroup& adGroup) {
        AdGroupNode node;
        node.id = adGroup.id;
        node.name = adGroup.name;
        node.status = adGroup.status.value_or("ENABLED");
        node.isPaused = isPausedStatus(node.status);
        node.metrics = metricsOf(adGroupTotals, adGroup.id, fallback);
        if (auto found = keywordsByAdGroup.find(adGroup.id); found != keywordsByAdGroup.end()) {
            node.keywords.reserve(found->second.size());
            for (const Keyword* keyword : found->second) node.keywords.push_back(keywordNode(*keyword));
        }
        // Must follow the loop above, because the order depends on metrics that keywordNode fills
        // in.
        sortBySpendThenName(node.keywords, [](const KeywordNode& k) -> const std::string& { return k.text; });
        return node;
    };

    std::vector<CampaignNode> nodes;
    nodes.reserve(campaigns.size());
    for (const auto& campaign : campaigns) {
        if (campaign.deleted.value_or(false)) continue;
        CampaignNode node;
        node.id = campaign.id;
        node.name = campaign.name;
        // The display status is taken as it is. Without one, a missing status or "ENABLED" becomes
        // "RUNNING", and another value such as "PAUSED" is kept.
        if (campaign.displayStatus) {
            node.status = *campaign.displayStatus;
        } else {
            node.status = !campaign.status || *campaign.status == "ENABLED" ? "RUNNING" : *campaign.status;
        }

        // When false, the ad group list stays empty because it was not loaded, which this flag
        // lets readers tell apart from a campaign that has none.
        node.childrenLoaded = !loadedCampaignIds || loadedCampaignIds->contains(campaign.id);
        if (node.childrenLoaded) {
            if (auto found = adGroupsByCampaign.find(campaign.id); found != adGroupsByCampaign.end()) {
                node.adGroups.reserve(found->second.size());
                for (const AdGroup* adGroup : found->second) node.adGroups.push_back(adGroupNode(*adGroup));
            }
            sortBySpendThenName(node.adGroups, [](const AdGroupNode& g) -> const std::string& { return g.name; });
        }

        // A campaign's own total wins even when it is zero. The sum over ad groups is used only
        // when no report row carried the campaign's id, and it covers just the ad groups attached
        // above.
        if (auto found = campaignTotals.find(campaign.id); found != campaignTotals.end()) {
            node.metrics = found->second;
        } else {
            std::vector<DrillMetrics> children;
            children.reserve(node.adGroups.size());
            for (const auto& adGroup : node.adGroups) children.push_back(adGroup.metrics);
            node.metrics = DrillMetrics::sum(children);
        }
        if (!node.metrics.currency) node.metrics.currency = fallback;

        std::string display = unicodeUppercased(campaign.displayStatus.value_or(""));
        // Either source can pause a campaign: a display status of "RUNNING" with a status of
        // "PAUSED" still counts as paused, although the node shows "RUNNING".
        node.isPaused = display == "PAUSED" || display == "ON_HOLD" ||
                        (campaign.status && unicodeUppercased(*campaign.status) == "PAUSED");
        node.dailyBudget = campaign.dailyBudget;
        node.countries = campaign.targetCountries;
        nodes.push_back(std::move(node));
    }
    return sortedBySpend(std::move(nodes));
}

// Takes the list by value, so a caller that moves its tree in avoids copying it. The ad groups
// inside keep their order.
std::vector<CampaignNode> sortedBySpend(std::vector<CampaignNode> campaigns) {
    sortBySpendThenName(campaigns, [](const CampaignNode& c) -> const std::string& { return c.name; });
    return campaigns;
}

std::vector<CampaignNode> hidingPaused(const std::vector<CampaignNode>& campaigns) {
    std::vector<CampaignNode> shown;
    for (const auto& campaign : campaigns) {
        if (campaign.isPaused) continue;
        // The input stays untouched because nodes are removed from a copy. Removal keeps the
        // remaining order, so no new sort is needed.
        CampaignNode copy = campaign;
        // Paused ad groups go first, taking their keywords along, so the loop below visits only
        // the ad groups that remain.
        std::erase_if(copy.adGroups, [](const AdGroupNode& g) { return g.isPaused; });
        for (auto& adGroup : copy.adGroups) {
            std::erase_if(adGroup.keywords, [](const KeywordNode& k) { return k.isPaused; });
        }
        shown.push_back(std::move(copy));
    }
    return shown;
}

}  // namespace zentor::DrillDownBuilder
