#include "Zentor/shell/DetailStatusControls.h"

#include <QHBoxLayout>

#include "Zentor/campaigns/model/CampaignsLoadStatus.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"

namespace zentor {

namespace {

// The rank check and the campaigns' tree tell their load alike: four fields and the refresh
// note make the item. `load` tells whether and how far it runs, `model` what it shows.
template <typename Model, typename Load>
UpdatedStatusState statusStateOf(const Model& model, const Load& load, const std::optional<std::string>& note) {
    UpdatedStatusState state;
    state.busy = load.loading();
    if (load.progress()) state.progressText = load.progress()->message;
    state.updated = model.fetchedAt();
    if (model.result()) state.range = model.result()->range;
    state.note = note;
    return state;
}

}  // namespace

UpdatedStatusState rankStatusState(const RankRefresh& rank) { return statusStateOf(rank, rank, rank.refreshNote()); }

UpdatedStatusState campaignsStatusState(const CampaignsModel& campaigns) {
    return statusStateOf(*campaigns.tree(), *campaigns.tree()->status(), campaigns.range()->refreshNote());
}

UpdatedStatusState detailStatusState(const KeywordScreenState& state, const RankRefresh& rank,
                                     const CampaignsModel* campaigns) {
    if (state.mode() == DetailMode::rank) return rankStatusState(rank);
    return campaigns ? campaignsStatusState(*campaigns) : UpdatedStatusState{};
}

DetailStatusControls::DetailStatusControls(RankRefresh* rank, CampaignsModel* campaigns, KeywordScreenState* state,
                                           RefreshAction refresh, Clock clock, QWidget* parent)
    : QWidget(parent), rank_(rank), campaigns_(campaigns), state_(state) {
    setObjectName(QStringLiteral("detailStatusControls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    status_ = new UpdatedStatus(std::move(refresh), std::move(clock), this);
    row->addWidget(status_);
    if (rank_ && state_) {
        for (auto signal : {&RankRefresh::loadingChanged, &RankRefresh::progressChanged, &RankRefresh::fetchedAtChanged,
                            &RankRefresh::resultChanged, &RankRefresh::refreshNoteChanged}) {
            connect(rank, signal, this, &DetailStatusControls::follow);
        }
        connect(state, &KeywordScreenState::modeChanged, this, &DetailStatusControls::follow);
        // Followed in both modes, so that a switch finds the item already up to date.
        if (campaigns) {
            for (auto signal : {&CampaignsTree::fetchedAtChanged, &CampaignsTree::resultChanged})
                connect(campaigns->tree(), signal, this, &DetailStatusControls::follow);
            for (auto signal : {&CampaignsLoadStatus::loadingChanged, &CampaignsLoadStatus::progressChanged})
                connect(campaigns->tree()->status(), signal, this, &DetailStatusControls::follow);
            connect(campaigns->range(), &CampaignsRange::refreshNoteChanged, this, &DetailStatusControls::follow);
        }
    }
    follow();
}

void DetailStatusControls::follow() {
    if (rank_ && state_) status_->setState(detailStatusState(*state_, *rank_, campaigns_.data()));
}

}  // namespace zentor
