#pragma once

#include <QObject>
#include <QPointer>

#include "Zentor/foundation/AppKey.h"
#include "Zentor/session/FetchKey.h"
#include "Zentor/session/SessionDependencies.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/rank/KeywordRows.h"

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
class DailyNumbers;
class KeywordScreenState;
class RankRefresh;
class SessionBids;
class SheetRequests;

// The session of one promoted app of one ad account: the parameters of its rank check and the
// keyword screens' rows. It owns five parts and hands them out: the shown rank check with its
// loading (rank()), the daily numbers (daily()), the app's bid history with the test bids
// (bids()), the keyword screens' choices (screenState()) and the requests that open sheets
// (sheets()). A screen reads and follows the part it shows; the session keeps only what joins
// them (the rows, the test bids applied to the shown result). The root model makes one per
// AppKey and owns it; the session refers back to the model without owning it.
//
// It lives on the main thread. Setters tell observers only about a change. Cache files, trends, snapshots,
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

    // The parts: screens read and follow the one they show.
    RankRefresh* rank() const { return rank_.get(); }
    DailyNumbers* daily() const { return daily_.get(); }
    SessionBids* bids() const { return bids_.get(); }
    KeywordScreenState* screenState() const { return screenState_.get(); }
    SheetRequests* sheets() const { return sheets_.get(); }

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

    // ----- Loading -----

    using Done = std::function<void()>;

    // The keyword tables of the campaign screens: paused campaigns from now on, the rank
    // check unless it is loading or shown, and this week's daily numbers when they are used.
    void loadForKeywordScreens(Done done = {});

    // ----- Bids -----

    // Bids read back from Apple replace the shown ones (and are no longer test bids).
    void applyVerifiedBids(const std::map<std::int64_t, Money>& bids);
    // Bids set in test mode replace the shown ones and are marked as test bids.
    void applyTestBids(const std::map<std::int64_t, Money>& bids);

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
    // Once per batch of changes that may change the rows or the counts.
    void rowsChanged();
    // The statuses the rows point into are being made anew (a new result or scope, Hide Names):
    // anything kept per status must be dropped. The old statuses last until rowsChanged.
    void statusesReplaced();

private:
    // What the rows show follows the parts; a check stored from Apple drops the test bids.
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
    std::unique_ptr<KeywordScreenState> screenState_;
    std::unique_ptr<SheetRequests> sheets_;
};

}  // namespace zentor
