#include "ZentorCore/bids/SharedBidHistory.h"

namespace zentor {

SharedBidHistory::SharedBidHistory(BidHistoryStore store, std::string appId)
    : store_(std::move(store)), appId_(std::move(appId)) {
    BidHistoryLoad loaded = store_.load(appId_);
    history_ = std::move(loaded.history);
    canSave_ = loaded.canSave;
}

BidHistory SharedBidHistory::snapshot() const {
    std::lock_guard lock(mutex_);
    return history_;
}

template <typename Change>
void SharedBidHistory::update(Change change) {
    BidHistory after;
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(mutex_);
        change(history_);
        if (canSave_) {
            try {
                store_.save(history_, appId_);
            } catch (const std::exception&) {
                // Memory stays right; the next change writes the file again.
            }
        }
        after = history_;
        for (const auto& [token, listener] : listeners_) listeners.push_back(listener);
    }
    for (const Listener& listener : listeners) listener(after);
}

void SharedBidHistory::importLegacy(const BidChangeLog& log, const ZonedCalendar& calendar) {
    update([&](BidHistory& history) { history.importLegacy(log, calendar); });
}

void SharedBidHistory::record(const std::vector<BidChangeResult>& results, TimePoint at, const std::string& day,
                              bool isTest, const std::map<std::int64_t, EntryVerification>& verifications) {
    update([&](BidHistory& history) { history.record(results, at, day, isTest, verifications); });
}

void SharedBidHistory::noteAppleStamps(const std::map<std::int64_t, std::string>& stamps,
                                       const std::set<std::int64_t>& writtenIds) {
    update([&](BidHistory& history) { history.noteAppleStamps(stamps, writtenIds); });
}

void SharedBidHistory::recordVerified(const std::vector<BidChangeResult>& results, TimePoint at, const std::string& day,
                                      const std::map<std::int64_t, EntryVerification>& verifications,
                                      const std::map<std::int64_t, std::string>& stamps,
                                      const std::set<std::int64_t>& writtenIds) {
    update([&](BidHistory& history) {
        history.record(results, at, day, false, verifications);
        history.noteAppleStamps(stamps, writtenIds);
    });
}

void SharedBidHistory::noteCreated(const std::map<std::int64_t, std::string>& stamps, const std::string& day) {
    update([&](BidHistory& history) { history.noteCreated(stamps, day); });
}

void SharedBidHistory::removeTestEntries() {
    update([](BidHistory& history) { history.removeTestEntries(); });
}

void SharedBidHistory::prune(const std::string& today) {
    update([&](BidHistory& history) { history.prune(today); });
}

int SharedBidHistory::addListener(Listener listener) {
    std::lock_guard lock(mutex_);
    listeners_.emplace(nextToken_, std::move(listener));
    return nextToken_++;
}

void SharedBidHistory::removeListener(int token) {
    std::lock_guard lock(mutex_);
    listeners_.erase(token);
}

std::shared_ptr<SharedBidHistory> BidHistoryRegistry::history(const std::string& appId) {
    std::lock_guard lock(mutex_);
    auto& slot = histories_[appId];
    if (!slot) slot = std::make_shared<SharedBidHistory>(store_, appId);
    return slot;
}

}  // namespace zentor
