#pragma once

#include "ZentorCore/rank/KeywordFilter.h"
#include "ZentorCore/rank/RankHistory.h"
#include "ZentorCore/rank/RankModel.h"
#include "ZentorCore/rank/SearchQuery.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The sortable columns of the keyword screens.
enum class KeywordSortKey {
    keyword,
    rank,
    share,
    popularity,
    impressions,
    taps,
    installs,
    spend,
    bid,
    suggested,
    verdict,
    campaign,
    adGroup
};

// "Keyword", "Rank", "Share", ..., "Ad group".
std::string title(KeywordSortKey key);

// One column of a sort order; `reverse` sorts descending.
struct KeywordSortComparator {
    KeywordSortKey key = KeywordSortKey::verdict;
    bool reverse = false;

    friend bool operator==(const KeywordSortComparator&, const KeywordSortComparator&) = default;
};

using KeywordSortOrder = std::vector<KeywordSortComparator>;

// Verdict ascending, then rank descending: within a verdict the highest rank number first,
// and rows without a rank before every ranked one.
KeywordSortOrder defaultKeywordSortOrder();

// The number values the keyword screens sort by.
namespace KeywordRowKeys {
// The rank; the largest 64-bit integer without one.
std::int64_t rankOrder(const KeywordRankStatus& status);
// The upper share bound; -1 without one.
double shareValue(const KeywordRankStatus& status);
// The popularity; 0 without one.
std::int64_t popularityValue(const KeywordRankStatus& status);
double spendValue(const KeywordRankStatus& status);
// The bid's amount read with "." as the decimal point; 0 when it is not a number, -1 without
// a bid.
double bidValue(const KeywordRankStatus& status);
// Apple's suggested bid; -1 without one.
double suggestedValue(const KeywordRankStatus& status);
// The verdict kind's position: behind 0, low share 1, leading 2, too few impressions 3.
std::int64_t verdictOrder(const KeywordRankStatus& status);
}  // namespace KeywordRowKeys

// One row of the keyword screens: a status and its trend. The status lives in the
// PreparedKeywordRows the row came from.
struct KeywordRow {
    const KeywordRankStatus* status = nullptr;
    std::optional<RankTrend> trend;

    // The status's row id, "1234|US".
    std::string id() const { return status->rowId(); }
};

// The statuses of one shown result, prepared once (per result and Hide Names state) for
// filtering, counting and sorting many times: folded search texts, natural collation keys of
// the names (of their placeholders while names are hidden) and the number keys.
class PreparedKeywordRows {
public:
    PreparedKeywordRows() = default;
    // `aliases` gives the placeholders while names are hidden and is empty otherwise: the
    // search then also finds the placeholders, and names sort by them.
    PreparedKeywordRows(std::vector<KeywordRankStatus> statuses, const StatusAliasFunction& aliases);

    const std::vector<KeywordRankStatus>& statuses() const { return statuses_; }

    // The positions of the statuses the filter keeps, in order; as KeywordFilter::apply.
    std::vector<std::size_t> filtered(const KeywordFilter& filter,
                                      const std::function<bool(const KeywordRankStatus&)>& keeping = {}) const;
    // As KeywordFilter::counts.
    VerdictCounts counts(const KeywordFilter& filter) const;
    // Sorts positions by the order, stably; an empty order keeps them as they are.
    void sort(std::vector<std::size_t>& positions, const KeywordSortOrder& order) const;

    // Filtered, paired with their trends (by row id) and sorted.
    std::vector<KeywordRow> rows(const KeywordFilter& filter,
                                 const std::function<bool(const KeywordRankStatus&)>& keeping,
                                 const std::map<std::string, RankTrend>& trends, const KeywordSortOrder& order) const;

private:
    // What the filter reads of a status, worked out once.
    struct Keys {
        std::string search;   // folded
        std::string country;  // upper case, "" without one
    };

    // Every sort key as one compact column, the names as their places in name order (equal
    // names share a place): a sort then reads a few bytes per status, not whole records.
    struct SortColumns {
        std::vector<std::uint32_t> keyword, campaign, adGroup;
        std::vector<std::int64_t> rank, popularity, impressions, taps, installs, verdict;
        std::vector<double> share, spend, bid, suggested;
    };

    int compare(std::size_t a, std::size_t b, KeywordSortKey key) const;
    bool passesCountryAndSearch(std::size_t index, const std::optional<std::string>& country,
                                const SearchQuery& query) const;

    std::vector<KeywordRankStatus> statuses_;
    std::vector<Keys> keys_;
    SortColumns columns_;
};

}  // namespace zentor
