/*
 * Each setter moves its request into the member before it emits, so a slot that calls the matching
 * getter already reads the new value.
 */
#include "Zentor/session/SheetRequests.h"

#include "Zentor/foundation/AssignIfChanged.h"

#include <utility>

namespace zentor {

SheetRequests::SheetRequests(QObject* parent) : QObject(parent) {}

void SheetRequests::setRaiseTargets(std::optional<std::vector<KeywordRankStatus>> targets) {
    // An empty optional clears the targets; clearing them when already empty emits nothing.
    if (assignIfChanged(raiseTargets_, std::move(targets))) emit raiseTargetsChanged();
}

void SheetRequests::setDailyRankRequest(std::optional<DailyRankRequest> request) {
    if (assignIfChanged(dailyRankRequest_, std::move(request))) emit dailyRankRequestChanged();
}

void SheetRequests::setChangeBidRequest(std::optional<ChangeBidRequest> request) {
    changeBidRequest_ = std::move(request);
    emit changeBidRequestChanged();
}

void SheetRequests::setCreateRequest(std::optional<CreateRequest> request) {
    createRequest_ = std::move(request);
    emit createRequestChanged();
}

}  // namespace zentor
