#pragma once

#include <QObject>
#include <QPointer>

#include "Zentor/campaigns/model/CampaignsDependencies.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/drill/ColumnAvailability.h"
#include "ZentorCore/drill/DrillCache.h"
#include "ZentorCore/drill/DrillColumn.h"
#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/DrillLoad.h"
#include "ZentorCore/drill/DrillRoute.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/DrillRowSort.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/drill/KeywordStatusIndex.h"
#include "ZentorCore/drill/NavHistory.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/rank/DailyShareIndex.h"
#include "ZentorCore/rank/RankModel.h"
#include "ZentorCore/rank/ReportRange.h"
#include "ZentorCore/rank/ZentorService.h"
#include "ZentorCore/revenuecat/RevenueCatAttribution.h"
#include "ZentorCore/revenuecat/RevenueCatChoice.h"
#include "ZentorCore/revenuecat/RevenueCatTarget.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QThreadPool;
class QTimer;

namespace zentor {

class NameMask;
struct DrillAliases;
class UserDefaults;

// The campaigns of one app, owned by its session: the report range and the drill-down of it
// that the campaign screens show, the bids set in test mode, and the user's choices on those
// screens (columns, filters, open screens with their history, segments and selected rows).
//
// Main thread only. Setters tell observers only about a change; the result, and the
// operations that store one entry of a map (columns, selections, open), always tell. Loads
// and cache reads run on the worker pool and come back through the one worker-to-main hop;
// a generation counter, bumped by every load and restore, drops what a superseded piece of
// work brings, and nothing comes back once the model is gone.
class CampaignsModel : public QObject {
    Q_OBJECT

public:
    // The first and last day ("yyyy-MM-dd") of a resolved report range: one drill-down.
    struct Key {
        std::string start;
        std::string end;

        // A day text that does not read gives `now` for that end.
        DayRange range(TimePoint now) const;

        friend auto operator<=>(const Key&, const Key&) = default;
    };

    // Which table a campaign screen shows; a campaign without a choice shows ad groups.
    enum class Segment { adGroups, keywords };
    static const std::vector<Segment>& allSegments();
    static std::string rawValue(Segment segment);  // "Ad groups", "Keywords"

    static constexpr const char* rangeSpecKey = "campaignsRangeSpec";

    using Done = std::function<void()>;

    // Reads the range and the column choices from the defaults, runs the one-time column
    // migrations and removes the legacy keys.
    explicit CampaignsModel(CampaignsDependencies dependencies, QObject* parent = nullptr);
    ~CampaignsModel() override;

    // ----- Report range -----

    const ReportRangeSpec& rangeSpec() const { return rangeSpec_; }
    // Stores a different report range; loads nothing (the next refresh does).
    void setRangeSpec(const ReportRangeSpec& spec);
    // The stored report range, or the last 7 days when there is none or it does not read.
    static ReportRangeSpec savedRangeSpec(const UserDefaults& defaults);

    // The UTC day that counts as today: the user's calendar date on the model's clock.
    TimePoint today() const;
    const ZonedCalendar& calendar() const { return deps_.calendar; }
    // The key of the days the report range covers today.
    Key currentKey() const;

    // ----- Refresh -----

    // Brings the shown drill-down in line with the report range: without `force` the shown
    // tree of the range stays and the disk cache serves before Apple Ads; with it Apple Ads
    // is read, and (unless `automatic`) a note tells whether the numbers changed. `done` runs
    // on the main thread when the load it started has ended, at once when it started none.
    void refresh(bool force, bool automatic, Done done = {});
    // Reads the range again when its shown numbers are more than 6 hours old, at most once
    // every 6 hours per range whatever came of the last attempt.
    void autoRefreshIfStale(TimePoint now, Done done = {});

    // The four numbers a manual refresh compares.
    struct NumbersSnapshot {
        Decimal spend;
        std::int64_t installs = 0;
        std::optional<Decimal> revenue;
        std::optional<Decimal> proceeds;

        // Spend and installs equal; revenue and proceeds equal or missing on a side.
        bool unchanged(const NumbersSnapshot& other) const;
    };
    NumbersSnapshot numbersSnapshot() const;
    // Shows the note for its full time, replacing any earlier one.
    void showNote(const std::string& text);

    // ----- Loading -----

    // Shows the disk-cache entry of the key; `done` tells whether there was one.
    void restoreFromCache(const Key& key, std::function<void(bool found)> done);
    // The ad groups and keywords of one campaign, unless loaded, loading or failed.
    void loadChildren(std::int64_t campaignId);
    // "Load the rest": the children of every campaign that has none yet.
    void loadAll();
    // "Try again" of a campaign whose children failed.
    void retry(std::int64_t campaignId);
    // Writes the shown tree to the disk cache, one write after another, in the background.
    // Keywords still showing a test bid are written with their real bid.
    void saveCache();
    // Waits until every cache write asked for so far is done (for tests and shutdown).
    void waitForCacheWrites();

    // ----- The drill-down -----

    const std::optional<DrillDownResult>& result() const { return *published_; }
    const std::optional<Key>& resultKey() const { return resultKey_; }
    const std::optional<TimePoint>& fetchedAt() const { return fetchedAt_; }
    const std::optional<TimePoint>& cachedAt() const { return cachedAt_; }
    bool loading() const { return loading_; }
    bool loadingAll() const { return loadingAll_; }
    const std::optional<CheckProgress>& progress() const { return progress_; }
    const std::optional<std::string>& detailText() const { return detailText_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::optional<std::string>& refreshNote() const { return refreshNote_; }
    const std::set<std::int64_t>& failedIds() const { return failedIds_; }
    std::uint64_t generation() const { return generation_; }

    // Target country codes of the shown result, ordered by their names in the user's locale.
    std::vector<std::string> countries() const;
    // Campaigns of the shown result whose ad groups and keywords are not loaded.
    std::int64_t unloadedCount() const;

    // Keyword id to the bid set in test mode; the tables mark these bids as test bids.
    const std::map<std::int64_t, Money>& testBids() const { return testBids_; }
    // Merges the bids (a newer bid replaces an older one), writes them into the loaded
    // keywords and publishes the result again. An empty map changes nothing.
    void addTestBids(const std::map<std::int64_t, Money>& bids);
    // Apple returned these keywords' bids: they are no longer test bids.
    void removeTestBids(const std::set<std::int64_t>& keywordIds);

    // Writes each bid into the matching loaded keywords as their own bid; publishes nothing.
    void applyBids(const std::map<std::int64_t, Money>& bids);
    // The loaded campaigns holding at least one of the keywords (campaigns whose ad groups
    // are not loaded contribute nothing).
    std::set<std::int64_t> campaignIds(const std::vector<std::int64_t>& containingKeywords) const;
    // With a range: the shown result rebuilt from the loaded nodes, by spend.
    void publishResult();
    // True when the map has no bid for the keyword.
    static bool lacksBid(std::int64_t keywordId, const std::map<std::int64_t, Money>& bids) {
        return bids.find(keywordId) == bids.end();
    }

    // ----- RevenueCat -----

    // What the screens show of the RevenueCat join.
    struct RCState {
        enum class Kind { failed, off, loading, ready, needsChoice, attributionNotSetUp };
        Kind kind = Kind::off;
        std::string message;                 // failed only
        std::optional<std::string> details;  // failed only

        static RCState of(Kind kind) { return RCState{kind, {}, std::nullopt}; }
        static RCState failed(std::string message, std::optional<std::string> details) {
            return RCState{Kind::failed, std::move(message), std::move(details)};
        }
        // "off", "loading", "ready", "choice", "notsetup", "failed".
        std::string word() const;
        friend bool operator==(const RCState&, const RCState&) = default;
    };
    // Attributions are kept per app, range and the app's RevenueCat choice.
    struct RCKey {
        std::string adamId, start, end, choice;
        friend auto operator<=>(const RCKey&, const RCKey&) = default;
    };
    // Keyword revenue per app, campaign name and range.
    struct KWKey {
        std::string adamId, campaign, start, end;
        friend auto operator<=>(const KWKey&, const KWKey&) = default;
    };

    bool rcConfigured() const { return rcConfigured_; }
    const RCState& rcState() const { return rcState_; }
    const std::optional<std::string>& rcNote() const { return rcNote_; }
    const std::optional<RevenueCatAttribution>& attribution() const { return attribution_; }
    const std::map<RevenueCatKeywordKey, AttributedMetrics>& scopedKeywords() const { return scopedKeywords_; }
    std::int64_t kwLoading() const { return static_cast<std::int64_t>(kwInflight_.size()); }
    const std::string& rcRangeStamp() const { return rcRangeStamp_; }

    // Starts the attribution load of the range; without `force` a range loaded or loading
    // already starts nothing.
    void loadRevenue(const DayRange& range, bool force);
    // Everything RevenueCat again (the connection changed).
    void reloadRevenue();
    // RevenueCat figures are still coming (for keyword tables, also keyword revenue).
    bool revenueLoading(bool keywords) const;
    // Changes whenever the range, the configured flag or the state changes.
    std::string revenueStamp() const;
    // The keyword revenue of one campaign: from memory, the disk cache or RevenueCat. The
    // load belongs to the model: it ends with its answer or with the model, whatever the
    // screen that asked does meanwhile. `done` runs on the main thread when it has ended.
    void loadKeywordRevenue(std::int64_t campaignId, Done done = {});

    // ----- Rows of the tables (made anew on every call) -----

    // The shown campaigns with their RevenueCat figures joined; empty without a result.
    std::vector<CampaignNode> attributedCampaigns() const;
    // A shown campaign with only the ad groups and keywords the status filter lets through.
    std::optional<CampaignNode> campaign(std::int64_t campaignId) const;
    // campaign() without its copy where none is needed: the stored node itself when nothing is
    // joined or filtered out, else the joined, filtered copy kept in `holder`.
    const CampaignNode* shownCampaign(std::int64_t campaignId, std::optional<CampaignNode>& holder) const;
    std::optional<AdGroupNode> adGroup(std::int64_t campaignId, std::int64_t adGroupId) const;

    std::vector<DrillRow> campaignRows(const std::string& search) const;
    std::vector<DrillRow> adGroupRows(std::int64_t campaignId, const std::string& search) const;
    // `daily` only when the screen takes rank and share from this week's daily numbers.
    // `rank` is the rank check's result (null: none); its statuses are indexed once per result.
    std::vector<DrillRow> keywordRows(std::int64_t campaignId, std::optional<std::int64_t> adGroupId,
                                      const std::string& search, const std::shared_ptr<const CheckResult>& rank,
                                      const DailyShareIndex* daily) const;

    // Rows of a level before filters and search (the shown result, nothing joined).
    std::int64_t totalCount(DrillScreenKind kind, std::optional<std::int64_t> campaignId,
                            std::optional<std::int64_t> adGroupId) const;
    // The note under a campaign's keywords when they hold less than its spend.
    std::optional<std::string> coverageNote(std::int64_t campaignId) const;
    ColumnAvailability columnAvailability(const std::vector<DrillRow>& rows, bool rankLoaded, bool keywords) const;

    // How rows are named for sorting and copying while Hide Names is on; null when names show.
    const DrillRowMask* rowMask() const;

    const DrillSortOrder& campaignSort() const { return campaignSort_; }
    const DrillSortOrder& adGroupSort() const { return adGroupSort_; }
    const DrillSortOrder& keywordSort() const { return keywordSort_; }
    void setCampaignSort(DrillSortOrder order);
    void setAdGroupSort(DrillSortOrder order);
    void setKeywordSort(DrillSortOrder order);

    // ----- Filters and columns -----

    const DrillFilters& filters() const { return filters_; }
    void setFilters(const DrillFilters& filters);
    // Running rows of every country: where every new model starts.
    static const DrillFilters& defaultFilters();

    const std::map<DrillScreenKind, std::set<DrillColumn>>& columnChoice() const { return columnChoice_; }
    const std::map<DrillScreenKind, std::set<DrillColumn>>& columnHidden() const { return columnHidden_; }
    const std::map<DrillScreenKind, std::vector<DrillColumn>>& columnOrderSaved() const { return columnOrderSaved_; }
    const std::map<DrillScreenKind, std::map<DrillColumn, double>>& columnWidths() const { return columnWidths_; }
    // Incremented by every reset, so that a table rebuilt after one starts at default widths.
    std::int64_t widthsGeneration() const { return widthsGeneration_; }

    std::optional<std::vector<DrillColumn>> savedOrder(DrillScreenKind kind) const;
    std::map<DrillColumn, double> savedWidths(DrillScreenKind kind) const;
    // None until the user chose columns on that kind of screen.
    std::optional<std::set<DrillColumn>> chosenColumns(DrillScreenKind kind) const;

    // A width the user dragged: clamped to the column's range and rounded to whole points.
    void setColumnWidth(DrillColumn column, DrillScreenKind kind, double width);
    // The visible columns in their new order, merged into the saved full order.
    void setColumnOrder(const std::vector<DrillColumn>& visible, DrillScreenKind kind);
    // The Columns menu's toggle.
    void setColumn(DrillColumn column, bool shown, DrillScreenKind kind, bool showAdGroup);
    // Default columns, order and widths for the kind again.
    void resetColumns(DrillScreenKind kind);

    // ----- Navigation, segments, selections -----

    const NavHistory<DrillRoute>& nav() const { return nav_; }
    // Changes the history in place as one change; observers hear of it when it differs.
    void changeNav(const std::function<void(NavHistory<DrillRoute>&)>& change) {
        const NavHistory<DrillRoute> before = nav_;
        change(nav_);
        if (!(nav_ == before)) emit navChanged();
    }
    // Opens a drill screen below the open ones; the row that opened it becomes the only
    // selected row of the screen it was opened from.
    void open(const DrillRoute& route);

    const std::map<std::int64_t, Segment>& segments() const { return segments_; }
    Segment segment(std::int64_t campaignId) const;
    void setSegment(std::int64_t campaignId, Segment segment);

    const std::map<std::string, std::set<std::string>>& selections() const { return selections_; }
    // The selected row ids of a screen; empty when none.
    std::set<std::string> selection(const std::string& screenId) const;
    void setSelection(std::set<std::string> rowIds, const std::string& screenId);

signals:
    void rangeSpecChanged();
    void testBidsChanged();
    void resultChanged();
    void resultKeyChanged();
    void fetchedAtChanged();
    void cachedAtChanged();
    void loadingChanged();
    void loadingAllChanged();
    void progressChanged();
    void detailTextChanged();
    void errorChanged();
    void refreshNoteChanged();
    void failedIdsChanged();
    void rcConfiguredChanged();
    void rcStateChanged();
    void rcNoteChanged();
    void attributionChanged();
    void rcRangeStampChanged();
    void scopedKeywordsChanged();
    void kwLoadingChanged();
    void filtersChanged();
    void campaignSortChanged();
    void adGroupSortChanged();
    void keywordSortChanged();
    void columnChoiceChanged();
    void columnHiddenChanged();
    void columnOrderSavedChanged();
    void columnWidthsChanged();
    void widthsGenerationChanged();
    void navChanged();
    void segmentsChanged();
    void selectionsChanged();

private:
    // One full load, from the refresh that started it to its end.
    struct FullLoad {
        std::uint64_t generation = 0;
        Key key;
        bool force = false;
        std::optional<NumbersSnapshot> before;
        Done done;
    };
    using LoadPtr = std::shared_ptr<FullLoad>;

    // How a restore ended: its entry shown, no entry, or a restore or load asked for after
    // it overtook it (it then changes nothing).
    enum class Restored { shown, missing, overtaken };
    void restore(const Key& key, std::function<void(Restored)> done);
    void startLoad(const Key& key, bool force, bool automatic, Done done);
    void afterLoad(const LoadPtr& load);
    void load(const LoadPtr& load);
    void requestOverview(const LoadPtr& load, std::map<std::int64_t, CampaignNode> previous);
    void applyOverview(const LoadPtr& load, DrillOverview overview, std::map<std::int64_t, CampaignNode> previous);
    void overviewFailed(const LoadPtr& load, std::exception_ptr error);
    void finishChildren(const LoadPtr& load);
    // Ends the load of generation `generation` if it is still the running one.
    void finish(std::uint64_t generation);
    // The running load gives way: its refresh ends without a note.
    void abandonLoad();
    void startOverview();
    void applyBehindOverview(std::uint64_t generation, DrillOverview overview);
    void behindOverviewFailed(std::uint64_t generation, std::exception_ptr error);
    void finishLoadAll(std::uint64_t generation);
    // Whatever replaced the tree: the campaign of the open campaign or ad group screen gets
    // its children when it has none and they are neither loading nor failed.
    void askForOpenCampaign();
    void handle(const DrillLoadEvent& event, std::uint64_t generation, bool countsActive);
    void updateProgress();
    void scheduleFlush();
    void cancelFlush();
    // A new generation: work of the older ones stops and what it brings is dropped.
    std::uint64_t bumpGeneration();
    std::stop_token generationToken() const { return generationStop_.get_token(); }
    DrillCacheKey cacheKeyOf(const Key& key) const;
    // Reads the cache entry off the main thread.
    void readCache(const DrillCacheKey& key, std::function<void(std::optional<DrillCacheEntry>)> apply);
    void showEntry(const Key& key, const DrillCacheKey& cacheKey, DrillCacheEntry entry);
    void requestChildren(std::vector<Campaign> campaigns, std::uint64_t generation, bool countsActive,
                         std::function<void()> finished);

    void setResult(std::optional<DrillDownResult> result);
    void setResultKey(std::optional<Key> key);
    void setFetchedAt(std::optional<TimePoint> at);
    void setCachedAt(std::optional<TimePoint> at);
    void setLoading(bool on);
    void setLoadingAll(bool on);
    void setProgress(std::optional<CheckProgress> progress);
    void setDetailText(std::optional<std::string> text);
    void setError(std::optional<std::string> error);
    void setRefreshNote(std::optional<std::string> note);
    void setFailedIds(std::set<std::int64_t> ids);

    // Each test-bid keyword's own bid and inherited flag from before its test bid.
    using RealBids = std::map<std::int64_t, std::pair<std::optional<Money>, bool>>;
    // Every keyword of the campaign still showing its test bid shows its own bid again; true
    // when one did.
    static bool putBackRealBids(CampaignNode& campaign, const RealBids& realBids,
                                const std::map<std::int64_t, Money>& testBids);
    // A campaign just read from Apple Ads: its keywords with a test bid show that bid, and
    // the bid Apple holds is what the cache keeps for them.
    void showTestBids(CampaignNode& campaign);
    // The tree is replaced: no bid is a test bid any more, and no keyword left on screen
    // keeps an amount Apple never had.
    void forgetTestBids();

    void readColumnPreferences();
    bool masking() const;
    std::optional<DrillAliases> maskAliases() const;
    // Numbers the key list `keys()` makes in the name mask, unless the list of that kind and
    // scope (0 for the campaigns, else the campaign id) was numbered since the result or the
    // filters last changed: a number once given stays, so the same list again numbers nothing.
    template <typename Keys>
    void registerMaskKeysOnce(MaskKind kind, std::int64_t scope, Keys keys) const;
    // Why RevenueCat columns are empty, by the state of the join.
    std::string revenueReason() const;
    std::string rangeStamp(const DayRange& range) const;
    void connectionRead(std::uint64_t rcGeneration, DayRange range, bool connected, RevenueCatChoice choice);
    void fetchAttribution(std::uint64_t rcGeneration, DayRange range, RCKey key, RevenueCatChoice choice,
                          std::optional<std::string> bundleId);
    void endRevenueLoad();
    void dropRevenueOf(const Key& key);
    void finishKeywordLoad(const KWKey& key);
    void mergeScoped(const std::map<RevenueCatKeywordKey, AttributedMetrics>& rows);
    void setRcConfigured(bool on);
    void setRcState(RCState state);
    void setRcNote(std::optional<std::string> note);
    void setAttribution(std::optional<RevenueCatAttribution> attribution);

    CampaignsDependencies deps_;
    std::shared_ptr<UserDefaults> defaults_;
    NameMask* mask_ = nullptr;
    DrillRowMask rowMask_;
    ReportRangeSpec rangeSpec_;
    DrillCache cache_;
    std::unique_ptr<QThreadPool> ownPool_;
    // One thread, so that cache writes land one after another in the order asked for.
    std::unique_ptr<QThreadPool> cacheWriter_;

    // The shown result, replaced by every publication and never changed in place, so that a
    // cache write can read the tree it was asked for while the screens go on with a newer one.
    std::shared_ptr<const std::optional<DrillDownResult>> published_ =
        std::make_shared<std::optional<DrillDownResult>>();
    std::optional<Key> resultKey_;
    std::optional<TimePoint> fetchedAt_;
    std::optional<TimePoint> cachedAt_;
    bool loading_ = false;
    bool loadingAll_ = false;
    std::optional<CheckProgress> progress_;
    std::optional<std::string> detailText_;
    std::optional<std::string> error_;
    std::optional<std::string> refreshNote_;
    std::set<std::int64_t> failedIds_;
    std::map<std::int64_t, Money> testBids_;
    RealBids realBids_;

    std::uint64_t generation_ = 0;
    std::stop_source generationStop_;
    // Restores and loads asked for so far: a restore shows its entry only when it is the
    // newest, whatever order the cache reads come back in.
    std::uint64_t treeRequests_ = 0;
    LoadPtr currentLoad_;
    std::optional<Key> loadingKey_;
    bool autoRun_ = false;
    std::map<Key, TimePoint> lastAuto_;
    std::optional<DrillCacheKey> cacheKey_;
    std::optional<DayRange> currentRange_;
    std::optional<DrillOverview> overview_;
    std::map<std::int64_t, CampaignNode> nodes_;
    std::vector<std::string> warnings_;
    std::set<std::int64_t> freshIds_;
    std::set<std::int64_t> inflight_;
    std::set<std::int64_t> wanted_;
    bool wantAll_ = false;
    bool overviewRunning_ = false;
    std::int64_t activeTotal_ = 0;
    std::int64_t activeDone_ = 0;
    bool rcConfigured_ = false;
    RCState rcState_;
    std::optional<std::string> rcNote_;
    std::optional<RevenueCatAttribution> attribution_;
    std::map<RCKey, RevenueCatAttribution> rcCache_;
    // The running attribution load: its number and its stop; refreshes waiting for its end.
    std::uint64_t rcGeneration_ = 0;
    bool rcRunning_ = false;
    std::stop_source rcStop_;
    std::vector<Done> rcWaiters_;
    std::string rcRangeStamp_;
    std::optional<DayRange> rcRange_;
    std::optional<RevenueCatTarget> rcTarget_;
    std::map<RevenueCatKeywordKey, AttributedMetrics> scopedKeywords_;
    std::map<KWKey, std::pair<std::map<RevenueCatKeywordKey, AttributedMetrics>, std::vector<std::string>>> kwMemory_;
    std::set<KWKey> kwInflight_;
    bool kwBypassDisk_ = false;
    // Requested only when the model goes: keyword loads end with their answer or with it.
    std::stop_source lifetime_;
    QTimer* flushTimer_ = nullptr;
    QTimer* noteTimer_ = nullptr;
    DrillFilters filters_ = defaultFilters();
    // The key lists numbered in the name mask since the result or the filters last changed.
    mutable std::set<std::pair<MaskKind, std::int64_t>> maskKeysRegistered_;
    // The statuses of the rank result last asked for, indexed by keyword. The result is
    // immutable, so while it lives (the weak pointer still locks to it) the index stays true;
    // the weak pointer keeps a freed result from being taken for a new one at its address.
    mutable std::weak_ptr<const CheckResult> indexedRank_;
    mutable std::shared_ptr<const KeywordStatusIndex> statusIndex_;
    DrillSortOrder campaignSort_ = defaultDrillSortOrder();
    DrillSortOrder adGroupSort_ = defaultDrillSortOrder();
    DrillSortOrder keywordSort_ = defaultDrillSortOrder();
    std::map<DrillScreenKind, std::set<DrillColumn>> columnChoice_;
    std::map<DrillScreenKind, std::set<DrillColumn>> columnHidden_;
    std::map<DrillScreenKind, std::vector<DrillColumn>> columnOrderSaved_;
    std::map<DrillScreenKind, std::map<DrillColumn, double>> columnWidths_;
    std::int64_t widthsGeneration_ = 0;
    NavHistory<DrillRoute> nav_;
    std::map<std::int64_t, Segment> segments_;
    std::map<std::string, std::set<std::string>> selections_;
};

}  // namespace zentor
