/*
 * Picks the filter bar's note and formats its date range. The search is tested first because
 * KeywordFilter ignores its kinds while searching, so hidden kinds matter only without a search.
 */
#include "ZentorCore/rank/FilterBarNote.h"

#include <algorithm>

namespace zentor::FilterBarText {

FilterBarNote note(const KeywordFilter& filter) {
    if (filter.isSearching()) return FilterBarNote::searching;
    const auto& kinds = allVerdictKinds();
    const bool complete =
        std::all_of(kinds.begin(), kinds.end(), [&](VerdictKind kind) { return filter.kinds.count(kind) > 0; });
    return complete ? FilterBarNote::none : FilterBarNote::showAll;
}

std::string rangeText(const DayRange& range) { return range.startString() + " to " + range.endString(); }

}  // namespace zentor::FilterBarText
