#pragma once

#include <QObject>

#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/rank/KeywordRows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace zentor {

class KeywordScreenState;
class NameMask;
class RankParameters;
class RankRefresh;
class SessionBids;

// The keyword screens' rows of one session: the shown check's statuses the paused-campaign
// choice lets through, filtered (keeping pending bid changes), with their trends, sorted, and
// the counts per verdict. They follow the shown check, the trends, the bids, the screens'
// filter and order, the paused-campaign choice and Hide Names.
//
// Main thread. Rows are remade on the first read after a change, so a read right after a
// change sees it; readers hear of a batch of changes once, through rowsChanged.
class SessionRows : public QObject {
    Q_OBJECT

public:
    // The parts are the session's and outlive this; `clock` tells yesterday for the report end
    // without a result.
    SessionRows(RankRefresh& rank, SessionBids& bids, KeywordScreenState& screenState, RankParameters& parameters,
                NameMask& mask, Clock clock, QObject* parent = nullptr);
    ~SessionRows() override;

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
    // Once per batch of changes that may change the rows or the counts.
    void rowsChanged();
    // The statuses the rows point into are being made anew (a new result or scope, Hide Names):
    // anything kept per status must be dropped. The old statuses last until rowsChanged.
    void statusesReplaced();

private:
    void connectParts();
    // A shown result whose countries no longer hold the filter's country drops it.
    void clearCountryNoLongerShown();
    // The rows and counts are stale; tell their readers once the batch is over.
    void invalidateRows();
    void invalidatePrepared();
    void ensurePrepared();
    StatusAliases maskAliases(const KeywordRankStatus& status) const;

    RankRefresh& rank_;
    SessionBids& bids_;
    KeywordScreenState& screenState_;
    NameMask& mask_;
    RankParameters& parameters_;
    Clock clock_;

    // Derived rows, rebuilt on the first read after a change.
    std::unique_ptr<PreparedKeywordRows> prepared_;
    // Replaced ones, alive until the batch's rowsChanged has been delivered.
    std::vector<std::unique_ptr<PreparedKeywordRows>> retiredPrepared_;
    std::vector<KeywordRow> rows_;
    VerdictCounts counts_;
    bool rowsValid_ = false;
    bool countsValid_ = false;
    QTimer* rowsTimer_ = nullptr;
};

}  // namespace zentor
