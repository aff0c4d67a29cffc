#include "Zentor/shell/DetailStatusControls.h"

#include <QHBoxLayout>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/RankRefresh.h"

namespace zentor {

namespace {

// Both models tell their load alike: the same five fields make the item.
template <typename Model>
UpdatedStatusState statusStateOf(const Model& model) {
    UpdatedStatusState state;
    state.busy = model.loading();
    if (model.progress()) state.progressText = model.progress()->message;
    state.updated = model.fetchedAt();
    if (model.result()) state.range = model.result()->range;
    state.note = model.refreshNote();
    return state;
}

}  // namespace

UpdatedStatusState rankStatusState(const RankRefresh& rank) { return statusStateOf(rank); }

UpdatedStatusState campaignsStatusState(const CampaignsModel& campaigns) { return statusStateOf(campaigns); }

UpdatedStatusState detailStatusState(const AppSession& session) {
    if (session.mode() == DetailMode::rank) return rankStatusState(*session.rank());
    const CampaignsModel* campaigns = session.campaigns();
    return campaigns ? campaignsStatusState(*campaigns) : UpdatedStatusState{};
}

DetailStatusControls::DetailStatusControls(AppSession* session, RefreshAction refresh, Clock clock, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("detailStatusControls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    status_ = new UpdatedStatus(std::move(refresh), std::move(clock), this);
    row->addWidget(status_);
    if (session_) {
        for (auto signal : {&RankRefresh::loadingChanged, &RankRefresh::progressChanged, &RankRefresh::fetchedAtChanged,
                            &RankRefresh::resultChanged, &RankRefresh::refreshNoteChanged}) {
            connect(session_->rank(), signal, this, &DetailStatusControls::follow);
        }
        connect(session_, &AppSession::modeChanged, this, &DetailStatusControls::follow);
        // Followed in both modes, so that a switch finds the item already up to date.
        if (CampaignsModel* campaigns = session_->campaigns()) {
            for (auto signal :
                 {&CampaignsModel::loadingChanged, &CampaignsModel::progressChanged, &CampaignsModel::fetchedAtChanged,
                  &CampaignsModel::resultChanged, &CampaignsModel::refreshNoteChanged}) {
                connect(campaigns, signal, this, &DetailStatusControls::follow);
            }
        }
    }
    follow();
}

void DetailStatusControls::follow() {
    if (session_) status_->setState(detailStatusState(*session_));
}

}  // namespace zentor
