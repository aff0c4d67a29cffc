#include "Zentor/shell/DetailStatusControls.h"

#include <QHBoxLayout>

#include "Zentor/session/AppSession.h"

namespace zentor {

UpdatedStatusState rankStatusState(const AppSession& session) {
    UpdatedStatusState state;
    state.busy = session.loading();
    if (session.progress()) state.progressText = session.progress()->message;
    state.updated = session.fetchedAt();
    if (session.result()) state.range = session.result()->range;
    state.note = session.refreshNote();
    return state;
}

UpdatedStatusState detailStatusState(const AppSession& session) {
    if (session.mode() == DetailMode::rank) return rankStatusState(session);
    return UpdatedStatusState{};
}

DetailStatusControls::DetailStatusControls(AppSession* session, RefreshAction refresh, Clock clock, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("detailStatusControls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    status_ = new UpdatedStatus(std::move(refresh), std::move(clock), this);
    row->addWidget(status_);
    if (session_) {
        for (auto signal : {&AppSession::loadingChanged, &AppSession::progressChanged, &AppSession::fetchedAtChanged,
                            &AppSession::resultChanged, &AppSession::refreshNoteChanged, &AppSession::modeChanged}) {
            connect(session_, signal, this, &DetailStatusControls::follow);
        }
    }
    follow();
}

void DetailStatusControls::follow() {
    if (session_) status_->setState(detailStatusState(*session_));
}

}  // namespace zentor
