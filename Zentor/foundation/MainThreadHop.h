#pragma once

#include <QEvent>
#include <QPointer>
#include <QThreadPool>

#include "ZentorCore/platform/ThreadHandOff.h"
#include "ZentorCore/platform/ThreadSignalStack.h"

#include <cstddef>
#include <functional>
#include <stop_token>
#include <utility>

namespace zentor {

namespace detail {

// A piece of work on its way to the main thread, as an event posted there: Qt delivers it and
// deletes it on the main thread, so no part of it is touched by two threads except across the
// hand-off at its address (which lets ThreadSanitizer see the order Qt's event queue gives).
class MainThreadEvent : public QEvent {
public:
    MainThreadEvent();
    virtual void run() = 0;

    // Application-wide event filters read every event's type before the runner sees it.
    static void* operator new(std::size_t size) { return allocateForHandOff(size); }
    static void operator delete(void* event) { ::operator delete(event); }
};

template <typename Run>
class MainThreadEventOf final : public MainThreadEvent {
public:
    explicit MainThreadEventOf(Run run) : run_(std::move(run)) {}
    // An event that is dropped undelivered is deleted too; the work's parts go after the hand-off.
    ~MainThreadEventOf() override { handOffReceived(this); }

    void run() override { run_(); }

private:
    Run run_;
};

// Posts `event` to the object on the main thread that runs such events, and takes it over.
void postMainThreadEvent(MainThreadEvent* event);

// A pool task, handed off at its address. The pool deletes the task on whichever thread drops
// it, so the work's parts, too, are destroyed only after the hand-off.
template <typename Work>
class PoolTask {
public:
    explicit PoolTask(Work work) : work_(std::move(work)) {}
    PoolTask(const PoolTask&) = default;
    PoolTask(PoolTask&&) = default;
    ~PoolTask() { handOffReceived(this); }

    void operator()() {
        handOffReceived(this);
        useAlternateSignalStack();
        work_();
    }

private:
    Work work_;
};

}  // namespace detail

// The one way work comes back from a worker thread: `apply` runs on the main thread, unless
// the object it belongs to is gone by then or `stop` was requested (what a cancelled or
// dropped piece of work brought is of use to nobody and never shown). Callable from any
// thread; `guard` is taken on the thread that owns the object.
template <typename Owner, typename Apply>
void postToMainThread(QPointer<Owner> guard, Apply apply, std::stop_token stop = {}) {
    auto run = [guard = std::move(guard), stop = std::move(stop), apply = std::move(apply)]() mutable {
        if (guard.isNull() || stop.stop_requested()) return;
        apply();
    };
    detail::postMainThreadEvent(new detail::MainThreadEventOf<decltype(run)>(std::move(run)));
}

// Runs `work` on `pool` on a thread with its own signal stack, so that a stack overflow there
// still leaves a crash report. Every task the application hands a pool goes through here.
template <typename Work>
void startOnPool(QThreadPool* pool, Work work) {
    // The task as the pool keeps it (on the heap, where it stays), complete before it is handed off.
    std::function<void()> run = detail::PoolTask<Work>(std::move(work));
    handOffSent(run.target<detail::PoolTask<Work>>());
    pool->start(std::move(run));
}

// Runs `work` on `pool`, then `apply` with its result on the main thread as above.
template <typename Owner, typename Work, typename Apply>
void runThenApplyOnMainThread(QThreadPool* pool, Owner* owner, Work work, Apply apply, std::stop_token stop = {}) {
    QPointer<Owner> guard(owner);
    startOnPool(pool, [guard, stop = std::move(stop), work = std::move(work), apply = std::move(apply)]() mutable {
        auto result = work();
        // The guard goes along: the object's last weak reference is then dropped on its own thread.
        postToMainThread(
            std::move(guard),
            [apply = std::move(apply), result = std::move(result)]() mutable { apply(std::move(result)); },
            std::move(stop));
    });
}

}  // namespace zentor
