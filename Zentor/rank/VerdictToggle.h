#pragma once

#include "ZentorCore/rank/RankModel.h"

namespace zentor {

class AppSession;

// Shows a hidden verdict kind or hides a shown one in the session's keyword filter, as one
// change of the filter; country and search stay, and the set may become empty.
void toggleVerdictKind(VerdictKind kind, AppSession& session);

}  // namespace zentor
