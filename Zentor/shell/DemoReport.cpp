#include "Zentor/shell/DemoReport.h"

#include "Zentor/campaigns/model/CampaignsLoadStatus.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionRows.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/NumberText.h"

#include <cstdio>

namespace zentor {

namespace {

void writeToStandardOutput(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

bool DemoReport::requested(const EnvironmentLookup& environment) {
    const std::optional<std::string> value = environment(variable);
    return value && *value == "1";
}

DemoReport::DemoReport(AppModel* model, Writer write, QObject* parent)
    : QObject(parent), model_(model), write_(write ? std::move(write) : Writer(writeToStandardOutput)) {
    if (!model_) return;
    // The first load ends a start; later ones (a reconnect) end on their own.
    connect(model_->accounts(), &AppAccounts::startFinished, this, &DemoReport::followAccounts);
    connect(model_->accounts(), &AppAccounts::loadFinished, this, &DemoReport::followAccounts);
    connect(model_->sessions(), &SessionRegistry::selectionChanged, this, &DemoReport::followSelection);
}

void DemoReport::followAccounts() {
    if (model_->accounts()->list().empty()) return;
    std::size_t apps = 0;
    std::optional<AppKey> first;
    for (const AccountItem& account : model_->accounts()->list()) {
        if (account.state.kind() != AccountItem::State::Kind::ready) continue;
        for (const AppEntry& entry : account.state.entries()) {
            ++apps;
            if (!first) first = AppKey{account.id, entry.adamId};
        }
    }
    say("demo: accounts loaded: " + counted(static_cast<std::int64_t>(model_->accounts()->list().size()), "account") +
        ", " + counted(static_cast<std::int64_t>(apps), "app"));
    if (model_->dryRun()) say("demo: test mode on");
    if (first && !model_->sessions()->selection()) model_->sessions()->setSelection(first);
}

void DemoReport::followSelection() {
    AppSession* session =
        model_->sessions()->selection() ? model_->sessions()->session(*model_->sessions()->selection()) : nullptr;
    if (!session || session == followed_) return;
    followed_ = session;
    connect(session->rank(), &RankRefresh::resultChanged, this, [this, session] { followRank(session); });
    connect(session->rank(), &RankRefresh::loadingChanged, this, [this, session] { followRank(session); });
    if (CampaignsModel* campaigns = session->campaigns()) {
        connect(campaigns->tree(), &CampaignsTree::resultChanged, this, [this, session] { followCampaigns(session); });
        connect(campaigns->tree()->status(), &CampaignsLoadStatus::loadingChanged, this,
                [this, session] { followCampaigns(session); });
        connect(campaigns->revenue(), &CampaignsRevenue::attributionChanged, this,
                [this, session] { followCampaigns(session); });
    }
    followRank(session);
    followCampaigns(session);
    // The area on screen loads itself; the other one is loaded too, so that both are ready.
    if (session->screenState()->mode() == DetailMode::rank) {
        if (CampaignsModel* campaigns = session->campaigns()) campaigns->range()->refresh(false, false);
    } else {
        session->rank()->refresh(false, true, false, false);
    }
}

void DemoReport::followRank(AppSession* session) {
    if (session->rank()->loading() || !session->rank()->result()) return;
    say("demo: rank check loaded: " +
        counted(static_cast<std::int64_t>(session->rank()->result()->statuses.size()), "keyword") + ", " +
        formatInt(session->keywordRows()->verdictCounts().behind) + " behind");
}

void DemoReport::followCampaigns(AppSession* session) {
    const CampaignsModel* campaigns = session->campaigns();
    if (!campaigns || campaigns->tree()->status()->loading() || !campaigns->tree()->result()) return;
    say("demo: campaigns loaded: " +
        counted(static_cast<std::int64_t>(campaigns->tree()->result()->campaigns.size()), "campaign"));
    if (campaigns->revenue()->attribution())
        say("demo: revenue loaded");
    else if (campaigns->revenue()->rcState().kind != CampaignsRevenue::RCState::Kind::loading)
        say("demo: revenue " + campaigns->revenue()->rcState().word());
}

void DemoReport::say(const std::string& line) {
    if (!said_.insert(line).second) return;
    write_(line);
}

}  // namespace zentor
