#pragma once

// The session's way of running work off the main thread; included by its own sources only.

#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include "Zentor/session/AppSession.h"
#include "ZentorCore/platform/ThreadSignalStack.h"

namespace zentor {

template <typename Work, typename Apply>
void AppSession::runInBackground(Work work, Apply apply) {
    QPointer<AppSession> self(this);
    deps_.pool->start([self, work = std::move(work), apply = std::move(apply)]() mutable {
        useAlternateSignalStack();
        auto result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, apply = std::move(apply), result = std::move(result)]() mutable {
                // A session that is gone wants nothing of what its work brought.
                if (self.isNull()) return;
                apply(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

}  // namespace zentor
