#pragma once

#include <QObject>
#include <QPointer>

#include "Zentor/creation/model/CreateRequest.h"
#include "Zentor/foundation/AppKey.h"
#include "Zentor/session/ChangeBidRequest.h"
#include "Zentor/session/DailyNumbers.h"
#include "Zentor/session/DailyRankRequest.h"
#include "Zentor/session/DetailMode.h"
#include "Zentor/session/FetchKey.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SessionDependencies.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/bids/BidHistory.h"
#include "ZentorCore/rank/DailyShareCache.h"
#include "ZentorCore/rank/DailyShareIndex.h"
#include "ZentorCore/rank/KeywordFilter.h"
#include "ZentorCore/rank/KeywordRows.h"
#include "ZentorCore/rank/RankCache.h"
#include "ZentorCore/rank/RankHistory.h"
#include "ZentorCore/rank/ZentorService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

class QThreadPool;
class QTimer;

namespace zentor {

class AppModel;
class CampaignsModel;

// The session of one promoted app of one ad account: the parameters of its rank check, the
// keyword screens' filter, sort, selection and rows, and the requests that open sheets. It
// owns three parts and speaks for them, so that the screens hold one object: the shown rank
// check with its loading (RankRefresh), the daily numbers (DailyNumbers), and the app's bid
// history with the test bids (SessionBids); their signals are the session's own. The root
// model makes one per AppKey and owns it; the session refers back to the model without
// owning it.
//
// It lives on the main thread. Setters tell observers only about a change, except those of
// the result and the two sheet requests, which always tell. Cache files, trends, snapshots,
// history writes and the network run on the worker pool and come back to the main thread;
// dropping the session cancels its work and drops what is still to come.
class AppSession : public QObject {
    Q_OBJECT

public:
    // The dependencies' name mask and bid history must be set (std::invalid_argument
    // otherwise): they are the application's, handed on by the root model, or a test's own.
    AppSession(AppKey key, AdsAPIClient client, AppModel* model, SessionDependencies dependencies,
               QObject* parent = nullptr);
    ~AppSession() override;

    const AppKey& key() const { return key_; }
    // The name mask and the row notes the session's screens show (notes may be null).
    NameMask* mask() const { return deps_.mask; }
    NotesModel* notes() const { return deps_.notes; }
    // The client of the key's ad account.
    const AdsAPIClient& client() const { return client_; }
    // Null once the model is gone.
    AppModel* model() const;
    CampaignsModel* campaigns() const { return campaigns_; }
    // Where the session's network and file work runs.
    QThreadPool* workerPool() const { return deps_.pool; }
    // The settings the session and its screens keep their choices in.
    const std::shared_ptr<UserDefaults>& defaults() const { return deps_.defaults; }
    // The session's clock and the user's calendar, for the times rows and sheets tell
    // ("raised 3 days ago").
    TimePoint now() const { return deps_.clock(); }
    const ZonedCalendar& calendar() const { return deps_.calendar; }
    const RankCache& cache() const { return rank_->cache(); }
    const DailyShareCache& dailyCache() const { return daily_->cache(); }

    // ----- The rank check's parameters -----

    Period period() const { return period_; }
    void setPeriod(Period period);
    std::int64_t rangeDays() const { return rangeDays_; }
    void setRangeDays(std::int64_t days);
    Slot slot() const { return slot_; }
    void setSlot(Slot slot);
    bool includePaused() const { return includePaused_; }
    void setIncludePaused(bool on);
    // Set once the campaign screens' keyword tables load, and never cleared.
    bool keywordScreensWantPaused() const { return keywordScreensWantPaused_; }
    void setKeywordScreensWantPaused(bool on);
    // Period, days, slot, and paused campaigns when the user or the keyword tables want them.
    FetchKey fetchKey() const;

    // "Last week", "Last 2 weeks", "Last 7 days" for the current period.
    std::string rangeLabel(std::int64_t days) const;
    static std::string rangeLabel(Period period, std::int64_t days);

    // ----- The detail screen -----

    DetailMode mode() const { return mode_; }
    // Stores "detail.mode" on every assignment.
    void setMode(DetailMode mode);
    // "Rank" gives the rank area; anything else, or nothing, the campaigns.
    static DetailMode modeFromDefaults(const UserDefaults& defaults);

    // Where the campaign screens' keyword tables take rank and share from. Stores
    // "rank.source" on every assignment.
    RankSource rankSource() const { return rankSource_; }
    void setRankSource(RankSource source);

    const KeywordFilter& filter() const { return filter_; }
    void setFilter(KeywordFilter filter);
    const std::string& campaignSearch() const { return campaignSearch_; }
    void setCampaignSearch(std::string search);
    const KeywordSortOrder& sortOrder() const { return sortOrder_; }
    void setSortOrder(KeywordSortOrder order);
    const std::set<std::string>& selection() const { return selection_; }
    void setSelection(std::set<std::string> rowIds);

    // ----- The shown rank check -----

    const std::shared_ptr<const CheckResult>& result() const { return rank_->result(); }
    // The shown result's statuses, in place; empty while none is shown.
    const std::vector<KeywordRankStatus>& resultStatuses() const;
    // Always tells observers.
    void setResult(std::optional<CheckResult> result) { rank_->setResult(std::move(result)); }
    const std::optional<FetchKey>& resultKey() const { return rank_->resultKey(); }
    const std::optional<TimePoint>& fetchedAt() const { return rank_->fetchedAt(); }
    bool fromCache() const { return rank_->fromCache(); }
    const std::map<std::string, RankTrend>& trends() const { return rank_->trends(); }
    bool loading() const { return rank_->loading(); }
    const std::optional<CheckProgress>& progress() const { return rank_->progress(); }
    const std::optional<std::string>& error() const { return rank_->error(); }
    const std::optional<std::string>& refreshNote() const { return rank_->refreshNote(); }

    // ----- Loading the rank check (see RankRefresh) -----

    using Done = std::function<void()>;

    // Brings the shown result in line with fetchKey(), from the shown result, the rank cache
    // or Apple.
    std::stop_source refresh(bool force, bool fetch, bool checkStale, bool silent, Done done = {}) {
        return rank_->refresh(force, fetch, checkStale, silent, std::move(done));
    }
    RankRules currentRules() const { return rank_->currentRules(); }
    RankCacheKey rankCacheKey(const FetchKey& key) const { return rank_->rankCacheKey(key); }
    RankCacheKey rankCacheKey(const FetchKey& key, const RankRules& rules) const {
        return rank_->rankCacheKey(key, rules);
    }
    void loadCachedRank(const FetchKey& key, std::function<void(bool usable)> done) {
        rank_->loadCachedRank(key, std::move(done));
    }
    void autoRefreshIfStale(TimePoint now, Done done = {}) { rank_->autoRefreshIfStale(now, std::move(done)); }
    // Shows the note for its full time (4 seconds), replacing any earlier one.
    void showNote(const std::string& text) { rank_->showNote(text); }
    // The keyword tables of the campaign screens: paused campaigns from now on, the rank
    // check unless it is loading or shown, and this week's daily numbers when they are used.
    void loadForKeywordScreens(Done done = {});

    // ----- Daily numbers (see DailyNumbers) -----

    const DailyShareIndex& dailyIndex() const { return daily_->index(); }
    const std::optional<DailyShareCacheKey>& dailyKey() const { return daily_->key(); }
    const std::optional<TimePoint>& dailySavedAt() const { return daily_->savedAt(); }
    bool dailyLoading() const { return daily_->loading(); }
    const std::optional<std::string>& dailyError() const { return daily_->error(); }
    // This week's key for the ad slot as it is now.
    DailyShareCacheKey currentDailyKey() const { return daily_->currentKey(slot_); }
    // Brings the daily numbers in line with this week's key for the ad slot as it is now.
    void loadDaily(bool force, Done done = {}) { daily_->load(slot_, force, std::move(done)); }
    void fetchDaily(const DailyShareCacheKey& key, const DayRange& range, bool automatic, Done done = {}) {
        daily_->fetch(key, range, automatic, std::move(done));
    }

    // ----- Sheets -----

    const std::optional<std::vector<KeywordRankStatus>>& raiseTargets() const { return raiseTargets_; }
    void setRaiseTargets(std::optional<std::vector<KeywordRankStatus>> targets);
    const std::optional<DailyRankRequest>& dailyRankRequest() const { return dailyRankRequest_; }
    void setDailyRankRequest(std::optional<DailyRankRequest> request);
    const std::optional<ChangeBidRequest>& changeBidRequest() const { return changeBidRequest_; }
    void setChangeBidRequest(std::optional<ChangeBidRequest> request);  // always tells
    const std::optional<CreateRequest>& createRequest() const { return createRequest_; }
    void setCreateRequest(std::optional<CreateRequest> request);  // always tells

    // ----- Bids (see SessionBids) -----

    const std::set<std::int64_t>& testBidIds() const { return bids_->testBidIds(); }
    // The app's history, following the one shared by every session of the app.
    const BidHistory& bidHistory() const { return bids_->history(); }
    // The changes of one keyword, from an index made once per bid history: the rows and their
    // displays look a keyword up without going through the whole history.
    const BidHistory& historyOf(std::int64_t keywordId) { return bids_->historyOf(keywordId); }
    // Records the successful changes now (test entries stay in memory only).
    void recordBidChanges(const std::vector<BidChangeResult>& results, bool isTest) { bids_->record(results, isTest); }
    // A live apply once Apple's read-back is in, in one history update (one file write).
    void recordVerifiedChanges(const std::vector<BidChangeResult>& results,
                               const std::map<std::int64_t, EntryVerification>& verifications,
                               const std::map<std::int64_t, std::string>& stamps,
                               const std::set<std::int64_t>& writtenIds) {
        bids_->recordVerified(results, verifications, stamps, writtenIds);
    }
    // Apple's modification stamps of the keywords just written.
    void noteAppleStamps(const std::map<std::int64_t, std::string>& stamps, const std::set<std::int64_t>& writtenIds) {
        bids_->noteAppleStamps(stamps, writtenIds);
    }
    // Keywords just created at Apple with the modification stamps the creation brought back.
    void noteCreatedKeywords(const std::map<std::int64_t, std::string>& stamps) { bids_->noteCreated(stamps); }
    // Bids read back from Apple replace the shown ones (and are no longer test bids).
    void applyVerifiedBids(const std::map<std::int64_t, Money>& bids);
    // Bids set in test mode replace the shown ones and are marked as test bids.
    void applyTestBids(const std::map<std::int64_t, Money>& bids);
    // Waits until every history write asked for so far has reached the file.
    void flushBidHistory() { bids_->flush(); }

    // ----- Keyword rows -----

    // The shown result's statuses that the paused-campaign choice lets through.
    std::vector<KeywordRankStatus> visibleStatuses() const;
    // The visible statuses through the filter (keeping pending bid changes), with their
    // trends, sorted. Rebuilt at most once per batch of changes; the statuses they point to
    // live until the next result or Hide Names change.
    const std::vector<KeywordRow>& rows();
    const VerdictCounts& verdictCounts();
    // The visible statuses whose row id is selected, in their order.
    std::vector<KeywordRankStatus> selectedStatuses() const;
    // A campaign screen's "Show in Rank": every kind, every country, the keyword searched
    // (or, with names hidden and no search asked for, its rows selected), and the rank area.
    void showInRank(const std::string& text, std::int64_t keywordId, bool useSearch);
    // The keyword's newest bid change applies to the status's country and is later than the
    // shown report.
    bool keepPendingRow(const KeywordRankStatus& status) const;
    // The last day of the shown report; without one, yesterday.
    std::string reportEnd() const;

signals:
    void periodChanged();
    void rangeDaysChanged();
    void slotChanged();
    void includePausedChanged();
    void keywordScreensWantPausedChanged();
    void modeChanged();
    void rankSourceChanged();
    void filterChanged();
    void campaignSearchChanged();
    void sortOrderChanged();
    void selectionChanged();
    void resultChanged();
    void resultKeyChanged();
    void fetchedAtChanged();
    void trendsChanged();
    void loadingChanged();
    void progressChanged();
    void errorChanged();
    void refreshNoteChanged();
    void raiseTargetsChanged();
    void dailyRankRequestChanged();
    void changeBidRequestChanged();
    void createRequestChanged();
    void testBidIdsChanged();
    void bidHistoryChanged();
    void dailyIndexChanged();
    void dailyKeyChanged();
    void dailyLoadingChanged();
    void dailyErrorChanged();
    // Once per batch of changes that may change the rows or the counts.
    void rowsChanged();
    // The statuses the rows point into are being made anew (a new result or scope, Hide Names):
    // anything kept per status must be dropped. The old statuses last until rowsChanged.
    void statusesReplaced();

private:
    // The parts tell; the session tells the same, and what the rows show follows.
    void connectParts();
    // A check fetched from Apple replaced the result: its test bids and test entries go.
    void dropTestBids();
    void clearCountryNoLongerShown();
    void replaceBids(const std::map<std::int64_t, Money>& bids);

    // The rows and counts are stale; tell their readers once the batch is over.
    void invalidateRows();
    void invalidatePrepared();
    void ensurePrepared();
    StatusAliases maskAliases(const KeywordRankStatus& status) const;

    AppKey key_;
    AdsAPIClient client_;
    QPointer<AppModel> model_;
    SessionDependencies deps_;
    CampaignsModel* campaigns_ = nullptr;

    Period period_ = Period::weekly;
    std::int64_t rangeDays_ = 7;
    Slot slot_ = Slot::first;
    bool includePaused_ = false;
    bool keywordScreensWantPaused_ = false;
    DetailMode mode_ = DetailMode::campaigns;
    RankSource rankSource_ = RankSource::lastWeek;
    KeywordFilter filter_{KeywordFilter::defaultKinds(), std::nullopt, ""};
    std::string campaignSearch_;
    KeywordSortOrder sortOrder_ = defaultKeywordSortOrder();
    std::set<std::string> selection_;
    std::optional<std::vector<KeywordRankStatus>> raiseTargets_;
    std::optional<DailyRankRequest> dailyRankRequest_;
    std::optional<ChangeBidRequest> changeBidRequest_;
    std::optional<CreateRequest> createRequest_;

    // Derived rows, rebuilt on the first read after a change.
    std::unique_ptr<PreparedKeywordRows> prepared_;
    // Replaced ones, alive until the batch's rowsChanged has been delivered.
    std::vector<std::unique_ptr<PreparedKeywordRows>> retiredPrepared_;
    std::vector<KeywordRow> rows_;
    VerdictCounts counts_;
    bool rowsValid_ = false;
    bool countsValid_ = false;
    QTimer* rowsTimer_ = nullptr;

    // Without a pool from the root model, one of the session's own; it outlives the parts.
    std::unique_ptr<QThreadPool> ownPool_;
    std::unique_ptr<RankRefresh> rank_;
    std::unique_ptr<DailyNumbers> daily_;
    std::unique_ptr<SessionBids> bids_;
};

}  // namespace zentor
