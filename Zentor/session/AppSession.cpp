#include "Zentor/session/AppSession.h"

#include <algorithm>
#include <utility>

#include <QThreadPool>
#include <QTimer>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/shell/model/AppModel.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/bids/SharedBidHistory.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor {

namespace {

constexpr const char* detailModeKey = "detail.mode";

}  // namespace

AppSession::AppSession(AppKey key, AdsAPIClient client, AppModel* model, SessionDependencies dependencies,
                       QObject* parent)
    : QObject(parent), key_(std::move(key)), client_(std::move(client)), model_(model),
      deps_(std::move(dependencies)), cache_(deps_.cacheDirectory), dailyCache_(deps_.cacheDirectory) {
    if (!deps_.defaults) deps_.defaults = std::make_shared<InMemoryDefaults>();
    if (!deps_.mask) deps_.mask = &NameMask::shared();
    mode_ = modeFromDefaults(*deps_.defaults);
    rankSource_ = savedRankSource(*deps_.defaults);
    campaigns_ = new CampaignsModel(this);

    rowsTimer_ = new QTimer(this);
    rowsTimer_->setSingleShot(true);
    rowsTimer_->setInterval(0);
    connect(rowsTimer_, &QTimer::timeout, this, [this] {
        emit rowsChanged();
        // Every reader has its new rows now; the statuses they pointed into may go.
        retiredPrepared_.clear();
    });
    connect(deps_.mask, &NameMask::enabledChanged, this, [this] { invalidatePrepared(); });

    noteTimer_ = new QTimer(this);
    noteTimer_->setSingleShot(true);
    noteTimer_->setTimerType(Qt::PreciseTimer);
    noteTimer_->setInterval(static_cast<int>(deps_.noteDuration.count()));
    connect(noteTimer_, &QTimer::timeout, this, [this] { setRefreshNote(std::nullopt); });

    if (!deps_.pool) {
        ownPool_ = std::make_unique<QThreadPool>();
        deps_.pool = ownPool_.get();
    }
    historyQueue_ = std::make_unique<QThreadPool>();
    historyQueue_->setMaxThreadCount(1);
    sharedHistory_ = deps_.bidHistory ? deps_.bidHistory : BidHistoryRegistry::shared().history(key_.adamId);
    loadBidHistory();
}

AppSession::~AppSession() {
    lifetimeStop_.request_stop();
    if (currentFetch_) currentFetch_->stop.request_stop();
    dailyStop_.request_stop();
    sharedHistory_->removeListener(historyListener_);
    // Every history write asked for reaches the file before the session goes.
    historyQueue_->waitForDone();
    if (ownPool_) ownPool_->waitForDone();
}

AppModel* AppSession::model() const { return model_.data(); }

// ----- Parameters -----

void AppSession::setPeriod(Period period) {
    if (assignIfChanged(period_, period)) emit periodChanged();
}

void AppSession::setRangeDays(std::int64_t days) {
    if (assignIfChanged(rangeDays_, days)) emit rangeDaysChanged();
}

void AppSession::setSlot(Slot slot) {
    if (assignIfChanged(slot_, slot)) emit slotChanged();
}

void AppSession::setIncludePaused(bool on) {
    if (!assignIfChanged(includePaused_, on)) return;
    emit includePausedChanged();
    invalidatePrepared();
}

void AppSession::setKeywordScreensWantPaused(bool on) {
    if (assignIfChanged(keywordScreensWantPaused_, on)) emit keywordScreensWantPausedChanged();
}

FetchKey AppSession::fetchKey() const {
    return FetchKey{period_, rangeDays_, slot_, includePaused_ || keywordScreensWantPaused_};
}

std::string AppSession::rangeLabel(std::int64_t days) const { return rangeLabel(period_, days); }

std::string AppSession::rangeLabel(Period period, std::int64_t days) {
    if (period == Period::daily) return "Last " + formatInt(days) + " days";
    if (days == 7) return "Last week";
    return "Last " + formatInt((days + 6) / 7) + " weeks";
}

// ----- Detail screen -----

void AppSession::setMode(DetailMode mode) {
    const bool changed = assignIfChanged(mode_, mode);
    try {
        deps_.defaults->set(detailModeKey, rawValue(mode_));
    } catch (const std::exception&) {
        // The choice stays for this run; the next assignment writes it again.
    }
    if (changed) emit modeChanged();
}

DetailMode AppSession::modeFromDefaults(const UserDefaults& defaults) {
    std::optional<nlohmann::json> stored;
    try {
        stored = defaults.value(detailModeKey);
    } catch (const std::exception&) {
        return DetailMode::campaigns;
    }
    if (stored && stored->is_string() && stored->get<std::string>() == rawValue(DetailMode::rank)) {
        return DetailMode::rank;
    }
    return DetailMode::campaigns;
}

void AppSession::setRankSource(RankSource source) {
    const bool toThisWeek = rankSource_ != RankSource::thisWeek && source == RankSource::thisWeek;
    const bool changed = assignIfChanged(rankSource_, source);
    try {
        deps_.defaults->set(rankSourceDefaultsKey, rawValue(rankSource_));
    } catch (const std::exception&) {
        // As for the mode.
    }
    if (changed) emit rankSourceChanged();
    // Switching to last week loads nothing.
    if (toThisWeek) loadDaily(false);
}

void AppSession::setFilter(KeywordFilter filter) {
    if (!assignIfChanged(filter_, std::move(filter))) return;
    emit filterChanged();
    invalidateRows();
}

void AppSession::setCampaignSearch(std::string search) {
    if (assignIfChanged(campaignSearch_, std::move(search))) emit campaignSearchChanged();
}

void AppSession::setSortOrder(KeywordSortOrder order) {
    if (!assignIfChanged(sortOrder_, std::move(order))) return;
    emit sortOrderChanged();
    invalidateRows();
}

void AppSession::setSelection(std::set<std::string> rowIds) {
    if (assignIfChanged(selection_, std::move(rowIds))) emit selectionChanged();
}

// ----- Shown result -----

void AppSession::setResult(std::optional<CheckResult> result) {
    result_ = std::move(result);
    emit resultChanged();
    invalidatePrepared();
}

void AppSession::setResultKey(std::optional<FetchKey> key) {
    if (!assignIfChanged(resultKey_, key)) return;
    emit resultKeyChanged();
    invalidatePrepared();
}

void AppSession::setFetchedAt(std::optional<TimePoint> at) {
    if (assignIfChanged(fetchedAt_, at)) emit fetchedAtChanged();
}

void AppSession::setFromCache(bool on) {
    fromCache_ = on;
}

void AppSession::setTrends(std::map<std::string, RankTrend> trends) {
    if (!assignIfChanged(trends_, std::move(trends))) return;
    emit trendsChanged();
    invalidateRows();
}

void AppSession::setLoading(bool on) {
    if (assignIfChanged(loading_, on)) emit loadingChanged();
}

void AppSession::setProgress(std::optional<CheckProgress> progress) {
    if (assignIfChanged(progress_, std::move(progress))) emit progressChanged();
}

void AppSession::setError(std::optional<std::string> error) {
    if (assignIfChanged(error_, std::move(error))) emit errorChanged();
}

void AppSession::setRefreshNote(std::optional<std::string> note) {
    if (assignIfChanged(refreshNote_, std::move(note))) emit refreshNoteChanged();
}

// ----- Sheets -----

void AppSession::setRaiseTargets(std::optional<std::vector<KeywordRankStatus>> targets) {
    if (assignIfChanged(raiseTargets_, std::move(targets))) emit raiseTargetsChanged();
}

void AppSession::setDailyRankRequest(std::optional<DailyRankRequest> request) {
    if (assignIfChanged(dailyRankRequest_, std::move(request))) emit dailyRankRequestChanged();
}

void AppSession::setChangeBidRequest(std::optional<ChangeBidRequest> request) {
    changeBidRequest_ = std::move(request);
    emit changeBidRequestChanged();
}

void AppSession::setCreateRequest(std::optional<CreateRequest> request) {
    createRequest_ = std::move(request);
    emit createRequestChanged();
}

// ----- Bids -----

void AppSession::setTestBidIds(std::set<std::int64_t> ids) {
    if (!assignIfChanged(testBidIds_, std::move(ids))) return;
    emit testBidIdsChanged();
    // The rows show test bids; their readers hear of it with the rest of the batch.
    invalidateRows();
}

void AppSession::setBidHistory(BidHistory history) {
    if (!assignIfChanged(bidHistory_, std::move(history))) return;
    historyIndexValid_ = false;
    emit bidHistoryChanged();
    invalidateRows();
}

}  // namespace zentor
