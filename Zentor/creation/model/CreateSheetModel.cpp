#include "Zentor/creation/model/CreateSheetModel.h"

#include <QTimer>

#include "Zentor/campaigns/model/CampaignsLoadStatus.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/session/AppSession.h"

namespace zentor {

CreateSheetModel::CreateSheetModel(AppSession* session, QObject* parent)
    : QObject(parent), session_(session), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &CreateSheetModel::recomputeNow);
    if (!session) return;
    if (CampaignsModel* campaigns = session->campaigns()) {
        connect(campaigns->tree(), &CampaignsTree::resultChanged, this, &CreateSheetModel::scheduleRecompute);
        connect(campaigns->tree()->status(), &CampaignsLoadStatus::failedIdsChanged, this,
                &CreateSheetModel::scheduleRecompute);
    }
    if (NameMask* mask = session->mask())
        connect(mask, &NameMask::enabledChanged, this, &CreateSheetModel::scheduleRecompute);
    if (AppModel* model = session->model())
        connect(model, &AppModel::dryRunChanged, this, &CreateSheetModel::scheduleRecompute);
}

CreateSheetModel::~CreateSheetModel() = default;

AppSession* CreateSheetModel::session() const { return session_.data(); }

void CreateSheetModel::recomputeNow() {
    timer_->stop();
    recompute();
    emit changed();
}

bool CreateSheetModel::pending() const { return timer_->isActive(); }

void CreateSheetModel::scheduleRecompute() {
    if (!timer_->isActive()) timer_->start();
}

const std::vector<CampaignNode>& CreateSheetModel::loadedCampaigns() const {
    static const std::vector<CampaignNode> none;
    if (!session_ || !session_->campaigns() || !session_->campaigns()->tree()->result()) return none;
    return session_->campaigns()->tree()->result()->campaigns;
}

bool CreateSheetModel::childrenFailed(std::optional<std::int64_t> campaignId) const {
    return campaignId && session_ && session_->campaigns() &&
           session_->campaigns()->tree()->status()->failedIds().count(*campaignId);
}

void CreateSheetModel::retryChildren() {
    if (childrenAskedFor_ && session_ && session_->campaigns())
        session_->campaigns()->tree()->retry(*childrenAskedFor_);
}

void CreateSheetModel::loadChildrenOf(std::optional<std::int64_t> campaignId) {
    if (askedForChildren_ && childrenAskedFor_ == campaignId) return;
    askedForChildren_ = true;
    childrenAskedFor_ = campaignId;
    if (campaignId && session_ && session_->campaigns()) session_->campaigns()->tree()->loadChildren(*campaignId);
}

}  // namespace zentor
