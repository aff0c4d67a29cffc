#pragma once

#include <QPointer>
#include <QWidget>

#include "Zentor/shell/UpdatedStatus.h"

namespace zentor {

class CampaignsModel;
class KeywordScreenState;
class RankRefresh;

// The status state of the rank check: busy while it loads, its progress message, when it was
// fetched, the days of the shown result and the note of the last refresh.
UpdatedStatusState rankStatusState(const RankRefresh& rank);
// The same for the campaign screens' drill-down.
UpdatedStatusState campaignsStatusState(const CampaignsModel& campaigns);
// The state of the keyword screens' current mode: the rank check in the rank mode, the
// campaigns model (if any) in the campaigns mode.
UpdatedStatusState detailStatusState(const KeywordScreenState& state, const RankRefresh& rank,
                                     const CampaignsModel* campaigns);

// The status item at the end of the detail screen's toolbar: one UpdatedStatus that follows
// the current mode's model and whose refresh button runs the window's refresh action.
class DetailStatusControls : public QWidget {
    Q_OBJECT

public:
    // A session's parts; without a rank check or screen state (no session) the item stays empty.
    DetailStatusControls(RankRefresh* rank, CampaignsModel* campaigns, KeywordScreenState* state, RefreshAction refresh,
                         Clock clock = systemClock(), QWidget* parent = nullptr);

    UpdatedStatus* status() const { return status_; }

private:
    void follow();

    QPointer<RankRefresh> rank_;
    QPointer<CampaignsModel> campaigns_;
    QPointer<KeywordScreenState> state_;
    UpdatedStatus* status_ = nullptr;
};

}  // namespace zentor
