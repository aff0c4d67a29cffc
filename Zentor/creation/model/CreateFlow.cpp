#include "Zentor/creation/model/CreateFlow.h"

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/SessionBids.h"
#include "ZentorCore/creation/CreationReload.h"
#include "ZentorCore/creation/CreationReveal.h"
#include "ZentorCore/creation/CreationRunner.h"
#include "ZentorCore/creation/LiveCampaignCreator.h"

#include <utility>

namespace zentor {

std::optional<CreateFlow::Step> CreateFlow::stepFromRaw(int raw) {
    switch (raw) {
        case 0: return Step::form;
        case 1: return Step::review;
        case 2: return Step::result;
        default: return std::nullopt;
    }
}

CreateFlow::CreateFlow(QObject* parent) : QObject(parent) {}

CreateFlow::~CreateFlow() = default;

void CreateFlow::setStep(Step step) {
    if (step_ == step) return;
    step_ = step;
    emit stepChanged();
}

void CreateFlow::setRunning(bool on) {
    if (running_ == on) return;
    running_ = on;
    emit runningChanged();
}

void CreateFlow::run(const CreationPlan& plan, AppSession* session, AppModel* model,
                     std::optional<std::string> accountCurrency) {
    if (step_ != Step::review || running_ || !session) return;
    const bool dryRun = model && model->dryRun();
    runDryRun_ = dryRun;
    setRunning(true);
    session_ = session;
    model_ = model;
    std::shared_ptr<CampaignCreating> live = creatorFactory_
                                                 ? std::shared_ptr<CampaignCreating>(creatorFactory_(session->client()))
                                                 : std::make_shared<LiveCampaignCreator>(session->client());
    // No stop token: a run that started goes on to its end whatever happens to the sheet.
    runThenApplyOnMainThread(
        session->workerPool(), this,
        [plan, live, dryRun, accountCurrency = std::move(accountCurrency)] {
            return CreationRunner::run(plan, *live, dryRun, accountCurrency);
        },
        [this, dryRun](CreationReport report) { finishRun(std::move(report), dryRun); });
}

void CreateFlow::finishRun(CreationReport report, bool dryRun) {
    const bool reload = !dryRun && mayHaveCreatedAtApple(report);
    // What Apple said of the keywords just created marks them as the application's own, so
    // their modification time never reads as an edit made elsewhere.
    if (!dryRun && session_) session_->bids()->noteCreated(report.createdKeywordStamps());
    // The sidebar counts the account's campaigns of each app; Apple may hold one more now.
    if (!dryRun && model_ && session_ && (report.campaign || report.campaignUnknown))
        model_->accounts()->reloadApps(session_->key().accountId);
    report_ = std::move(report);
    emit reportChanged();
    setStep(Step::result);
    QPointer<CreateFlow> self(this);
    auto end = [self] {
        if (!self) return;
        self->setRunning(false);
        if (self->released_) self->deleteLater();
    };
    if (reload && session_ && session_->campaigns()) {
        QPointer<CampaignsModel> campaigns = session_->campaigns();
        campaigns->range()->refresh(true, false, [self, campaigns, end] {
            if (self && campaigns && self->report_) showCreated(*campaigns, *self->report_);
            end();
        });
    } else {
        end();
    }
}

void CreateFlow::showCreated(CampaignsModel& campaigns, const CreationReport& report) {
    const DrillFilters& filters = campaigns.filters()->filters();
    static const std::vector<CampaignNode> none;
    const std::vector<CampaignNode>& reloaded =
        campaigns.tree()->result() ? campaigns.tree()->result()->campaigns : none;
    const StatusFilter status = statusFilterAfterCreation(filters.status(), report, reloaded);
    if (status != filters.status()) campaigns.filters()->setFilters(DrillFilters(status, filters.countries()));
}

void CreateFlow::release() {
    released_ = true;
    if (!running_) deleteLater();
}

}  // namespace zentor
