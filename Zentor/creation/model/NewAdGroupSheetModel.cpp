/*
 * Keeps the form's state and derives everything the sheet shows from it. An edit changes the state
 * at once but only schedules the recompute, so derived() can lag behind state() until that has
 * run.
 */
#include "Zentor/creation/model/NewAdGroupSheetModel.h"

#include "Zentor/creation/model/CreateSupport.h"

namespace zentor {

NewAdGroupSheetModel::NewAdGroupSheetModel(const CreateRequest& request, AppSession* session, QObject* parent)
    : CreateSheetModel(session, parent) {
    state_.campaignId = request.campaignId;
    // Derived right away, after the campaign is set, so the first reader does not meet empty
    // values.
    recomputeNow();
}

void NewAdGroupSheetModel::edit(const std::function<void(NewAdGroupState&)>& change) {
    change(state_);
    scheduleRecompute();
}

void NewAdGroupSheetModel::recompute() {
    const std::optional<std::string> account = session() ? accountCurrency(*session()) : std::nullopt;
    derived_ = NewAdGroupDerivation::derive(state_, loadedCampaigns(), account);
    output_ = {derived_.plan, derived_.formHint, derived_.createTitle, derived_.knownCurrency};
}

}  // namespace zentor
