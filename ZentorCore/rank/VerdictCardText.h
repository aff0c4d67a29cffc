#pragma once

#include "ZentorCore/rank/RankModel.h"

#include <string>

namespace zentor {

// "Click to hide Behind" while the kind is shown, "Click to show Behind" otherwise.
std::string verdictToggleHelp(VerdictKind kind, bool shown);

namespace VerdictCardText {

// The tooltip of every card while a search looks through all keywords.
inline constexpr const char* searchingHelp = "Searching all keywords; the cards apply again when the search is cleared";
// "Another app is shown above you.", ...
std::string sentence(VerdictKind kind);
// The symbol of the kind's card: "arrow.down", "circle.lefthalf.filled", "checkmark", "questionmark".
std::string symbol(VerdictKind kind);

}  // namespace VerdictCardText

}  // namespace zentor
