/*
 * Joins keywords with their search-term rows, impression-share rows, campaigns and ad groups, and
 * gives each keyword one status per relevant country, with a verdict and a priority. The analysis
 * first builds lookup tables keyed by id or by normalised term. Runs of keywords then read those
 * tables, on several threads when there are many keywords, and the statuses are joined and sorted
 * once at the end. The tables point into the input and are not changed once the runs start, which
 * is what lets the runs share them without locks. Terms and countries match only because both
 * sides of a join go through the same normalising functions.
 */
#include "ZentorCore/rank/RankAnalyzer.h"

#include "ZentorCore/platform/BoundedParallel.h"
#include "ZentorCore/platform/ThreadTask.h"
#include "ZentorCore/platform/Unicode.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace zentor {

namespace {

// Below this many keywords the analysis runs on the caller's thread alone.
constexpr std::size_t keywordsPerRun = 4000;
// Upper limit on the runs, and so on the keyword runs analysed at once, however large the account
// is.
constexpr std::size_t maxRuns = 4;

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool isAsciiWhitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Gives the one spelling under which countries are compared, so "us" and "US" join. Both sides of
// a country comparison must come through here, since the comparisons themselves are exact.
std::string normalizedCountry(std::string_view country) {
    // Country codes are ASCII all but always; ASCII needs neither case mapping tables nor
    // composition.
    if (isAsciiText(country)) {
        std::string upper(country);
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return upper;
    }
    return composedText(unicodeUppercased(country));
}

// The impression-share row that counts for one term in one country: the latest day or week,
// and among rows of the same date the last in the report.
struct ShareEntry {
    std::string country;
    // Points into the rows the index was built from, as the date view does, so those rows must
    // outlive the index and stay in place.
    const ImpressionShareRow* row;
    std::string_view date;
};
using TermShareIndex = std::unordered_map<std::string, std::vector<ShareEntry>>;

// Maps each normalised term to one entry per country. The countries of a term sit in a plain list
// that is searched from the front.
TermShareIndex buildTermShareIndex(const std::vector<ImpressionShareRow>& rows) {
    TermShareIndex index;
    index.reserve(rows.size());
    for (const auto& row : rows) {
        // A row without a term or a country could not be joined to a keyword's country, so it is
        // left out.
        if (!row.searchTerm || !row.countryOrRegion) continue;
        // The day wins over the week. A row with neither gets an empty date, which sorts before
        // every other text, so a dated row replaces it.
        std::string_view date = row.day ? std::string_view(*row.day) : row.week ? std::string_view(*row.week) : "";
        std::string country = normalizedCountry(*row.countryOrRegion);
        auto& entries = index[RankAnalyzer::normalize(*row.searchTerm)];
        auto held =
            std::find_if(entries.begin(), entries.end(), [&](const ShareEntry& e) { return e.country == country; });
        if (held == entries.end()) {
            entries.push_back({std::move(country), &row, date});
        } else if (!(date < held->date)) {
            // Reached when the new date is equal or later, which is how the last of several rows
            // with the same date wins. Dates compare as text, so their text order must be their
            // time order.
            held->row = &row;
            held->date = date;
        }
    }
    return index;
}

// Expects a term from normalize and a country from normalizedCountry. Returns null when the term
// is unknown or has no row in that country.
const ImpressionShareRow* shareRow(const TermShareIndex& index, const std::string& term, std::string_view country) {
    auto found = index.find(term);
    if (found == index.end()) return nullptr;
    for (const auto& entry : found->second) {
        if (entry.country == country) return entry.row;
    }
    return nullptr;
}

// A search-term row with its join keys worked out once.
struct PreparedRow {
    const SearchTermRow* row;
    std::optional<std::string> term;     // normalised search term
    std::optional<std::string> country;  // upper-cased
};

struct CampaignInfo {
    const Campaign* campaign;
    // Empty when the campaign names no target countries; analyze then falls back to the countries
    // seen in the keyword's rows.
    std::vector<std::string> countries;  // upper-cased, sorted, distinct
};

void sortUnique(std::vector<std::string>& texts) {
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
}

// The list must have been through sortUnique, since a binary search on unsorted texts can miss a
// match.
bool sortedContains(const std::vector<std::string>& sorted, const std::string& text) {
    return std::binary_search(sorted.begin(), sorted.end(), text);
}

// More impressions first; then the smaller rank, an absent rank after every present one;
// then the term.
bool matchedTermBefore(const TermRank& a, const TermRank& b) {
    if (a.impressions != b.impressions) return a.impressions > b.impressions;
    if (a.rank != b.rank) {
        // The ranks differ here, so at most one of them is absent and the two checks settle which
        // side it is on.
        if (!a.rank) return false;
        if (!b.rank) return true;
        return *a.rank < *b.rank;
    }
    return a.term < b.term;
}

// Tests the rank before the share: a rank number above the target is behind whatever its share.
// Within the target, a missing upper share bound counts as low whenever the threshold is above 0.
RankVerdict decideVerdict(const TermRank* ranked, std::int64_t impressions, const RankRules& rules) {
    RankVerdict verdict = RankVerdict::leading();
    if (ranked == nullptr || !ranked->rank) {
        verdict = RankVerdict::noData();
    } else if (*ranked->rank > rules.targetRank) {
        verdict = RankVerdict::behind(*ranked->rank);
    } else if (ranked->highShare ? *ranked->highShare < rules.lowShareThreshold : rules.lowShareThreshold > 0) {
        // The upper bound of Apple's range: low only when even the best case stays below.
        verdict = RankVerdict::lowShare();
    }
    // Comes last because it overrides the verdicts above: with a minimum of 100, a keyword ranked
    // behind on 40 impressions still becomes noData. A minimum of 0 turns the check off.
    if (rules.minImpressions > 0 && impressions < rules.minImpressions) verdict = RankVerdict::noData();
    return verdict;
}

// Scores how much a status needs attention; the verdict must already be set. Leading gives 0 and
// noData -1, so both normally sort after behind and low share. With target 3, rank 8, upper share
// 0.3 and popularity 4, the score is 14 + 25 + 40 = 79.
double priorityOf(const KeywordRankStatus& status, const RankRules& rules) {
    switch (status.verdict.kind()) {
        case VerdictKind::leading: return 0;
        case VerdictKind::noData: return -1;
        case VerdictKind::behind:
        case VerdictKind::lowShare: break;
    }
    // A missing share bound scores the full 20, the same as a share of 0.
    double sharePart = status.highShare ? 20 * (1 - *status.highShare) : 20;
    // The wider type keeps the subtraction from overflowing on extreme ranks or targets. A missing
    // rank is read as the target and gives a gap of 0.
    __int128 gap = static_cast<__int128>(status.rank.value_or(rules.targetRank)) - rules.targetRank;
    // Ten places behind already earns the full 50 points, so a very poor rank cannot drown out the
    // other parts.
    gap = std::clamp<__int128>(gap, 0, 10);
    double rankPart = 5.0 * static_cast<double>(gap);
    double popularityPart = status.popularity ? 10.0 * static_cast<double>(*status.popularity) : 0;
    return sharePart + (rankPart + popularityPart);
}

}  // namespace

namespace RankAnalyzer {

// Gives the join key of a term: lower case, trimmed, with each run of whitespace turned into one
// space. "  Photo   Editor " becomes "photo editor". The ASCII path and the Unicode path below
// must agree on these rules, because their results meet in the same tables.
std::string normalize(std::string_view text) {
    if (isAsciiText(text)) {
        std::string out;
        out.reserve(text.size());
        bool pendingSpace = false;
        for (char c : text) {
            if (isAsciiWhitespace(c)) {
                // Leading whitespace finds the output empty and leaves no space pending. Trailing
                // whitespace stays pending and is never written.
                pendingSpace = !out.empty();
                continue;
            }
            if (pendingSpace) out.push_back(' ');
            pendingSpace = false;
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
        return out;
    }
    std::string lower = unicodeLowercased(text);
    std::string joined;
    joined.reserve(lower.size());
    for (std::string_view piece : splitAtUnicodeWhitespace(lower)) {
        if (!joined.empty()) joined.push_back(' ');
        joined.append(piece);
    }
    // Composing comes last, so that the finished key is in composed form whatever the lower-casing
    // produced.
    return composedText(joined);
}

// Returns at least one status per keyword, highest priority first. The input must stay unchanged
// until the call returns, since the tables hold pointers into it and other threads may be reading
// it.
std::vector<KeywordRankStatus> analyze(const AnalyzerInput& input) {
    const RankRules& rules = input.rules;

    // 1. Indexes, each built once: every join below is a hash lookup.
    std::unordered_map<std::int64_t, const AdGroup*> adGroupsById;
    adGroupsById.reserve(input.adGroups.size());
    for (const auto& adGroup : input.adGroups) adGroupsById.emplace(adGroup.id, &adGroup);  // first one kept

    std::unordered_map<std::int64_t, CampaignInfo> campaignsById;
    campaignsById.reserve(input.campaigns.size());
    for (const auto& campaign : input.campaigns) {
        // The first campaign with an id is kept, as with ad groups; checking early saves
        // normalising the countries of a duplicate.
        if (campaignsById.contains(campaign.id)) continue;
        CampaignInfo info{&campaign, {}};
        if (campaign.targetCountries) {
            for (const auto& country : *campaign.targetCountries) info.countries.push_back(normalizedCountry(country));
            sortUnique(info.countries);
        }
        campaignsById.emplace(campaign.id, std::move(info));
    }

    // An empty list means no restriction by country, not that every country is refused.
    std::vector<std::string> inputCountries;
    for (const auto& country : input.countries) inputCountries.push_back(normalizedCountry(country));
    sortUnique(inputCountries);

    // The share index is built beside the search-term rows below; neither reads the other.
    std::future<TermShareIndex> shareIndexBuilt =
        startThreadTask([&] { return buildTermShareIndex(input.impressionShare); });

    std::vector<PreparedRow> rows;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> rowsByKeyword;
    rows.reserve(input.searchTerms.size());
    for (const auto& row : input.searchTerms) {
        // Rows that name no keyword id cannot be assigned to a keyword, so their impressions and
        // spend count nowhere.
        if (!row.metadata || !row.metadata->keyword || !row.metadata->keyword->id) continue;
        PreparedRow prepared{&row, std::nullopt, std::nullopt};
        if (row.metadata->searchTermText) prepared.term = normalize(*row.metadata->searchTermText);
        if (row.metadata->countryOrRegion) prepared.country = normalizedCountry(*row.metadata->countryOrRegion);
        // The size before the push is the position the row is about to take, so this line must
        // stay ahead of the push_back.
        rowsByKeyword[*row.metadata->keyword->id].push_back(static_cast<std::uint32_t>(rows.size()));
        rows.push_back(std::move(prepared));
    }

    // Waits for the index task and rethrows an exception it ended with. The runs below need the
    // finished index.
    const TermShareIndex shareIndex = shareIndexBuilt.get();
    // Stands in for the rows of a keyword that has none, so keywordRows can be a reference in both
    // cases.
    const std::vector<std::uint32_t> noRows;

    // The statuses of the keywords from run.first up to (not including) run.second, in order.
    // Reads only the indexes above, so runs of keywords can be analysed side by side.
    auto analyzeRun = [&](std::pair<std::size_t, std::size_t> run, std::stop_token) {
        std::vector<KeywordRankStatus> out;
        for (std::size_t keywordIndex = run.first; keywordIndex < run.second; ++keywordIndex) {
            const Keyword& keyword = input.keywords[keywordIndex];
            // 2. Per keyword.
            bool exact = unicodeUppercased(keyword.matchType) == "EXACT";
            std::string ownTerm = normalize(keyword.text);
            auto rowsFound = rowsByKeyword.find(keyword.id);
            const std::vector<std::uint32_t>& keywordRows =
                rowsFound == rowsByKeyword.end() ? noRows : rowsFound->second;

            std::vector<std::string> seenCountries;
            for (auto index : keywordRows) {
                if (rows[index].country) seenCountries.push_back(*rows[index].country);
            }
            sortUnique(seenCountries);

            const CampaignInfo* campaign = nullptr;
            if (keyword.campaignId) {
                auto found = campaignsById.find(*keyword.campaignId);
                if (found != campaignsById.end()) campaign = &found->second;
            }
            const std::vector<std::string>* countryFilter = nullptr;
            // With target countries, only those are allowed; without them, only the countries seen
            // in the rows. A keyword whose campaign is not found keeps a null filter and is not
            // restricted here. If the campaign targets US and CA and the index knows the term in
            // US and DE, only US remains. The filter may point at seenCountries, so that list must
            // not change afterwards.
            if (campaign) countryFilter = campaign->countries.empty() ? &seenCountries : &campaign->countries;

            // Every country the index ranks a candidate term in, and every country of the rows.
            std::vector<std::string> countries = seenCountries;
            auto addIndexCountries = [&](const std::string& term) {
                auto found = shareIndex.find(term);
                if (found == shareIndex.end()) return;
                for (const auto& entry : found->second) countries.push_back(entry.country);
            };
            addIndexCountries(ownTerm);
            for (auto index : keywordRows) {
                if (rows[index].term) addIndexCountries(*rows[index].term);
            }
            sortUnique(countries);
            std::erase_if(countries, [&](const std::string& country) {
                if (countryFilter && !sortedContains(*countryFilter, country)) return true;
                return !inputCountries.empty() && !sortedContains(inputCountries, country);
            });
            std::vector<std::optional<std::string>> countryList(countries.begin(), countries.end());
            // Keeps the keyword in the result when no country is left. Its single status totals
            // the keyword's rows from every country, gets no matched terms and so ends as noData.
            if (countryList.empty()) countryList.push_back(std::nullopt);

            // Holds what is the same for every country of the keyword, so the lookups run once per
            // keyword.
            KeywordRankStatus shared;
            shared.keywordId = keyword.id;
            shared.text = keyword.text;
            shared.matchType = keyword.matchType;
            shared.campaignId = keyword.campaignId;
            shared.adGroupId = keyword.adGroupId;
            shared.createdAt = keyword.creationTime;
            shared.modifiedAt = keyword.modificationTime;
            if (campaign) shared.campaignName = campaign->campaign->name;
            const AdGroup* adGroup = nullptr;
            if (keyword.adGroupId) {
                auto found = adGroupsById.find(*keyword.adGroupId);
                if (found != adGroupsById.end()) adGroup = found->second;
            }
            if (adGroup) shared.adGroupName = adGroup->name;
            // The keyword's own bid wins; the ad group's bid is used only without one and is then
            // marked as inherited.
            if (keyword.bid) {
                shared.currentBid = keyword.bid;
            } else if (adGroup && adGroup->bidStrategy && adGroup->bidStrategy->bid) {
                shared.currentBid = adGroup->bidStrategy->bid;
                shared.bidInherited = true;
            }
            if (auto found = input.suggestedBids.find(keyword.id); found != input.suggestedBids.end()) {
                shared.suggestedBid = found->second;
            }

            // 3. Per country.
            for (std::size_t countryIndex = 0; countryIndex < countryList.size(); ++countryIndex) {
                const std::optional<std::string>& country = countryList[countryIndex];
                // The last country takes the shared part itself rather than a copy of it.
                KeywordRankStatus status = countryIndex + 1 == countryList.size() ? std::move(shared) : shared;
                status.country = country;

                // The views point at the terms in rows and at ownTerm, which both outlive this
                // list.
                std::vector<std::pair<std::string_view, std::int64_t>> termImpressions;
                for (auto index : keywordRows) {
                    const PreparedRow& row = rows[index];
                    // A row without a country counts towards every country of the keyword. One
                    // with 50 impressions adds 50 to both the US and the CA status, so adding
                    // statuses up can exceed the report's total.
                    if (country && row.country && *row.country != *country) continue;
                    std::int64_t impressions = 0;
                    if (const auto& metrics = row.row->totalMetrics) {
                        impressions = metrics->impressions.value_or(0);
                        status.impressions += impressions;
                        status.taps += metrics->taps.value_or(0);
                        status.installs +=
                            metrics->totalInstalls ? *metrics->totalInstalls : metrics->tapInstalls.value_or(0);
                        if (metrics->localSpend) status.spend += metrics->localSpend->value();
                    }
                    // A row without a term still counts in the totals above, so the status can
                    // have more impressions than its matched terms together.
                    if (row.term) termImpressions.emplace_back(*row.term, impressions);
                }

                // Impressions per distinct term; the own term always takes part, with 0 at least.
                termImpressions.emplace_back(ownTerm, 0);
                std::sort(termImpressions.begin(), termImpressions.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });

                // Share rows are kept per country, so a status without a country has nothing to
                // look up.
                if (country) {
                    for (std::size_t i = 0; i < termImpressions.size();) {
                        std::string_view term = termImpressions[i].first;
                        std::int64_t total = 0;
                        // Sorting put equal terms side by side, so this loop sums one group and
                        // leaves i at the next. Entries of 30, 12 and the added 0 for the same
                        // term give 42.
                        for (; i < termImpressions.size() && termImpressions[i].first == term; ++i) {
                            total += termImpressions[i].second;
                        }
                        std::string termText(term);
                        const ImpressionShareRow* share = shareRow(shareIndex, termText, *country);
                        // Terms without a share row in this country are dropped. The index has
                        // already moved past the group, so the loop still advances.
                        if (share == nullptr) continue;
                        status.matchedTerms.push_back({std::move(termText), total, share->rank,
                                                       share->lowImpressionShare, share->highImpressionShare,
                                                       share->searchPopularity1to5});
                    }
                    // The terms are distinct by now, so the final comparison by term leaves no
                    // ties and the order is fully determined.
                    std::sort(status.matchedTerms.begin(), status.matchedTerms.end(), matchedTermBefore);
                }

                // Points into matchedTerms, so that list must not change, nor the status be moved,
                // until the last use below.
                const TermRank* ranked = nullptr;
                // An exact keyword is judged by its own term alone, even when another term has
                // more impressions. If that term has no share row here, nothing is ranked and the
                // verdict is noData.
                if (exact) {
                    auto found = std::find_if(status.matchedTerms.begin(), status.matchedTerms.end(),
                                              [&](const TermRank& term) { return term.term == ownTerm; });
                    if (found != status.matchedTerms.end()) ranked = &*found;
                } else if (!status.matchedTerms.empty()) {
                    // The term with the most impressions, ranked or not.
                    ranked = &status.matchedTerms.front();
                }
                if (ranked) {
                    status.rankedTerm = ranked->term;
                    status.rank = ranked->rank;
                    status.lowShare = ranked->lowShare;
                    status.highShare = ranked->highShare;
                    status.popularity = ranked->popularity;
                }
                // The impressions passed are those of the whole status, not just of the ranked
                // term.
                status.verdict = decideVerdict(ranked, status.impressions, rules);
                // Reads the verdict, rank, share and popularity, so it must follow the lines that
                // set them.
                status.priority = priorityOf(status, rules);
                out.push_back(std::move(status));
            }
        }
        return out;
    };

    // A large account's keywords are cut into a few runs analysed at once; the runs' statuses
    // are joined in keyword order, so the result does not depend on the cut.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    // The division rounds down: 7,999 keywords still make one run, 8,000 make two, and 16,000 or
    // more make four. The lower bound of 1 also covers an empty keyword list.
    const std::size_t runCount = std::clamp<std::size_t>(input.keywords.size() / keywordsPerRun, 1, maxRuns);
    for (std::size_t run = 0; run < runCount; ++run) {
        // Each run ends where the next begins, so no keyword is skipped or repeated. With 9,001
        // keywords the two runs are 0 to 4,500 and 4,500 to 9,001.
        runs.emplace_back(input.keywords.size() * run / runCount, input.keywords.size() * (run + 1) / runCount);
    }
    std::vector<KeywordRankStatus> statuses;
    if (runs.size() == 1) {
        statuses = analyzeRun(runs.front(), {});
    } else {
        std::vector<std::vector<KeywordRankStatus>> parts = boundedParallelMap(runs, runs.size(), analyzeRun);
        std::size_t total = 0;
        for (const auto& part : parts) total += part.size();
        statuses.reserve(total);
        for (auto& part : parts) {
            statuses.insert(statuses.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        }
    }

    // 5. One stable sort, of indices so the statuses themselves move once. Texts compare in
    // composed form, as the joins above match them: "é" typed as one code point or as "e" and
    // a combining accent is one keyword, whose countries must stay together and in order.
    std::vector<std::string> sortTexts;
    sortTexts.reserve(statuses.size());
    for (const auto& status : statuses) sortTexts.push_back(composedText(status.text));
    std::vector<std::uint32_t> order(statuses.size());
    std::iota(order.begin(), order.end(), 0u);
    auto sortablePriority = [](double priority) {
        // A NaN priority would compare as neither before, after nor consistently equal, which
        // breaks the ordering stable_sort relies on. Mapped to minus infinity, such a status goes
        // last, behind noData.
        return std::isnan(priority) ? -std::numeric_limits<double>::infinity() : priority;
    };
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t ia, std::uint32_t ib) {
        const KeywordRankStatus& a = statuses[ia];
        const KeywordRankStatus& b = statuses[ib];
        double pa = sortablePriority(a.priority);
        double pb = sortablePriority(b.priority);
        if (pa != pb) return pa > pb;
        if (int byText = sortTexts[ia].compare(sortTexts[ib]); byText != 0) return byText < 0;
        // A missing country compares as empty text and so comes first. Statuses that also tie
        // here, such as the same keyword in two campaigns, keep the order of the input keywords.
        std::string_view ca = a.country ? std::string_view(*a.country) : std::string_view();
        std::string_view cb = b.country ? std::string_view(*b.country) : std::string_view();
        return ca < cb;
    });
    std::vector<KeywordRankStatus> sorted;
    sorted.reserve(statuses.size());
    // Each position occurs once in order, so no status is moved from twice.
    for (auto index : order) sorted.push_back(std::move(statuses[index]));
    return sorted;
}

}  // namespace RankAnalyzer

}  // namespace zentor
