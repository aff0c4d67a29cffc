#include "Zentor/session/AppSession.h"

#include "Zentor/session/AppSessionWork.h"
#include "Zentor/foundation/AssignIfChanged.h"
#include "ZentorCore/bids/SharedBidHistory.h"
#include "ZentorCore/platform/ThreadSignalStack.h"

namespace zentor {

void AppSession::loadBidHistory() {
    // Another session of the app may change the history; its changes show here too.
    QPointer<AppSession> self(this);
    historyListener_ = sharedHistory_->addListener([self](const BidHistory& history) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, history] {
                // While this session's own writes are queued, the answer of the last of them
                // brings the history; an earlier state would only flicker.
                if (self.isNull() || self->historyWritesPending_ > 0) return;
                self->setBidHistory(history);
            },
            Qt::QueuedConnection);
    });

    const BidHistory loaded = sharedHistory_->snapshot();
    setBidHistory(loaded);

    // The old log under "bidChanges.v1.<app id>" is folded in at every start and left where
    // it is; an entry already present is not added twice.
    std::optional<BidChangeLog> legacy = BidChangeLog::stored(*deps_.defaults, key_.adamId);
    const std::string today = Days::string(deps_.clock());
    BidHistory updated = loaded;
    if (legacy) updated.importLegacy(*legacy, deps_.calendar);
    updated.prune(today);
    if (updated == loaded) return;
    changeBidHistory(
        [&](BidHistory& history) {
            if (legacy) history.importLegacy(*legacy, deps_.calendar);
            history.prune(today);
        },
        [legacy, calendar = deps_.calendar, today](SharedBidHistory& shared) {
            if (legacy) shared.importLegacy(*legacy, calendar);
            shared.prune(today);
        });
}

void AppSession::changeBidHistory(const std::function<void(BidHistory&)>& local,
                                  std::function<void(SharedBidHistory&)> shared) {
    BidHistory changed = bidHistory_;
    local(changed);
    setBidHistory(std::move(changed));

    ++historyWritesPending_;
    QPointer<AppSession> self(this);
    historyQueue_->start([self, history = sharedHistory_, shared = std::move(shared)] {
        useAlternateSignalStack();
        shared(*history);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, snapshot = history->snapshot()] {
                if (self.isNull()) return;
                if (--self->historyWritesPending_ == 0) self->setBidHistory(snapshot);
            },
            Qt::QueuedConnection);
    });
}

void AppSession::flushBidHistory() { historyQueue_->waitForDone(); }

void AppSession::recordBidChanges(const std::vector<BidChangeResult>& results, bool isTest) {
    const TimePoint now = deps_.clock();
    const std::string day = Days::string(now);
    changeBidHistory([&](BidHistory& history) { history.record(results, now, day, isTest); },
                     [results, now, day, isTest](SharedBidHistory& shared) { shared.record(results, now, day, isTest); });
}

void AppSession::recordVerifiedChanges(const std::vector<BidChangeResult>& results,
                                       const std::map<std::int64_t, EntryVerification>& verifications,
                                       const std::map<std::int64_t, std::string>& stamps,
                                       const std::set<std::int64_t>& writtenIds) {
    const TimePoint now = deps_.clock();
    const std::string day = Days::string(now);
    changeBidHistory(
        [&](BidHistory& history) {
            history.record(results, now, day, false, verifications);
            history.noteAppleStamps(stamps, writtenIds);
        },
        [results, now, day, verifications, stamps, writtenIds](SharedBidHistory& shared) {
            shared.recordVerified(results, now, day, verifications, stamps, writtenIds);
        });
}

void AppSession::noteAppleStamps(const std::map<std::int64_t, std::string>& stamps,
                                 const std::set<std::int64_t>& writtenIds) {
    changeBidHistory([&](BidHistory& history) { history.noteAppleStamps(stamps, writtenIds); },
                     [stamps, writtenIds](SharedBidHistory& shared) { shared.noteAppleStamps(stamps, writtenIds); });
}

void AppSession::replaceBids(const std::map<std::int64_t, Money>& bids) {
    CheckResult changed = *result_;
    for (auto& status : changed.statuses) {
        auto bid = bids.find(status.keywordId);
        if (bid == bids.end()) continue;
        status.currentBid = bid->second;
        status.bidInherited = false;
    }
    setResult(std::move(changed));
}

void AppSession::applyVerifiedBids(const std::map<std::int64_t, Money>& bids) {
    if (!result_ || bids.empty()) return;
    replaceBids(bids);
    std::set<std::int64_t> ids = testBidIds_;
    for (const auto& [id, bid] : bids) ids.erase(id);
    setTestBidIds(std::move(ids));
}

void AppSession::applyTestBids(const std::map<std::int64_t, Money>& bids) {
    if (!result_) return;
    replaceBids(bids);
    std::set<std::int64_t> ids = testBidIds_;
    for (const auto& [id, bid] : bids) ids.insert(id);
    setTestBidIds(std::move(ids));
}

std::string AppSession::reportEnd() const {
    if (result_) return Days::string(result_->range.end);
    return Days::string(Days::add(deps_.clock(), -1));
}

bool AppSession::keepPendingRow(const KeywordRankStatus& status) const {
    return bidHistory_.pending(status.keywordId, status.country, reportEnd()).has_value();
}

}  // namespace zentor
