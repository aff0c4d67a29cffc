#include <QTimer>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"

#include <algorithm>

namespace zentor {

// ----- Keyword rows -----

std::vector<KeywordRankStatus> AppSession::visibleStatuses() const {
    const auto& result = rank_->result();
    if (!result) return {};
    const auto& resultKey = rank_->resultKey();
    const bool dataIncludesPaused = resultKey && resultKey->includePaused;
    return RankScope::visible(result->statuses, result->pausedCampaignIds, dataIncludesPaused, includePaused_);
}

StatusAliases AppSession::maskAliases(const KeywordRankStatus& status) const {
    NameMask& mask = *deps_.mask;
    return StatusAliases{mask.keyword(status.text), mask.campaign(status.campaignId, status.campaignName.value_or("")),
                         mask.adGroup(status.adGroupId, status.adGroupName.value_or(""))};
}

void AppSession::invalidateRows() {
    rowsValid_ = false;
    countsValid_ = false;
    rowsTimer_->start();
}

void AppSession::invalidatePrepared() {
    // The shown rows point into these statuses until their readers hear rowsChanged (a paint
    // may come first), so they are kept until then.
    if (prepared_) retiredPrepared_.push_back(std::move(prepared_));
    emit statusesReplaced();
    invalidateRows();
}

void AppSession::ensurePrepared() {
    if (prepared_) return;
    StatusAliasFunction aliases;
    if (deps_.mask->enabled()) aliases = [this](const KeywordRankStatus& status) { return maskAliases(status); };
    prepared_ = std::make_unique<PreparedKeywordRows>(visibleStatuses(), aliases);
}

const std::vector<KeywordRow>& AppSession::rows() {
    if (rowsValid_ && prepared_) return rows_;
    ensurePrepared();
    const std::string end = reportEnd();
    auto keeping = [this, &end](const KeywordRankStatus& status) {
        return bids_->historyOf(status.keywordId).pending(status.keywordId, status.country, end).has_value();
    };
    rows_ = prepared_->rows(screenState_->filter(), keeping, rank_->trends(), screenState_->sortOrder());
    rowsValid_ = true;
    return rows_;
}

const VerdictCounts& AppSession::verdictCounts() {
    if (countsValid_ && prepared_) return counts_;
    ensurePrepared();
    counts_ = prepared_->counts(screenState_->filter());
    countsValid_ = true;
    return counts_;
}

std::vector<KeywordRankStatus> AppSession::selectedStatuses() const {
    std::vector<KeywordRankStatus> selected;
    for (auto& status : visibleStatuses()) {
        if (screenState_->selection().contains(status.rowId())) selected.push_back(std::move(status));
    }
    return selected;
}

void AppSession::showInRank(const std::string& text, std::int64_t keywordId, bool useSearch) {
    if (deps_.mask->enabled() && !useSearch) {
        // With names hidden the keyword's rows are selected instead of searched for.
        std::set<std::string> ids;
        for (const auto& status : visibleStatuses()) {
            if (status.keywordId == keywordId) ids.insert(status.rowId());
        }
        screenState_->showInRank("", std::move(ids));
    } else {
        screenState_->showInRank(text, std::nullopt);
    }
}

void AppSession::clearCountryNoLongerShown() {
    // With every kind switched off the country stays as it is.
    const KeywordFilter& filter = screenState_->filter();
    if (filter.kinds.empty() || !filter.country) return;
    const auto countries = KeywordFilter::countries(visibleStatuses());
    if (std::find(countries.begin(), countries.end(), *filter.country) != countries.end()) return;
    KeywordFilter shown = filter;
    shown.country.reset();
    screenState_->setFilter(std::move(shown));
}

std::string AppSession::reportEnd() const {
    if (rank_->result()) return Days::string(rank_->result()->range.end);
    return Days::string(Days::add(deps_.clock(), -1));
}

bool AppSession::keepPendingRow(const KeywordRankStatus& status) const {
    return bids_->history().pending(status.keywordId, status.country, reportEnd()).has_value();
}

}  // namespace zentor
