/*
 * Prepares keyword statuses once so that repeated filtering, counting and sorting stay cheap. The
 * constructor computes folded search texts, uppercased countries and one column of sort values per
 * key, all indexed by a status's position in statuses_. The other methods work on those positions:
 * rows() filters them, sorts them and only then builds rows with their trends. Filtering must give
 * the same answers as KeywordFilter, which applies the same rules without preparation.
 */
#include "ZentorCore/rank/KeywordRows.h"

#include "ZentorCore/platform/Decimal.h"
#include "ZentorCore/platform/NameCollation.h"
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/text/NameMasker.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace zentor {

std::string title(KeywordSortKey key) {
    switch (key) {
        case KeywordSortKey::keyword: return "Keyword";
        case KeywordSortKey::rank: return "Rank";
        case KeywordSortKey::share: return "Share";
        case KeywordSortKey::popularity: return "Popularity";
        case KeywordSortKey::impressions: return "Impressions";
        case KeywordSortKey::taps: return "Taps";
        case KeywordSortKey::installs: return "Installs";
        case KeywordSortKey::spend: return "Spend";
        case KeywordSortKey::bid: return "Bid";
        case KeywordSortKey::suggested: return "Suggested";
        case KeywordSortKey::verdict: return "Verdict";
        case KeywordSortKey::campaign: return "Campaign";
        case KeywordSortKey::adGroup: return "Ad group";
    }
    return {};
}

KeywordSortOrder defaultKeywordSortOrder() { return {{KeywordSortKey::verdict, false}, {KeywordSortKey::rank, true}}; }

namespace KeywordRowKeys {

// A missing rank becomes the largest integer, so it sorts behind the real ranks in ascending
// order.
std::int64_t rankOrder(const KeywordRankStatus& status) {
    return status.rank.value_or(std::numeric_limits<std::int64_t>::max());
}

// -1 puts a missing share below a real share of 0.
double shareValue(const KeywordRankStatus& status) { return status.highShare.value_or(-1.0); }

// A missing popularity ties with a popularity of 0, unlike a missing share or bid, which gets a
// value of its own.
std::int64_t popularityValue(const KeywordRankStatus& status) { return status.popularity.value_or(0); }

double spendValue(const KeywordRankStatus& status) { return status.spend.toDouble(); }

// Three cases stay apart: no bid is -1, an amount that cannot be parsed is 0, and any other is its
// number.
double bidValue(const KeywordRankStatus& status) {
    if (!status.currentBid) return -1.0;
    std::optional<Decimal> amount = Decimal::parse(status.currentBid->amount);
    return amount ? amount->toDouble() : 0.0;
}

double suggestedValue(const KeywordRankStatus& status) {
    return status.suggestedBid ? status.suggestedBid->toDouble() : -1.0;
}

// The place in allVerdictKinds(), so the order of that list decides how verdicts sort. A kind not
// in the list would come last.
std::int64_t verdictOrder(const KeywordRankStatus& status) {
    const auto& kinds = allVerdictKinds();
    auto found = std::find(kinds.begin(), kinds.end(), status.verdict.kind());
    return static_cast<std::int64_t>(found - kinds.begin());
}

}  // namespace KeywordRowKeys

namespace {

// The 0 for equal values is what lets sort() move on to the next key.
template <typename T>
int threeWay(const T& a, const T& b) {
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
}

// While names are hidden a name sorts by its placeholder, digit runs padded so that
// "Keyword 2" comes before "Keyword 10" whatever the collation does with digits.
std::string nameKey(const std::string& name, const std::optional<std::string>& placeholder) {
    // With a placeholder the real name plays no part in the key, so the order of rows does not
    // hint at hidden names.
    return naturalCollationKey(placeholder ? NameMasker::sortKey(*placeholder) : name);
}

// The place of each name in name order; equal names share a place.
std::vector<std::uint32_t> namePlaces(const std::vector<std::string>& names) {
    // Sorts indexes instead of the texts, then writes each place back to the index it belongs to.
    // The names "b", "a", "b" get the places 1, 0, 1. Indexes are 32 bits wide, which limits the
    // number of names.
    std::vector<std::uint32_t> order(names.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
    std::vector<std::uint32_t> place(names.size());
    std::uint32_t current = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // In sorted order, neighbours that are not less than each other are equal, so the place
        // rises only when the name changes. Without shared places, equal names would never tie and
        // later sort keys would be ignored.
        if (i > 0 && names[order[i - 1]] < names[order[i]]) ++current;
        place[order[i]] = current;
    }
    return place;
}

}  // namespace

// Each pass of the loop must add exactly one entry to keys_, to every column and to the three name
// lists. Skipping one would shift all later positions against statuses_.
PreparedKeywordRows::PreparedKeywordRows(std::vector<KeywordRankStatus> statuses, const StatusAliasFunction& aliases)
    : statuses_(std::move(statuses)) {
    // Read from the member, because the parameter has already been moved from.
    const std::size_t count = statuses_.size();
    keys_.reserve(count);
    // The name keys are only needed to place the names in order; the columns keep the places.
    std::vector<std::string> keywords, campaigns, adGroups;
    keywords.reserve(count);
    campaigns.reserve(count);
    adGroups.reserve(count);
    for (const auto& status : statuses_) {
        std::optional<StatusAliases> alias;
        // Called once per status here, and the result serves both the search text and the name
        // keys.
        if (aliases) alias = aliases(status);
        const std::string campaign = status.campaignName.value_or("");
        const std::string adGroup = status.adGroupName.value_or("");
        Keys keys;
        // Takes in the status's own names as well as its aliases, so a search finds either while
        // names are hidden.
        keys.search = alias ? SearchQuery::foldedSearchText(status.text, campaign, adGroup, alias->keyword,
                                                            alias->campaign, alias->adGroup)
                            : SearchQuery::foldedSearchText(status.text, campaign, adGroup, {}, {}, {});
        keys.country = unicodeUppercased(status.country.value_or(""));
        keys_.push_back(std::move(keys));
        keywords.push_back(nameKey(status.text, alias ? std::optional(alias->keyword) : std::nullopt));
        campaigns.push_back(nameKey(campaign, alias ? std::optional(alias->campaign) : std::nullopt));
        adGroups.push_back(nameKey(adGroup, alias ? std::optional(alias->adGroup) : std::nullopt));
        columns_.rank.push_back(KeywordRowKeys::rankOrder(status));
        columns_.popularity.push_back(KeywordRowKeys::popularityValue(status));
        columns_.impressions.push_back(status.impressions);
        columns_.taps.push_back(status.taps);
        columns_.installs.push_back(status.installs);
        columns_.verdict.push_back(KeywordRowKeys::verdictOrder(status));
        columns_.share.push_back(KeywordRowKeys::shareValue(status));
        columns_.spend.push_back(KeywordRowKeys::spendValue(status));
        columns_.bid.push_back(KeywordRowKeys::bidValue(status));
        columns_.suggested.push_back(KeywordRowKeys::suggestedValue(status));
    }
    // Must wait until the loop is done, because a name's place depends on all the other names.
    // Comparing two names is then a comparison of integers.
    columns_.keyword = namePlaces(keywords);
    columns_.campaign = namePlaces(campaigns);
    columns_.adGroup = namePlaces(adGroups);
}

// `country` must already be uppercased, like the prepared keys. There is no separate test for an
// empty search, so this relies on a query without terms matching every text.
bool PreparedKeywordRows::passesCountryAndSearch(std::size_t index, const std::optional<std::string>& country,
                                                 const SearchQuery& query) const {
    if (country && keys_[index].country != *country) return false;
    return query.matchesFolded(keys_[index].search);
}

// Returns positions into statuses_, in input order, rather than copies of the statuses.
std::vector<std::size_t> PreparedKeywordRows::filtered(
    const KeywordFilter& filter, const std::function<bool(const KeywordRankStatus&)>& keeping) const {
    const SearchQuery query(filter.search);
    const bool searching = !query.terms().empty();
    std::optional<std::string> country;
    // Uppercased once here instead of once per status.
    if (filter.country) country = unicodeUppercased(*filter.country);
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < statuses_.size(); ++i) {
        if (!passesCountryAndSearch(i, country, query)) continue;
        const KeywordRankStatus& status = statuses_[i];
        // The same rule as in KeywordFilter::apply; a change to one must be made in the other.
        // `keeping` is asked last, only for a status the other two tests would drop.
        if (searching || filter.kinds.contains(status.verdict.kind()) || (keeping && keeping(status))) {
            kept.push_back(i);
        }
    }
    return kept;
}

// Ignores filter.kinds, as KeywordFilter::counts does, so hidden kinds are counted too.
VerdictCounts PreparedKeywordRows::counts(const KeywordFilter& filter) const {
    const SearchQuery query(filter.search);
    std::optional<std::string> country;
    if (filter.country) country = unicodeUppercased(*filter.country);
    VerdictCounts counts;
    for (std::size_t i = 0; i < statuses_.size(); ++i) {
        if (!passesCountryAndSearch(i, country, query)) continue;
        switch (statuses_[i].verdict.kind()) {
            case VerdictKind::behind: ++counts.behind; break;
            case VerdictKind::lowShare: ++counts.lowShare; break;
            case VerdictKind::leading: ++counts.leading; break;
            case VerdictKind::noData: ++counts.noData; break;
        }
    }
    return counts;
}

// Reads only the prepared columns, so a sort parses no amounts and collates no names. Both
// positions must be valid indexes into statuses_.
int PreparedKeywordRows::compare(std::size_t a, std::size_t b, KeywordSortKey key) const {
    const SortColumns& c = columns_;
    switch (key) {
        case KeywordSortKey::keyword: return threeWay(c.keyword[a], c.keyword[b]);
        case KeywordSortKey::rank: return threeWay(c.rank[a], c.rank[b]);
        case KeywordSortKey::share: return threeWay(c.share[a], c.share[b]);
        case KeywordSortKey::popularity: return threeWay(c.popularity[a], c.popularity[b]);
        case KeywordSortKey::impressions: return threeWay(c.impressions[a], c.impressions[b]);
        case KeywordSortKey::taps: return threeWay(c.taps[a], c.taps[b]);
        case KeywordSortKey::installs: return threeWay(c.installs[a], c.installs[b]);
        case KeywordSortKey::spend: return threeWay(c.spend[a], c.spend[b]);
        case KeywordSortKey::bid: return threeWay(c.bid[a], c.bid[b]);
        case KeywordSortKey::suggested: return threeWay(c.suggested[a], c.suggested[b]);
        case KeywordSortKey::verdict: return threeWay(c.verdict[a], c.verdict[b]);
        case KeywordSortKey::campaign: return threeWay(c.campaign[a], c.campaign[b]);
        case KeywordSortKey::adGroup: return threeWay(c.adGroup[a], c.adGroup[b]);
    }
    return 0;
}

// Later keys decide only between rows that tie on the earlier ones. With verdict before campaign,
// two rows of the same verdict with campaign places 2 and 1 swap.
void PreparedKeywordRows::sort(std::vector<std::size_t>& positions, const KeywordSortOrder& order) const {
    if (order.empty()) return;
    // The sort is stable, so rows equal under all keys keep the order they had, which after
    // filtered() is the input order.
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        for (const auto& comparator : order) {
            int result = compare(a, b, comparator.key);
            // Reversing flips the test for this key alone. Negating a whole comparison would make
            // equal rows count as less than each other, which std::stable_sort does not allow.
            if (result != 0) return comparator.reverse ? result > 0 : result < 0;
        }
        return false;
    });
}

// The returned rows point into statuses_, so they must not be used after this object is gone.
std::vector<KeywordRow> PreparedKeywordRows::rows(const KeywordFilter& filter,
                                                  const std::function<bool(const KeywordRankStatus&)>& keeping,
                                                  const std::map<std::string, RankTrend>& trends,
                                                  const KeywordSortOrder& order) const {
    std::vector<std::size_t> positions = filtered(filter, keeping);
    // Sorting moves only the positions; statuses_ itself stays in place, which keeps the prepared
    // columns aligned.
    sort(positions, order);
    std::vector<KeywordRow> rows;
    rows.reserve(positions.size());
    for (std::size_t position : positions) {
        KeywordRow row{&statuses_[position], std::nullopt};
        // Without trends the row identifiers are not needed, so the lookup is skipped. A row whose
        // identifier is not in the map keeps an empty trend.
        if (!trends.empty()) {
            if (auto found = trends.find(statuses_[position].rowId()); found != trends.end()) row.trend = found->second;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace zentor
