#include "Zentor/session/AppSession.h"

#include <QThreadPool>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/model/DrillLoader.h"
#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/revenuecat/model/RevenueCatModel.h"
#include "Zentor/session/DailyNumbers.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/session/SheetRequests.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zentor {

AppSession::AppSession(AppKey key, AdsAPIClient client, AppModel* model, SessionDependencies dependencies,
                       QObject* parent)
    : QObject(parent), key_(std::move(key)), client_(std::move(client)), model_(model), deps_(std::move(dependencies)) {
    if (!deps_.mask) throw std::invalid_argument("A session needs the application's name mask");
    if (!deps_.bidHistory) throw std::invalid_argument("A session needs the app's shared bid history");
    if (!deps_.defaults) deps_.defaults = std::make_shared<InMemoryDefaults>();
    parameters_ = std::make_unique<RankParameters>();
    screenState_ = std::make_unique<KeywordScreenState>(deps_.defaults);
    sheets_ = std::make_unique<SheetRequests>();

    if (!deps_.pool) {
        ownPool_ = std::make_unique<QThreadPool>();
        deps_.pool = ownPool_.get();
    }
    CampaignsDependencies campaigns;
    campaigns.defaults = deps_.defaults;
    campaigns.mask = deps_.mask;
    campaigns.adamId = key_.adamId;
    campaigns.adAccountId = client_.adAccountId();
    campaigns.loader = deps_.campaignsLoader ? deps_.campaignsLoader : DrillLoader::live(client_, deps_.pool);
    campaigns.pool = deps_.pool;
    campaigns.cacheDirectory = deps_.cacheDirectory;
    campaigns.clock = deps_.clock;
    campaigns.calendar = deps_.calendar;
    campaigns.noteDelay = deps_.noteDuration;
    if (model_ && model_->revenueCat()) campaigns.revenueCat = model_->revenueCat()->connection();
    campaigns.bundleId = [this](std::function<void(const std::optional<std::string>&)> done) {
        if (model_)
            model_->metadata()->bundleId(key_.adamId, std::move(done));
        else
            done(std::nullopt);
    };
    // Matching needs the real name, also while names are hidden.
    campaigns.appName = [this] {
        if (model_) {
            auto stored = model_->metadata()->appNames().find(key_.adamId);
            if (stored != model_->metadata()->appNames().end()) return stored->second;
        }
        return "App " + key_.adamId;
    };
    campaigns_ = new CampaignsModel(std::move(campaigns), this);
    rank_ = std::make_unique<RankRefresh>(key_.adamId, client_, deps_,
                                          [parameters = parameters_.get()] { return parameters->fetchKey(); });
    daily_ = std::make_unique<DailyNumbers>(key_.adamId, client_, deps_);
    bids_ = std::make_unique<SessionBids>(key_.adamId, deps_);
    keywordRows_ = std::make_unique<SessionRows>(*rank_, *bids_, *screenState_, *parameters_, *deps_.mask, deps_.clock);
    connectParts();
    bids_->load();
}

AppSession::~AppSession() {
    // The parts cancel their work and wait for their history writes before the pool goes; the
    // rows, which follow them, go first.
    keywordRows_.reset();
    delete campaigns_;
    campaigns_ = nullptr;
    rank_.reset();
    daily_.reset();
    bids_.reset();
    if (ownPool_) ownPool_->waitForDone();
}

std::vector<QObject*> AppSession::parts() const {
    return {parameters_.get(),  rank_.get(),   daily_.get(),      bids_.get(),
            screenState_.get(), sheets_.get(), keywordRows_.get()};
}

KeywordScreenParts AppSession::keywordScreen() const {
    return KeywordScreenParts{parameters_.get(),     rank_.get(),        bids_.get(), screenState_.get(),
                              sheets_.get(),         keywordRows_.get(), deps_.mask,  deps_.notes,
                              client_.adAccountId(), key_.adamId,        deps_.clock, deps_.calendar};
}

void AppSession::connectParts() {
    RankRefresh* rank = rank_.get();
    connect(rank, &RankRefresh::checkStored, this, &AppSession::dropTestBids);
    if (model_) {
        connect(model_.data(), &AppModel::dryRunChanged, this, [this](bool on) {
            if (!on) leaveTestMode();
        });
    }

    KeywordScreenState* state = screenState_.get();
    // Switching the campaign tables to this week loads its numbers; last week loads nothing.
    connect(state, &KeywordScreenState::rankSourceChanged, this, [this] {
        if (screenState_->rankSource() == RankSource::thisWeek) daily_->load(parameters_->slot(), false);
    });
}

AppModel* AppSession::model() const { return model_.data(); }

// ----- Loading -----

void AppSession::loadForKeywordScreens(Done done) {
    if (!done) done = [] {};
    parameters_->setKeywordScreensWantPaused(true);
    QPointer<AppSession> self(this);
    auto daily = [self, done] {
        if (self.isNull()) return;
        if (self->screenState_->rankSource() == RankSource::thisWeek) {
            self->daily_->load(self->parameters_->slot(), false, done);
        } else {
            done();
        }
    };
    if (!rank_->loading() && !rank_->servesKey(parameters_->fetchKey())) {
        rank_->refresh(false, true, false, false, daily);
    } else {
        daily();
    }
}

// ----- Bids -----

void AppSession::dropTestBids() {
    // Only the rank screens' marks go: the campaign tables keep theirs with the test amounts
    // they show until the campaigns' own refresh replaces that tree.
    bids_->clearTestBids();
    appleBids_.clear();
    bids_->dropTestAndOldEntries();
    const auto& result = rank_->result();
    if (result->appName && model_) model_->metadata()->rememberAppName(*result->appName, key_.adamId);
}

void AppSession::replaceBids(const std::map<std::int64_t, Money>& bids) {
    CheckResult changed = *rank_->result();
    for (auto& status : changed.statuses) {
        auto bid = bids.find(status.keywordId);
        if (bid == bids.end()) continue;
        status.currentBid = bid->second;
        status.bidInherited = false;
    }
    rank_->setResult(std::move(changed));
}

void AppSession::applyVerifiedBids(const std::map<std::int64_t, Money>& bids) {
    if (!rank_->result() || bids.empty()) return;
    replaceBids(bids);
    std::set<std::int64_t> ids;
    for (const auto& [id, bid] : bids) {
        ids.insert(id);
        appleBids_.erase(id);
    }
    bids_->unmarkTestBids(ids);
}

void AppSession::applyTestBids(const std::map<std::int64_t, Money>& bids) {
    if (!rank_->result()) return;
    // A keyword's first test bid covers Apple's; a later one covers only a test amount.
    for (const KeywordRankStatus& status : rank_->result()->statuses) {
        if (bids.count(status.keywordId))
            appleBids_.try_emplace(status.keywordId, status.currentBid, status.bidInherited);
    }
    replaceBids(bids);
    std::set<std::int64_t> ids;
    for (const auto& [id, bid] : bids) ids.insert(id);
    bids_->markTestBids(ids);
}

void AppSession::leaveTestMode() {
    ++testModeEnds_;
    AppleBids restored = campaigns_->testBids()->realBids();
    campaigns_->tree()->forgetTestBids();
    if (rank_->result() && !appleBids_.empty()) {
        CheckResult shown = *rank_->result();
        if (putBackAppleBids(shown.statuses, appleBids_)) rank_->setResult(std::move(shown));
    }
    // The rank check's own record of Apple's bid wins over the campaigns'.
    for (const auto& [id, bid] : appleBids_) restored.insert_or_assign(id, bid);
    appleBids_.clear();
    bids_->clearTestBids();
    // Their notes ("(test)") and the recent-raise skips they cause go with them.
    const auto& entries = bids_->history().entries;
    if (std::any_of(entries.begin(), entries.end(), [](const BidHistoryEntry& entry) { return entry.isTest; }))
        bids_->dropTestAndOldEntries();
    if (!restored.empty()) emit appleBidsRestored(restored);
}

}  // namespace zentor
