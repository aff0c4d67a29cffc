#pragma once

#include <QObject>

#include "Zentor/session/DetailMode.h"
#include "ZentorCore/rank/KeywordFilter.h"
#include "ZentorCore/rank/KeywordRows.h"
#include "ZentorCore/rank/RankSource.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace zentor {

class UserDefaults;

// What the user chose on a session's keyword screens: which area the detail screen shows,
// where the campaign tables take rank from, and the rank area's filter, campaign search,
// sort order and selected rows. The session builds its rows from it and follows its signals.
//
// Main thread. Setters tell only about a change; the mode and the rank source are also
// written to the defaults on every assignment, so a write that failed is tried again.
class KeywordScreenState : public QObject {
    Q_OBJECT

public:
    // Reads the stored mode and rank source; `defaults` must be set.
    explicit KeywordScreenState(std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);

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

    // Every kind, every country and `search`, then `selection` when given, then the rank
    // area. The filter changes field by field and tells its readers after each, as a
    // reader may follow one field at a time.
    void showInRank(std::string search, std::optional<std::set<std::string>> selection);

signals:
    void modeChanged();
    void rankSourceChanged();
    void filterChanged();
    void campaignSearchChanged();
    void sortOrderChanged();
    void selectionChanged();

private:
    // Writes a choice; a failed write is left for the next assignment.
    void store(const char* key, const std::string& raw);

    std::shared_ptr<UserDefaults> defaults_;
    DetailMode mode_ = DetailMode::campaigns;
    RankSource rankSource_ = RankSource::lastWeek;
    KeywordFilter filter_{KeywordFilter::defaultKinds(), std::nullopt, ""};
    std::string campaignSearch_;
    KeywordSortOrder sortOrder_ = defaultKeywordSortOrder();
    std::set<std::string> selection_;
};

}  // namespace zentor
