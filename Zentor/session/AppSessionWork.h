#pragma once

// The session's way of running work off the main thread; included by its own sources only.

#include <utility>

#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/session/AppSession.h"

namespace zentor {

template <typename Work, typename Apply>
void AppSession::runInBackground(Work work, Apply apply) {
    runThenApplyOnMainThread(deps_.pool, this, std::move(work), std::move(apply));
}

}  // namespace zentor
