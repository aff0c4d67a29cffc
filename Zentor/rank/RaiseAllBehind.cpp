/*
 * Picks the statuses whose verdict is behind out of its own copy of the list, keeping their order,
 * and sets them as the raise targets.
 */
#include "Zentor/rank/RaiseAllBehind.h"

#include "Zentor/session/SheetRequests.h"

namespace zentor {

void raiseAllBehind(std::vector<KeywordRankStatus> visible, SheetRequests& sheets) {
    std::vector<KeywordRankStatus> behind;
    for (auto& status : visible)
        if (status.verdict.kind() == VerdictKind::behind) behind.push_back(std::move(status));
    sheets.setRaiseTargets(std::move(behind));
}

}  // namespace zentor
