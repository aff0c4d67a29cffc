#pragma once

#include "ZentorCore/rank/RankModel.h"

#include <vector>

namespace zentor {

class SheetRequests;

// Opens the raise preview for every one of the session's visible keywords that is behind, at
// any rank; an empty list when there is none. Keywords of paused campaigns that the scope
// hides are not among the visible ones, so they are never raised.
void raiseAllBehind(std::vector<KeywordRankStatus> visible, SheetRequests& sheets);

}  // namespace zentor
