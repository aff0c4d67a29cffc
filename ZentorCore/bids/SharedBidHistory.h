#pragma once

#include "ZentorCore/bids/BidHistoryStore.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zentor {

// The one bid history of an app, shared by every session of that app (one per ad
// account), so that no session's save drops another's entries. Each operation runs under
// the lock, saves the persisted form (write errors are ignored: memory stays right and the
// next change writes again) and then tells the listeners. Safe from any thread.
class SharedBidHistory {
public:
    using Listener = std::function<void(const BidHistory&)>;

    // Loads the file once.
    SharedBidHistory(BidHistoryStore store, std::string appId);

    const std::string& appId() const { return appId_; }
    BidHistory snapshot() const;

    void importLegacy(const BidChangeLog& log, const ZonedCalendar& calendar);
    void record(const std::vector<BidChangeResult>& results, TimePoint at, const std::string& day, bool isTest,
                const std::map<std::int64_t, EntryVerification>& verifications = {});
    void noteAppleStamps(const std::map<std::int64_t, std::string>& stamps, const std::set<std::int64_t>& writtenIds);
    // A live apply after Apple's read-back: records the results with their verifications and
    // puts Apple's stamps on the newest entries of `writtenIds`, in one save.
    void recordVerified(const std::vector<BidChangeResult>& results, TimePoint at, const std::string& day,
                        const std::map<std::int64_t, EntryVerification>& verifications,
                        const std::map<std::int64_t, std::string>& stamps, const std::set<std::int64_t>& writtenIds);
    void noteCreated(const std::map<std::int64_t, std::string>& stamps, const std::string& day);
    void removeTestEntries();
    void prune(const std::string& today);

    // Called after every change, on the thread that made it, outside the lock.
    int addListener(Listener listener);
    void removeListener(int token);

private:
    template <typename Change>
    void update(Change change);

    BidHistoryStore store_;
    std::string appId_;
    mutable std::mutex mutex_;
    BidHistory history_;
    bool canSave_ = true;
    std::map<int, Listener> listeners_;
    int nextToken_ = 0;
};

// Hands out one SharedBidHistory per app id.
class BidHistoryRegistry {
public:
    explicit BidHistoryRegistry(BidHistoryStore store = BidHistoryStore()) : store_(std::move(store)) {}

    std::shared_ptr<SharedBidHistory> history(const std::string& appId);

private:
    BidHistoryStore store_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<SharedBidHistory>> histories_;
};

}  // namespace zentor
