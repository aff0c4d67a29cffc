/*
 * Checks the way from a worker pool to the main thread: work runs on a pool thread, and its result
 * is queued to the main thread and applied there, unless the owner is gone or a stop was
 * requested. A test body occupies the main thread, so queued results can arrive only while waitFor
 * lets events run.
 */
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QThreadPool>

#include "Zentor/foundation/MainThreadHop.h"
#include "tests/app/helpers/QtWait.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

// Work handed to a pool and its result handed back to the main thread.
class MainThreadHopTest : public ::testing::Test {
protected:
    MainThreadHopTest() { pool.setMaxThreadCount(1); }
    // Leaves no task running on into the next test.
    ~MainThreadHopTest() override { pool.waitForDone(); }

    QThreadPool pool;
};

TEST_F(MainThreadHopTest, TheWorkRunsOnThePoolAndItsResultOnTheMainThread) {
    QObject owner;
    // These need no lock: they are read only after the result has reached the main thread, when
    // the worker has finished writing.
    QThread* workedOn = nullptr;
    QThread* appliedOn = nullptr;
    std::optional<int> applied;
    runThenApplyOnMainThread(
        &pool, &owner,
        [&] {
            workedOn = QThread::currentThread();
            return 42;
        },
        [&](int result) {
            appliedOn = QThread::currentThread();
            applied = result;
        });
    ASSERT_TRUE(waitFor([&] { return applied.has_value(); }));
    EXPECT_EQ(*applied, 42);
    EXPECT_EQ(appliedOn, QCoreApplication::instance()->thread());
    EXPECT_NE(workedOn, appliedOn);
}

// Results keep the order they were sent in, among themselves and with the rest of the main
// thread's queued calls (a model's signals queued across threads, a deferred answer).
TEST_F(MainThreadHopTest, ResultsArriveInTheOrderTheyWereSentAmongOtherQueuedCalls) {
    QObject owner;
    std::vector<std::string> seen;
    const QPointer<QObject> guard(&owner);
    postToMainThread(guard, [&] { seen.push_back("hop 1"); });
    QMetaObject::invokeMethod(
        &owner, [&] { seen.push_back("queued 1"); }, Qt::QueuedConnection);
    postToMainThread(guard, [&] { seen.push_back("hop 2"); });
    // The promise holds the test until the worker has posted its three calls, which puts them
    // ahead of "queued 2". Waiting on a future runs no events, so the calls pile up and start only
    // in waitFor.
    std::promise<void> sent;
    startOnPool(&pool, [&] {
        for (const char* name : {"worker 1", "worker 2", "worker 3"})
            postToMainThread(guard, [&seen, name] { seen.push_back(name); });
        sent.set_value();
    });
    sent.get_future().wait();
    QMetaObject::invokeMethod(
        &owner, [&] { seen.push_back("queued 2"); }, Qt::QueuedConnection);
    ASSERT_TRUE(waitFor([&] { return seen.size() == 7; }));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"hop 1", "queued 1", "hop 2", "worker 1", "worker 2", "worker 3", "queued 2"}));
}

TEST_F(MainThreadHopTest, AResultForAGoneOwnerOrAStoppedTaskIsDroppedWithWhatItHeld) {
    for (const bool ownerGone : {true, false}) {
        SCOPED_TRACE(ownerGone ? "owner gone" : "stop requested");
        auto owner = std::make_unique<QObject>();
        std::stop_source stop;
        // The work blocks on this gate until the owner is gone or the stop is requested, so its
        // result is sure to come too late.
        std::promise<void> release;
        std::shared_future<void> gate = release.get_future().share();
        // The test holds one reference and the callback another, so a count of 1 shows that the
        // callback has been destroyed.
        auto held = std::make_shared<int>(0);
        bool applied = false;
        runThenApplyOnMainThread(
            &pool, owner.get(),
            [gate] {
                gate.wait();
                return 1;
            },
            [&applied, held](int) { applied = true; }, stop.get_token());
        if (ownerGone)
            owner.reset();
        else
            stop.request_stop();
        release.set_value();
        // The result still travels to the main thread, where it is dropped and freed.
        EXPECT_TRUE(waitFor([&] { return held.use_count() == 1; }));
        // Checked after the callback is destroyed, so it cannot still run later.
        EXPECT_FALSE(applied);
    }
}

}  // namespace
}  // namespace zentor::test
