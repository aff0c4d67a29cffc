#pragma once

#include "ZentorCore/drill/DrillTree.h"

#include <string>
#include <string_view>

namespace zentor {

// An Apple Ads status word as a person reads it: every "_" a space, then each word with its
// first letter in upper case and the rest in lower case ("CAMPAIGN_ON_HOLD" reads
// "Campaign On Hold").
std::string statusWords(std::string_view status);

// The label of a row's status chip. For the words of the running, paused and on-hold states
// the row's state decides, because Apple keeps "ENABLED" on a row whose campaign is paused:
// "ENABLED" reads "Enabled", "Paused" or "On hold"; "RUNNING", "PAUSED" and "ON_HOLD" read
// "Running", "Paused" or "On hold". Any other word is shown through statusWords.
std::string statusChipLabel(RowState state, std::string_view status);

// "play.fill", "pause.fill" or "exclamationmark.triangle.fill".
std::string statusChipSymbol(RowState state);

}  // namespace zentor
