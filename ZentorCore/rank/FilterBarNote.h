#pragma once

#include "ZentorCore/platform/Days.h"
#include "ZentorCore/rank/KeywordFilter.h"

#include <optional>
#include <string>

namespace zentor {

// What the rank filter bar shows between its pickers and its info button: a note while a
// search overrides the verdict cards, a "Show all" button while some verdicts are hidden, or
// nothing.
enum class FilterBarNote { none, searching, showAll };

namespace FilterBarText {

FilterBarNote note(const KeywordFilter& filter);

inline constexpr const char* searchingTitle = "Searching all keywords";
inline constexpr const char* searchingHelp =
    "While the search box has text, every verdict is searched. The cards apply again when you clear it.";
inline constexpr const char* showAllTitle = "Show all";
inline constexpr const char* showAllHelp = "Show every verdict again (now only the highlighted cards are listed)";

// "2025-06-01 to 2025-06-07".
std::string rangeText(const DayRange& range);

}  // namespace FilterBarText

}  // namespace zentor
