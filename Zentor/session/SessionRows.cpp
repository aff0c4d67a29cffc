/*
 * Derives the keyword rows and verdict counts from the shown result in two stages, each made on
 * demand: statuses cut to the visible campaigns and given their aliases, then rows filtered and
 * sorted from them. A signal from the parts drops the second stage or both and starts a timer;
 * rowsChanged then tells readers to call rows() again. Replaced statuses outlive that signal
 * because old rows point into them.
 */
#include "Zentor/session/SessionRows.h"

#include <QTimer>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "ZentorCore/platform/Days.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace zentor {

SessionRows::SessionRows(RankRefresh& rank, SessionBids& bids, KeywordScreenState& screenState,
                         RankParameters& parameters, NameMask& mask, Clock clock, QObject* parent)
    : QObject(parent),
      rank_(rank),
      bids_(bids),
      screenState_(screenState),
      mask_(mask),
      parameters_(parameters),
      clock_(std::move(clock)) {
    rowsTimer_ = new QTimer(this);
    rowsTimer_->setSingleShot(true);
    // Fires once control is back in the event loop; restarting it meanwhile turns several changes
    // in one pass into one rowsChanged.
    rowsTimer_->setInterval(0);
    connect(rowsTimer_, &QTimer::timeout, this, [this] {
        emit rowsChanged();
        // Every reader has its new rows now; the statuses they pointed into may go.
        retiredPrepared_.clear();
    });
    connect(&mask_, &NameMask::enabledChanged, this, [this] { invalidatePrepared(); });
    connectParts();
}

SessionRows::~SessionRows() = default;

void SessionRows::connectParts() {
    connect(&rank_, &RankRefresh::resultChanged, this, &SessionRows::invalidatePrepared);
    connect(&rank_, &RankRefresh::resultKeyChanged, this, &SessionRows::invalidatePrepared);
    connect(&rank_, &RankRefresh::trendsChanged, this, &SessionRows::invalidateRows);
    connect(&rank_, &RankRefresh::resultShown, this, &SessionRows::clearCountryNoLongerShown);

    // The rows show the pending marks and test bids; their readers hear of it with the rest
    // of the batch.
    connect(&bids_, &SessionBids::historyChanged, this, &SessionRows::invalidateRows);
    connect(&bids_, &SessionBids::testBidIdsChanged, this, &SessionRows::invalidateRows);

    // The rows follow the filter and the order; the selection only marks them.
    connect(&screenState_, &KeywordScreenState::filterChanged, this, &SessionRows::invalidateRows);
    connect(&screenState_, &KeywordScreenState::sortOrderChanged, this, &SessionRows::invalidateRows);
    // Paused campaigns shown or not: other statuses are visible.
    connect(&parameters_, &RankParameters::includePausedChanged, this, &SessionRows::invalidatePrepared);
}

std::vector<KeywordRankStatus> SessionRows::visibleStatuses() const {
    const auto& result = rank_.result();
    if (!result) return {};
    const auto& resultKey = rank_.resultKey();
    // Without a result key the data counts as fetched without paused campaigns.
    const bool dataIncludesPaused = resultKey && resultKey->includePaused;
    return RankScope::visible(result->statuses, result->pausedCampaignIds, dataIncludesPaused,
                              parameters_.includePaused());
}

StatusAliases SessionRows::maskAliases(const KeywordRankStatus& status) const {
    return StatusAliases{mask_.keyword(status.text),
                         mask_.campaign(status.campaignId, status.campaignName.value_or("")),
                         mask_.adGroup(status.adGroupId, status.adGroupName.value_or(""))};
}

// The flags fall now and the signal follows later, so a reader that calls rows() in between
// already gets new ones.
void SessionRows::invalidateRows() {
    rowsValid_ = false;
    countsValid_ = false;
    rowsTimer_->start();
}

void SessionRows::invalidatePrepared() {
    // The shown rows point into these statuses until their readers hear rowsChanged (a paint
    // may come first), so they are kept until then.
    if (prepared_) retiredPrepared_.push_back(std::move(prepared_));
    emit statusesReplaced();
    invalidateRows();
}

void SessionRows::ensurePrepared() {
    if (prepared_) return;
    StatusAliasFunction aliases;
    // Aliases go into the prepared statuses, which is why switching the mask has to replace them
    // and not only the rows.
    if (mask_.enabled()) aliases = [this](const KeywordRankStatus& status) { return maskAliases(status); };
    prepared_ = std::make_unique<PreparedKeywordRows>(visibleStatuses(), aliases);
}

const std::vector<KeywordRow>& SessionRows::rows() {
    // rowsValid_ alone is not enough: while statusesReplaced is being emitted it can still be true
    // although prepared_ has been moved away.
    if (rowsValid_ && prepared_) return rows_;
    ensurePrepared();
    const std::string end = reportEnd();
    // historyOf() narrows the test to one keyword's changes, so the whole history is not searched
    // again for each row.
    auto keeping = [this, &end](const KeywordRankStatus& status) {
        return bids_.historyOf(status.keywordId).pending(status.keywordId, status.country, end).has_value();
    };
    rows_ = prepared_->rows(screenState_.filter(), keeping, rank_.trends(), screenState_.sortOrder());
    rowsValid_ = true;
    return rows_;
}

const VerdictCounts& SessionRows::verdictCounts() {
    if (countsValid_ && prepared_) return counts_;
    ensurePrepared();
    counts_ = prepared_->counts(screenState_.filter());
    countsValid_ = true;
    return counts_;
}

// Goes through the visible statuses, not rows(), so a selected row hidden by the filter is still
// returned, and the order need not be that of the screen.
std::vector<KeywordRankStatus> SessionRows::selectedStatuses() const {
    std::vector<KeywordRankStatus> selected;
    for (auto& status : visibleStatuses()) {
        if (screenState_.selection().contains(status.rowId())) selected.push_back(std::move(status));
    }
    return selected;
}

void SessionRows::showInRank(const std::string& text, std::int64_t keywordId, bool useSearch) {
    if (mask_.enabled() && !useSearch) {
        // With names hidden the keyword's rows are selected instead of searched for.
        std::set<std::string> ids;
        // A keyword has a status per country, so one keyword shown in two countries selects two
        // rows.
        for (const auto& status : visibleStatuses()) {
            if (status.keywordId == keywordId) ids.insert(status.rowId());
        }
        screenState_.showInRank("", std::move(ids));
    } else {
        screenState_.showInRank(text, std::nullopt);
    }
}

void SessionRows::clearCountryNoLongerShown() {
    // With every kind switched off the country stays as it is.
    const KeywordFilter& filter = screenState_.filter();
    if (filter.kinds.empty() || !filter.country) return;
    const auto countries = KeywordFilter::countries(visibleStatuses());
    if (std::find(countries.begin(), countries.end(), *filter.country) != countries.end()) return;
    // Only the country goes, the rest of the filter stays: with DE chosen and a result holding US
    // and FR, rows of both can appear again.
    KeywordFilter shown = filter;
    shown.country.reset();
    screenState_.setFilter(std::move(shown));
}

std::string SessionRows::reportEnd() const {
    // The pending tests compare with this day. Without a result it is yesterday: on 10 May, 9 May.
    if (rank_.result()) return Days::string(rank_.result()->range.end);
    return Days::string(Days::add(clock_(), -1));
}

// Puts the question of rows() for a single row, searching the whole history and working out the
// report end on each call; in a loop, rows() does less work.
bool SessionRows::keepPendingRow(const KeywordRankStatus& status) const {
    return bids_.history().pending(status.keywordId, status.country, reportEnd()).has_value();
}

}  // namespace zentor
