#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "Zentor/session/ChangeBidRequest.h"
#include "Zentor/creation/model/CreateRequest.h"
#include "Zentor/session/DailyRankRequest.h"
#include "Zentor/session/DetailMode.h"
#include "Zentor/session/FetchKey.h"
#include "Zentor/session/SessionDependencies.h"
#include "Zentor/foundation/AppKey.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/bids/BidHistory.h"
#include "ZentorCore/rank/DailyShareCache.h"
#include "ZentorCore/rank/DailyShareIndex.h"
#include "ZentorCore/rank/KeywordFilter.h"
#include "ZentorCore/rank/KeywordRows.h"
#include "ZentorCore/rank/RankCache.h"
#include "ZentorCore/rank/RankHistory.h"
#include "ZentorCore/rank/ZentorService.h"

class QThreadPool;
class QTimer;

namespace zentor {

class AppModel;
class CampaignsModel;
class SharedBidHistory;

// The session of one promoted app of one ad account: the parameters of its rank check, the
// shown check with its load state, the daily numbers, the keyword screens' filter, sort and
// selection, the requests that open sheets, and the app's bid history and test bids. The
// root model makes one per AppKey and owns it; the session refers back to the model without
// owning it.
//
// It lives on the main thread. Setters tell observers only about a change, except those of
// the result and the two sheet requests, which always tell. Cache files, trends, snapshots,
// history writes and the network run on the worker pool and come back to the main thread;
// dropping the session cancels its work and drops what is still to come.
class AppSession : public QObject {
    Q_OBJECT

public:
    AppSession(AppKey key, AdsAPIClient client, AppModel* model, SessionDependencies dependencies,
               QObject* parent = nullptr);
    ~AppSession() override;

    const AppKey& key() const { return key_; }
    // The client of the key's ad account.
    const AdsAPIClient& client() const { return client_; }
    // Null once the model is gone.
    AppModel* model() const;
    CampaignsModel* campaigns() const { return campaigns_; }
    // Where the session's network and file work runs.
    QThreadPool* workerPool() const { return deps_.pool; }
    // The session's clock and the user's calendar, for the times rows and sheets tell
    // ("raised 3 days ago").
    TimePoint now() const { return deps_.clock(); }
    const ZonedCalendar& calendar() const { return deps_.calendar; }
    const RankCache& cache() const { return cache_; }
    const DailyShareCache& dailyCache() const { return dailyCache_; }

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

    const std::optional<CheckResult>& result() const { return result_; }
    // Always tells observers.
    void setResult(std::optional<CheckResult> result);
    const std::optional<FetchKey>& resultKey() const { return resultKey_; }
    const std::optional<TimePoint>& fetchedAt() const { return fetchedAt_; }
    bool fromCache() const { return fromCache_; }
    const std::map<std::string, RankTrend>& trends() const { return trends_; }
    bool loading() const { return loading_; }
    const std::optional<CheckProgress>& progress() const { return progress_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::optional<std::string>& refreshNote() const { return refreshNote_; }

    // ----- Loading the rank check -----

    using Done = std::function<void()>;

    // Brings the shown result in line with the fetch key: from the shown result, the rank
    // cache or Apple. `force` always asks Apple; `fetch` allows asking Apple on a miss;
    // `checkStale` runs the automatic refresh when the result or the cache served; `silent`
    // shows no note and no error. The key and the ranking rules are taken once, now, and used
    // for the look-up, the request, the stored result and the cache file. A newer fetch from
    // Apple cancels a running one; a cancelled or superseded fetch stores nothing and shows no
    // error. `done` runs on the main thread when the refresh has ended (never after the
    // session is gone). The returned source cancels this refresh.
    std::stop_source refresh(bool force, bool fetch, bool checkStale, bool silent, Done done = {});
    // The rules from the settings as they are now.
    RankRules currentRules() const;
    RankCacheKey rankCacheKey(const FetchKey& key) const;
    RankCacheKey rankCacheKey(const FetchKey& key, const RankRules& rules) const;
    // Reads the key's cache entry off the main thread and applies a usable one; `done` tells
    // whether it was usable.
    void loadCachedRank(const FetchKey& key, std::function<void(bool usable)> done);
    // Fetches the shown result again, silently, when it is more than a day old, at most once
    // a day per key whether or not that attempt succeeds.
    void autoRefreshIfStale(TimePoint now, Done done = {});
    // Shows the note for its full time (4 seconds), replacing any earlier one.
    void showNote(const std::string& text);
    // The keyword tables of the campaign screens: paused campaigns from now on, the rank
    // check unless it is loading or shown, and this week's daily numbers when they are used.
    void loadForKeywordScreens(Done done = {});

    // ----- Daily numbers -----

    const DailyShareIndex& dailyIndex() const { return dailyIndex_; }
    const std::optional<DailyShareCacheKey>& dailyKey() const { return dailyKey_; }
    const std::optional<TimePoint>& dailySavedAt() const { return dailySavedAt_; }
    bool dailyLoading() const { return dailyLoading_; }
    const std::optional<std::string>& dailyError() const { return dailyError_; }
    // This week's key for the ad slot as it is now.
    DailyShareCacheKey currentDailyKey() const;
    // Brings the daily numbers in line with this week's key, from memory, the cache or Apple;
    // `force` fetches from Apple even when fresh. At most one daily fetch runs.
    void loadDaily(bool force, Done done = {});
    // Fetches the week for the key (its slot is the one asked for) and stores the rows under
    // it. An automatic fetch neither clears nor sets the error.
    void fetchDaily(const DailyShareCacheKey& key, const DayRange& range, bool automatic, Done done = {});

    // ----- Sheets -----

    const std::optional<std::vector<KeywordRankStatus>>& raiseTargets() const { return raiseTargets_; }
    void setRaiseTargets(std::optional<std::vector<KeywordRankStatus>> targets);
    const std::optional<DailyRankRequest>& dailyRankRequest() const { return dailyRankRequest_; }
    void setDailyRankRequest(std::optional<DailyRankRequest> request);
    const std::optional<ChangeBidRequest>& changeBidRequest() const { return changeBidRequest_; }
    void setChangeBidRequest(std::optional<ChangeBidRequest> request);  // always tells
    const std::optional<CreateRequest>& createRequest() const { return createRequest_; }
    void setCreateRequest(std::optional<CreateRequest> request);  // always tells

    // ----- Bids -----

    const std::set<std::int64_t>& testBidIds() const { return testBidIds_; }
    // The app's history, following the one shared by every session of the app.
    const BidHistory& bidHistory() const { return bidHistory_; }
    // The changes of one keyword, from an index made once per bid history: the rows and their
    // displays look a keyword up without going through the whole history.
    const BidHistory& historyOf(std::int64_t keywordId);
    // Records the successful changes now (test entries stay in memory only).
    void recordBidChanges(const std::vector<BidChangeResult>& results, bool isTest);
    // A live apply once Apple's read-back is in: the accepted results with their
    // verifications, and Apple's stamps on the newest entries of `writtenIds`, in one history
    // update (one file write).
    void recordVerifiedChanges(const std::vector<BidChangeResult>& results,
                               const std::map<std::int64_t, EntryVerification>& verifications,
                               const std::map<std::int64_t, std::string>& stamps,
                               const std::set<std::int64_t>& writtenIds);
    // Apple's modification stamps of the keywords just written.
    void noteAppleStamps(const std::map<std::int64_t, std::string>& stamps, const std::set<std::int64_t>& writtenIds);
    // Bids read back from Apple replace the shown ones (and are no longer test bids).
    void applyVerifiedBids(const std::map<std::int64_t, Money>& bids);
    // Bids set in test mode replace the shown ones and are marked as test bids.
    void applyTestBids(const std::map<std::int64_t, Money>& bids);
    // Waits until every history write asked for so far has reached the file.
    void flushBidHistory();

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
    // What one rank load works with, taken when it starts.
    struct RankLoad {
        FetchKey key;
        RankRules rules;
        std::stop_source stop;
    };
    // The shown result a forced refresh compares the new one with, for its note.
    struct PreviousResult {
        std::vector<KeywordRankStatus> statuses;
        DayRange range;
    };
    struct CacheRead;
    struct FetchOutcome;
    struct DailyRead;
    struct DailyOutcome;

    // Runs `work` on the pool and `apply` with its result on the main thread, unless the
    // session is gone by then.
    template <typename Work, typename Apply>
    void runInBackground(Work work, Apply apply);

    bool servesKey(const FetchKey& key) const { return result_ && resultKey_ == key; }
    void readRankCache(const std::shared_ptr<RankLoad>& load, std::function<void(bool usable)> done);
    void fetchFromApple(const std::shared_ptr<RankLoad>& load, std::optional<PreviousResult> previous, bool silent,
                        Done done);
    void storeCheck(const RankLoad& load, CheckResult result, const std::optional<PreviousResult>& previous);
    void clearCountryNoLongerShown();
    void clearNote();
    void decideDaily(const DailyShareCacheKey& key, const DayRange& range, bool force, Done done);
    void setDailyLoading(bool on);
    void setDailyError(std::optional<std::string> error);
    void loadBidHistory();
    // Applies a change to the shown history at once and to the shared one on the history
    // queue, in order.
    void changeBidHistory(const std::function<void(BidHistory&)>& local,
                          std::function<void(SharedBidHistory&)> shared);
    void replaceBids(const std::map<std::int64_t, Money>& bids);

    // The rows and counts are stale; tell their readers once the batch is over.
    void invalidateRows();
    void invalidatePrepared();
    void ensurePrepared();
    StatusAliases maskAliases(const KeywordRankStatus& status) const;

    void setResultKey(std::optional<FetchKey> key);
    void setFetchedAt(std::optional<TimePoint> at);
    void setFromCache(bool on);
    void setTrends(std::map<std::string, RankTrend> trends);
    void setLoading(bool on);
    void setProgress(std::optional<CheckProgress> progress);
    void setError(std::optional<std::string> error);
    void setRefreshNote(std::optional<std::string> note);
    void setTestBidIds(std::set<std::int64_t> ids);
    void setBidHistory(BidHistory history);

    AppKey key_;
    AdsAPIClient client_;
    QPointer<AppModel> model_;
    SessionDependencies deps_;
    CampaignsModel* campaigns_ = nullptr;
    RankCache cache_;
    DailyShareCache dailyCache_;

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
    std::optional<CheckResult> result_;
    std::optional<FetchKey> resultKey_;
    std::optional<TimePoint> fetchedAt_;
    bool fromCache_ = false;
    std::map<std::string, RankTrend> trends_;
    bool loading_ = false;
    std::optional<CheckProgress> progress_;
    std::optional<std::string> error_;
    std::optional<std::string> refreshNote_;
    std::optional<std::vector<KeywordRankStatus>> raiseTargets_;
    std::optional<DailyRankRequest> dailyRankRequest_;
    std::set<std::int64_t> testBidIds_;
    std::optional<ChangeBidRequest> changeBidRequest_;
    std::optional<CreateRequest> createRequest_;
    BidHistory bidHistory_;

    // Derived rows, rebuilt on the first read after a change.
    std::unique_ptr<PreparedKeywordRows> prepared_;
    // Replaced ones, alive until the batch's rowsChanged has been delivered.
    std::vector<std::unique_ptr<PreparedKeywordRows>> retiredPrepared_;
    std::vector<KeywordRow> rows_;
    VerdictCounts counts_;
    bool rowsValid_ = false;
    bool countsValid_ = false;
    // The bid history by keyword id, for the pending test of each row.
    std::map<std::int64_t, BidHistory> historyByKeyword_;
    bool historyIndexValid_ = false;
    QTimer* rowsTimer_ = nullptr;

    QTimer* noteTimer_ = nullptr;
    std::map<FetchKey, TimePoint> lastAuto_;
    // The fetch from Apple that may store its result; bumped by every new fetch.
    std::shared_ptr<RankLoad> currentFetch_;
    std::uint64_t fetchGeneration_ = 0;
    // Bumped whenever a fetch stores a result, so that a slower cache read does not replace it.
    std::uint64_t storeGeneration_ = 0;

    DailyShareIndex dailyIndex_;
    std::optional<DailyShareCacheKey> dailyKey_;
    std::optional<TimePoint> dailySavedAt_;
    bool dailyLoading_ = false;
    std::optional<std::string> dailyError_;
    std::map<std::string, TimePoint> dailyAuto_;  // by the key's file name
    std::stop_source dailyStop_;

    // The one history of the app and the queue its writes go through, one at a time.
    std::shared_ptr<SharedBidHistory> sharedHistory_;
    int historyListener_ = -1;
    int historyWritesPending_ = 0;
    std::unique_ptr<QThreadPool> historyQueue_;
    // Without a pool from the root model, one of the session's own.
    std::unique_ptr<QThreadPool> ownPool_;
    // Cancels the work still running when the session goes.
    std::stop_source lifetimeStop_;
};

}  // namespace zentor
