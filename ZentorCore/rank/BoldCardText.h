#pragma once

#include "ZentorCore/platform/Days.h"
#include "ZentorCore/rank/KeywordFilter.h"

#include <cstdint>
#include <string>

namespace zentor::BoldCardText {

// "Nothing is behind right now", "1 keyword is behind another app", "12 keywords are behind
// another app".
std::string behindTitle(std::int64_t behind);
// What the behind card says under its title.
std::string behindSentence(std::int64_t behind);
// "checkmark" with nothing behind, "arrow.down" otherwise.
std::string behindSymbol(std::int64_t behind);
// The tooltip of the behind card's Raise button.
inline constexpr const char* raiseBehindHelp = "Open the bid raise preview for every keyword that is behind";

// The keywords with enough data to judge: behind, low share and leading.
std::int64_t judgedCount(const VerdictCounts& counts);
// "1 KEYWORD WITH ENOUGH DATA", "0 KEYWORDS WITH ENOUGH DATA".
std::string summaryHeader(std::int64_t judged);

// The chip's name: "Behind", "Low share", "Leading", "too few impressions".
std::string chipName(VerdictKind kind);
// A chip is drawn at full strength while a search looks through every keyword or while the
// filter shows its kind; its count plays no part.
bool chipOn(const KeywordFilter& filter, VerdictKind kind);

}  // namespace zentor::BoldCardText
