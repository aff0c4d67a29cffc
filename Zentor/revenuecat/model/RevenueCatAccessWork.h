#pragma once

// The RevenueCat connection's one road to the worker pool, shared by its source files.

#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/revenuecat/model/RevenueCatAccess.h"

namespace zentor {

template <typename Work, typename Apply>
void RevenueCatAccess::runInBackground(Work work, Apply apply) {
    runThenApplyOnMainThread(pool_, this, std::move(work), std::move(apply), lifetime_.get_token());
}

}  // namespace zentor
