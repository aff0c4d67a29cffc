#pragma once

#include <QObject>

#include "Zentor/session/SessionDependencies.h"
#include "ZentorCore/bids/BidHistory.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QThreadPool;

namespace zentor {

// One session's view of the app's bids: the bid history as shown, which follows the history
// shared by every session of the app, the writes to that shared history (one at a time, in
// order, off the main thread), an index of the history by keyword, and the keywords whose
// shown bid was set in test mode.
//
// Main thread. A change shows at once and reaches the shared history on the write queue;
// while this session's writes are queued, changes made elsewhere are not shown, since the
// answer of its last write brings them. Dropping it waits until every write asked for has
// reached the file.
class SessionBids : public QObject {
    Q_OBJECT

public:
    // Uses the dependencies' shared bid history, defaults, clock and calendar; the history and
    // the defaults must be set. Nothing is read until load().
    SessionBids(std::string adamId, SessionDependencies dependencies, QObject* parent = nullptr);
    ~SessionBids() override;

    // Starts following the shared history, shows it, and folds in the app's legacy log (kept
    // under "bidChanges.v1.<app id>" and left where it is) while pruning old entries.
    void load();

    const BidHistory& history() const { return history_; }
    // The changes of one keyword, from an index made once per history.
    const BidHistory& historyOf(std::int64_t keywordId);
    // Records the successful changes now (test entries stay in memory only).
    void record(const std::vector<BidChangeResult>& results, bool isTest);
    // The accepted results of a live apply with their verifications, and Apple's stamps on
    // the newest entries of `writtenIds`, in one history update (one file write).
    void recordVerified(const std::vector<BidChangeResult>& results,
                        const std::map<std::int64_t, EntryVerification>& verifications,
                        const std::map<std::int64_t, std::string>& stamps, const std::set<std::int64_t>& writtenIds);
    // Apple's modification stamps of the keywords just written.
    void noteAppleStamps(const std::map<std::int64_t, std::string>& stamps, const std::set<std::int64_t>& writtenIds);
    // Keywords just created at Apple, with the modification stamps the creation brought back,
    // so that the application's own creations never read as edits made elsewhere.
    void noteCreated(const std::map<std::int64_t, std::string>& stamps);
    // Drops the test entries and the entries too old to keep, as of today.
    void dropTestAndOldEntries();
    // Waits until every history write asked for so far has reached the file.
    void flush();

    const std::set<std::int64_t>& testBidIds() const { return testBidIds_; }
    void markTestBids(const std::set<std::int64_t>& keywordIds);
    void unmarkTestBids(const std::set<std::int64_t>& keywordIds);
    void clearTestBids();

signals:
    void historyChanged();
    void testBidIdsChanged();

private:
    // Applies a change to the shown history at once and to the shared one on the write
    // queue, in order.
    void change(const std::function<void(BidHistory&)>& local, std::function<void(SharedBidHistory&)> shared);
    void setHistory(BidHistory history);
    void setTestBidIds(std::set<std::int64_t> ids);

    std::string adamId_;
    SessionDependencies deps_;
    BidHistory history_;
    std::set<std::int64_t> testBidIds_;
    // The history by keyword id, for the pending test of each row.
    std::map<std::int64_t, BidHistory> byKeyword_;
    bool indexValid_ = false;

    int listener_ = -1;
    int writesPending_ = 0;
    std::unique_ptr<QThreadPool> writeQueue_;
};

}  // namespace zentor
