#pragma once

#include <stop_token>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include "ZentorCore/platform/ThreadSignalStack.h"

namespace zentor {

// The one way work comes back from a worker thread: `apply` runs on the main thread, unless
// the object it belongs to is gone by then or `stop` was requested (what a cancelled or
// dropped piece of work brought is of use to nobody and never shown). Callable from any
// thread; `guard` is taken on the thread that owns the object.
template <typename Owner, typename Apply>
void postToMainThread(const QPointer<Owner>& guard, Apply apply, std::stop_token stop = {}) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, stop = std::move(stop), apply = std::move(apply)]() mutable {
            if (guard.isNull() || stop.stop_requested()) return;
            apply();
        },
        Qt::QueuedConnection);
}

// Runs `work` on `pool` on a thread with its own signal stack, so that a stack overflow there
// still leaves a crash report. Every task the application hands a pool goes through here.
template <typename Work>
void startOnPool(QThreadPool* pool, Work work) {
    pool->start([work = std::move(work)]() mutable {
        useAlternateSignalStack();
        work();
    });
}

// Runs `work` on `pool`, then `apply` with its result on the main thread as above.
template <typename Owner, typename Work, typename Apply>
void runThenApplyOnMainThread(QThreadPool* pool, Owner* owner, Work work, Apply apply, std::stop_token stop = {}) {
    QPointer<Owner> guard(owner);
    startOnPool(pool, [guard, stop = std::move(stop), work = std::move(work), apply = std::move(apply)]() mutable {
        auto result = work();
        postToMainThread(
            guard, [apply = std::move(apply), result = std::move(result)]() mutable { apply(std::move(result)); },
            std::move(stop));
    });
}

}  // namespace zentor
