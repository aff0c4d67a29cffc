#pragma once

#include "ZentorCore/rank/RankModel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zentor {

// How many statuses fall under each verdict kind, for the verdict cards.
struct VerdictCounts {
    std::int64_t behind = 0;
    std::int64_t lowShare = 0;
    std::int64_t leading = 0;
    std::int64_t noData = 0;

    std::int64_t operator[](VerdictKind kind) const;
    friend bool operator==(const VerdictCounts&, const VerdictCounts&) = default;
};

// The names a status is shown under while names are hidden, searched besides its own.
struct StatusAliases {
    std::string keyword;
    std::string campaign;
    std::string adGroup;
};
// Empty when names are shown as they are.
using StatusAliasFunction = std::function<StatusAliases(const KeywordRankStatus&)>;

// Which statuses a keyword screen shows: by verdict kind, by country and by a search text.
struct KeywordFilter {
    std::set<VerdictKind> kinds;         // shown while not searching
    std::optional<std::string> country;  // any letter case; absent for all countries
    std::string search;                  // as typed

    KeywordFilter() = default;
    KeywordFilter(std::set<VerdictKind> kinds, std::optional<std::string> country, std::string search)
        : kinds(std::move(kinds)), country(std::move(country)), search(std::move(search)) {}

    // Behind and low share: the keywords that need attention.
    static const std::set<VerdictKind>& defaultKinds();

    // True when the search text holds at least one term.
    bool isSearching() const;

    // The statuses that pass the country and search tests and whose kind is selected, in input
    // order. While searching, the kinds are ignored: a search looks through every keyword.
    std::vector<KeywordRankStatus> apply(const std::vector<KeywordRankStatus>& statuses,
                                         const StatusAliasFunction& aliases = {}) const;
    // The same, also keeping a status of an unselected kind when `keeping` says so (asked only
    // for such statuses, and never while searching).
    std::vector<KeywordRankStatus> apply(const std::vector<KeywordRankStatus>& statuses,
                                         const std::function<bool(const KeywordRankStatus&)>& keeping,
                                         const StatusAliasFunction& aliases = {}) const;

    // The statuses passing the country and search tests, counted by kind whatever `kinds` holds.
    VerdictCounts counts(const std::vector<KeywordRankStatus>& statuses, const StatusAliasFunction& aliases = {}) const;

    // Every distinct country of the statuses, sorted by Unicode scalar values.
    static std::vector<std::string> countries(const std::vector<KeywordRankStatus>& statuses);

    friend bool operator==(const KeywordFilter&, const KeywordFilter&) = default;
};

namespace ShareFormat {

// An impression-share range as percentages: "33%", "13–20%", or "–" when a bound is missing.
std::string text(std::optional<double> low, std::optional<double> high);

}  // namespace ShareFormat

}  // namespace zentor
