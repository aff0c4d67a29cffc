#include "Zentor/rank/RaiseAllBehind.h"

#include "Zentor/session/AppSession.h"
#include "Zentor/session/SheetRequests.h"

namespace zentor {

void raiseAllBehind(AppSession& session) {
    std::vector<KeywordRankStatus> behind;
    for (auto& status : session.visibleStatuses())
        if (status.verdict.kind() == VerdictKind::behind) behind.push_back(std::move(status));
    session.sheets()->setRaiseTargets(std::move(behind));
}

}  // namespace zentor
