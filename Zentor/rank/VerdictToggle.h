#pragma once

#include "ZentorCore/rank/RankModel.h"

namespace zentor {

class KeywordScreenState;

// Shows a hidden verdict kind or hides a shown one in the keyword screens' filter, as one
// change of the filter; country and search stay, and the set may become empty.
void toggleVerdictKind(VerdictKind kind, KeywordScreenState& state);

}  // namespace zentor
