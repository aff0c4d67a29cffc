/*
 * Forms menu titles from counts and flags and picks the rank statuses that belong to the chosen
 * keywords, working on its arguments alone.
 */
#include "ZentorCore/support/RowMenu.h"

#include "ZentorCore/platform/NumberText.h"

#include <set>

namespace zentor::RowMenu {

bool singleRowOnly(std::int64_t rowCount) { return rowCount == 1; }

std::string raiseTitle(std::int64_t keywords) {
    return keywords < 2 ? "Raise Bid\u2026" : "Raise Bid for " + formatInt(keywords) + " Keywords\u2026";
}

std::string changeTitle(std::int64_t keywords) {
    return keywords < 2 ? "Change Bid\u2026" : "Change Bid for " + formatInt(keywords) + " Keywords\u2026";
}

std::string noteTitle(bool hasNote) { return hasNote ? "Edit Note\u2026" : "Add Note\u2026"; }

std::vector<KeywordRankStatus> raiseTargets(const std::vector<std::int64_t>& keywordIds,
                                            const std::vector<KeywordRankStatus>& statuses) {
    // The set absorbs repeated ids, so a keyword given twice does not yield its statuses twice.
    const std::set<std::int64_t> wanted(keywordIds.begin(), keywordIds.end());
    std::vector<KeywordRankStatus> targets;
    if (wanted.empty()) return targets;
    // Walking the statuses keeps their order. An id without a status adds nothing, so the result
    // can be empty for a non-empty selection.
    for (const auto& status : statuses)
        if (wanted.contains(status.keywordId)) targets.push_back(status);
    return targets;
}

}  // namespace zentor::RowMenu
