/*
 * Keeps two copies of the bid history in step: the one shown, changed at once on the main thread,
 * and the shared one, changed later on a one-thread queue. change() carries out both halves and
 * counts the writes still queued; while the count is above zero, snapshots of the shared history
 * are not shown. Test bid marks are a plain set that never reaches the queue.
 */
#include "Zentor/session/SessionBids.h"

#include <QPointer>
#include <QThreadPool>

#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "ZentorCore/bids/SharedBidHistory.h"

#include <utility>

namespace zentor {

SessionBids::SessionBids(std::string adamId, SessionDependencies dependencies, QObject* parent)
    : QObject(parent),
      adamId_(std::move(adamId)),
      deps_(std::move(dependencies)),
      writeQueue_(std::make_unique<QThreadPool>()) {
    // One thread keeps the writes in the order they were asked for; with two, a prune could
    // overtake the record queued before it.
    writeQueue_->setMaxThreadCount(1);
}

SessionBids::~SessionBids() {
    if (listener_ >= 0) deps_.bidHistory->removeListener(listener_);
    // Every history write asked for reaches the file before the session goes.
    writeQueue_->waitForDone();
}

void SessionBids::load() {
    // Another session of the app may change the history; its changes show here too.
    QPointer<SessionBids> self(this);
    listener_ = deps_.bidHistory->addListener([self](const BidHistory& history) {
        postToMainThread(self, [self, history] {
            // While this session's own writes are queued, the answer of the last of them
            // brings the history; an earlier state would only flicker.
            if (self->writesPending_ > 0) return;
            self->setHistory(history);
        });
    });

    // The listener is added before this snapshot, so a change made elsewhere in between is not
    // missed.
    const BidHistory loaded = deps_.bidHistory->snapshot();
    setHistory(loaded);

    // The old log is folded in at every start; an entry already present is not added twice.
    std::optional<BidChangeLog> legacy = BidChangeLog::stored(*deps_.defaults, adamId_);
    const std::string today = Days::string(deps_.clock());
    // Tried on a copy first: when the import and the prune change nothing, no write is queued.
    BidHistory updated = loaded;
    if (legacy) updated.importLegacy(*legacy, deps_.calendar);
    updated.prune(today);
    if (updated == loaded) return;
    change(
        [&](BidHistory& history) {
            if (legacy) history.importLegacy(*legacy, deps_.calendar);
            history.prune(today);
        },
        [legacy, calendar = deps_.calendar, today](SharedBidHistory& shared) {
            if (legacy) shared.importLegacy(*legacy, calendar);
            shared.prune(today);
        });
}

// The index is rebuilt on the first call after the history changed, which ends the life of
// references returned earlier; copy what must last longer. Entries for keywords 7, 9 and 7 give
// keyword 7 two entries in their old order and keyword 9 one.
const BidHistory& SessionBids::historyOf(std::int64_t keywordId) {
    if (!indexValid_) {
        byKeyword_.clear();
        for (const auto& entry : history_.entries) byKeyword_[entry.keywordId].entries.push_back(entry);
        for (const auto& [id, keyword] : history_.created) byKeyword_[id].created.emplace(id, keyword);
        indexValid_ = true;
    }
    static const BidHistory noChanges;
    const auto found = byKeyword_.find(keywordId);
    return found == byKeyword_.end() ? noChanges : found->second;
}

// `local` runs before this returns and may capture by reference; `shared` runs later on the queue
// thread and must own what it captures. With two changes in quick succession the count is 2: the
// first answer lowers it to 1 and is ignored, the second lowers it to 0 and shows a snapshot
// holding both.
void SessionBids::change(const std::function<void(BidHistory&)>& local, std::function<void(SharedBidHistory&)> shared) {
    BidHistory changed = history_;
    local(changed);
    setHistory(std::move(changed));

    ++writesPending_;
    QPointer<SessionBids> self(this);
    startOnPool(writeQueue_.get(), [self, history = deps_.bidHistory, shared = std::move(shared)] {
        shared(*history);
        postToMainThread(self, [self, snapshot = history->snapshot()] {
            if (--self->writesPending_ == 0) self->setHistory(snapshot);
        });
    });
}

// The answers of these writes still wait for the event loop, so history() may not follow the
// shared history yet on return.
void SessionBids::flush() { writeQueue_->waitForDone(); }

void SessionBids::record(const std::vector<BidChangeResult>& results, bool isTest) {
    // Taken once, so that both copies get the same time and day even if the write runs after
    // midnight.
    const TimePoint now = deps_.clock();
    const std::string day = Days::string(now);
    change([&](BidHistory& history) { history.record(results, now, day, isTest); },
           [results, now, day, isTest](SharedBidHistory& shared) { shared.record(results, now, day, isTest); });
}

void SessionBids::recordVerified(const std::vector<BidChangeResult>& results,
                                 const std::map<std::int64_t, EntryVerification>& verifications,
                                 const std::map<std::int64_t, std::string>& stamps,
                                 const std::set<std::int64_t>& writtenIds) {
    const TimePoint now = deps_.clock();
    const std::string day = Days::string(now);
    change(
        [&](BidHistory& history) {
            // Recorded first, since the stamps go onto the newest entries, which these results may
            // have just added.
            history.record(results, now, day, false, verifications);
            history.noteAppleStamps(stamps, writtenIds);
        },
        [results, now, day, verifications, stamps, writtenIds](SharedBidHistory& shared) {
            shared.recordVerified(results, now, day, verifications, stamps, writtenIds);
        });
}

void SessionBids::noteAppleStamps(const std::map<std::int64_t, std::string>& stamps,
                                  const std::set<std::int64_t>& writtenIds) {
    change([&](BidHistory& history) { history.noteAppleStamps(stamps, writtenIds); },
           [stamps, writtenIds](SharedBidHistory& shared) { shared.noteAppleStamps(stamps, writtenIds); });
}

void SessionBids::noteCreated(const std::map<std::int64_t, std::string>& stamps) {
    if (stamps.empty()) return;
    const std::string day = Days::string(deps_.clock());
    change([&](BidHistory& history) { history.noteCreated(stamps, day); },
           [stamps, day](SharedBidHistory& shared) { shared.noteCreated(stamps, day); });
}

void SessionBids::dropTestAndOldEntries() {
    const std::string today = Days::string(deps_.clock());
    change(
        [&today](BidHistory& history) {
            history.removeTestEntries();
            history.prune(today);
        },
        [today](SharedBidHistory& shared) {
            shared.removeTestEntries();
            shared.prune(today);
        });
}

void SessionBids::markTestBids(const std::set<std::int64_t>& keywordIds) {
    std::set<std::int64_t> ids = testBidIds_;
    ids.insert(keywordIds.begin(), keywordIds.end());
    setTestBidIds(std::move(ids));
}

void SessionBids::unmarkTestBids(const std::set<std::int64_t>& keywordIds) {
    std::set<std::int64_t> ids = testBidIds_;
    for (std::int64_t id : keywordIds) ids.erase(id);
    setTestBidIds(std::move(ids));
}

void SessionBids::clearTestBids() { setTestBidIds({}); }

void SessionBids::setTestBidIds(std::set<std::int64_t> ids) {
    if (assignIfChanged(testBidIds_, std::move(ids))) emit testBidIdsChanged();
}

void SessionBids::setHistory(BidHistory history) {
    if (!assignIfChanged(history_, std::move(history))) return;
    // Cleared before the signal, since a slot may call historyOf() straight away. An answer equal
    // to the shown history has already returned above and leaves the index valid.
    indexValid_ = false;
    emit historyChanged();
}

}  // namespace zentor
