#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QObject>

#include "ZentorCore/api/Money.h"
#include "ZentorCore/drill/DrillColumn.h"
#include "ZentorCore/drill/ColumnAvailability.h"
#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/DrillRowSort.h"
#include "ZentorCore/drill/DrillRoute.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/drill/NavHistory.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/rank/DailyShareIndex.h"
#include "ZentorCore/rank/RankModel.h"
#include "ZentorCore/rank/ReportRange.h"

namespace zentor {

class NameMask;
struct DrillAliases;
class UserDefaults;

// The campaigns of one app, owned by its session: the report range and the drill-down of it
// that the campaign screens show, the bids set in test mode, and the user's choices on those
// screens (columns, filters, open screens with their history, segments and selected rows).
//
// Main thread only. Setters tell observers only about a change; the result, and the
// operations that store one entry of a map (columns, selections, open), always tell.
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

    // Reads the range and the column choices from `defaults` (in memory when null), runs the
    // one-time column migrations and removes the legacy keys. `mask` is the application's
    // Hide Names switch (null: names always show).
    explicit CampaignsModel(std::shared_ptr<UserDefaults> defaults, NameMask* mask = nullptr,
                            QObject* parent = nullptr);
    ~CampaignsModel() override;

    // ----- Report range -----

    const ReportRangeSpec& rangeSpec() const { return rangeSpec_; }
    // Stores a different spec; loads nothing (the next refresh does).
    void setRangeSpec(const ReportRangeSpec& spec);
    // The stored spec, or last 7 days when there is none or it does not read.
    static ReportRangeSpec savedRangeSpec(const UserDefaults& defaults);

    // ----- The drill-down -----

    const std::vector<CampaignNode>& loadedCampaigns() const { return loaded_; }
    const std::optional<DayRange>& range() const { return range_; }
    const std::optional<DrillDownResult>& result() const { return result_; }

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
    // A fresh rank check replaced the test-mode state: no bid is a test bid any more.
    void clearTestBids();

    // Writes each bid into the matching loaded keywords as their own bid.
    void applyBids(const std::map<std::int64_t, Money>& bids);
    // The loaded campaigns holding at least one of the keywords (campaigns whose ad groups
    // are not loaded contribute nothing).
    std::set<std::int64_t> campaignIds(const std::vector<std::int64_t>& containingKeywords) const;
    // With a range: the shown result rebuilt from the loaded nodes, by spend.
    void publishResult();

    // ----- Rows of the tables (made anew on every call) -----

    // The shown campaigns with their RevenueCat figures joined; empty without a result.
    std::vector<CampaignNode> attributedCampaigns() const;
    // A shown campaign with only the ad groups and keywords the status filter lets through.
    std::optional<CampaignNode> campaign(std::int64_t campaignId) const;
    std::optional<AdGroupNode> adGroup(std::int64_t campaignId, std::int64_t adGroupId) const;

    std::vector<DrillRow> campaignRows(const std::string& search) const;
    std::vector<DrillRow> adGroupRows(std::int64_t campaignId, const std::string& search) const;
    // `daily` only when the screen takes rank and share from this week's daily numbers.
    std::vector<DrillRow> keywordRows(std::int64_t campaignId, std::optional<std::int64_t> adGroupId,
                                      const std::string& search, const std::vector<KeywordRankStatus>& statuses,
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
    void readColumnPreferences();
    bool masking() const;
    std::optional<DrillAliases> maskAliases() const;
    // Why RevenueCat columns are empty, by the state of the join.
    std::string revenueReason() const;
    bool revenueLoading(bool keywords) const;

    std::shared_ptr<UserDefaults> defaults_;
    NameMask* mask_ = nullptr;
    DrillRowMask rowMask_;
    ReportRangeSpec rangeSpec_;
    std::vector<CampaignNode> loaded_;
    std::optional<DayRange> range_;
    std::optional<DrillDownResult> result_;
    std::map<std::int64_t, Money> testBids_;
    DrillFilters filters_ = defaultFilters();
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
