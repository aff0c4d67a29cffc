#include "Zentor/models/SessionRegistry.h"

#include "Zentor/models/AppAccounts.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/RankCheckService.h"
#include "ZentorCore/bids/SharedBidHistory.h"
#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/CacheFolder.h"
#include "ZentorCore/rank/RankHistory.h"

#include <utility>

namespace zentor {

SessionRegistry::SessionRegistry(AppModel* model, const AppAccounts& accounts, const AppModelDependencies& dependencies,
                                 NameMask* mask, QThreadPool* pool, QObject* parent)
    : QObject(parent),
      model_(model),
      accounts_(accounts),
      rankService_(dependencies.rankService),
      defaults_(dependencies.defaults),
      clock_(dependencies.clock),
      notes_(dependencies.notes),
      mask_(mask),
      pool_(pool),
      bidHistories_(std::make_unique<BidHistoryRegistry>(dependencies.bidHistoryDirectory.empty()
                                                             ? BidHistoryStore()
                                                             : BidHistoryStore(dependencies.bidHistoryDirectory))) {}

SessionRegistry::~SessionRegistry() = default;

void SessionRegistry::setSelection(const std::optional<AppKey>& key) {
    if (key == selection_) return;
    selection_ = key;
    emit selectionChanged();
}

void SessionRegistry::dropAll() {
    for (auto& [key, session] : sessions_) session->deleteLater();
    sessions_.clear();
    emit sessionsChanged();
    setSelection(std::nullopt);
}

AppSession* SessionRegistry::session(const AppKey& key) {
    if (auto existing = sessions_.find(key); existing != sessions_.end()) return existing->second;
    std::optional<AdsAPIClient> client = accounts_.makeClient(key.accountId);
    if (!client) return nullptr;
    SessionDependencies dependencies;
    dependencies.service = rankService_ ? rankService_ : RankCheckService::live();
    dependencies.defaults = defaults_;
    dependencies.clock = clock_;
    dependencies.pool = pool_;
    dependencies.mask = mask_;
    dependencies.notes = notes_;
    dependencies.cacheDirectory = CacheFolder::standard(BundleInfo::current().identifier);
    dependencies.rankHistoryDirectory = RankHistoryStore::defaultDirectory();
    dependencies.bidHistory = bidHistories_->history(key.adamId);
    auto* made = new AppSession(key, std::move(*client), model_, std::move(dependencies), this);
    sessions_.emplace(key, made);
    emit sessionsChanged();
    return made;
}

}  // namespace zentor
