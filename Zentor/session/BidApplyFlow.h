#pragma once

#include <QObject>
#include <QPointer>

#include "ZentorCore/bids/BidChange.h"
#include "ZentorCore/bids/BidChangeResult.h"
#include "ZentorCore/bids/BidVerdict.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

class AppSession;

// One apply of bid changes from a sheet, from sending to the rank check's refresh. The
// session owns it, so closing the sheet stops nothing: the changes are still recorded, read
// back and refreshed. The sheet watches it through a QPointer and copies what it reports.
//
// Live: send on the worker pool, read every campaign holding a changed keyword back one at a
// time (ascending ids), then on the main thread write Apple's bids into the models and record
// the accepted changes with their verification and Apple's stamps in one history update,
// then refresh. Test mode: the dry-run updater, the test bids shown in the models with their
// test entries in the history, no read-back and no refresh, since a refresh drops the test
// entries the user has just made. A test apply that test mode ended under shows nothing.
class BidApplyFlow : public QObject {
    Q_OBJECT

public:
    struct Options {
        bool dryRun = false;
    };

    // Starts at once; the flow deletes itself once it has finished.
    static BidApplyFlow* start(AppSession* session, std::vector<BidChange> changes, Options options);

    const std::optional<std::vector<BidChangeResult>>& results() const { return results_; }
    // The error's sentence when the whole apply failed.
    const std::optional<std::string>& failure() const { return failure_; }
    const std::map<std::int64_t, BidVerdict>& verdicts() const { return verdicts_; }

signals:
    // The results (and the failure, if any) are in.
    void resultsReady();
    void verdictsReady();
    // Recorded, read back and refreshed: nothing runs any more.
    void finished();

private:
    BidApplyFlow(AppSession* session, std::vector<BidChange> changes, Options options);

    void send();
    void takeResults(std::vector<BidChangeResult> results, std::optional<std::string> failure);
    void readBack();
    void refreshThenFinish();
    void finish();

    QPointer<AppSession> session_;
    std::vector<BidChange> changes_;
    Options options_;
    // The session's count of test-mode ends when the apply started.
    std::uint64_t testModeEnds_ = 0;
    std::optional<std::vector<BidChangeResult>> results_;
    std::optional<std::string> failure_;
    std::map<std::int64_t, BidVerdict> verdicts_;
};

}  // namespace zentor
