#pragma once

#include "ZentorCore/revenuecat/OAuthTokens.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthStore.h"
#include "ZentorCore/revenuecat/RevenueCatTokenProvider.h"

#include <memory>
#include <mutex>
#include <optional>

namespace zentor {

// Decides whether a token provider may still write the sign-in's keyring item. The model
// drops the gate of a provider it replaced or let go, so that a refresh still under way can
// never bring back tokens the user removed; it holds the gate shut while it deletes the item,
// so that no save runs across the delete. Safe from any thread.
class RevenueCatProviderGate {
public:
    // The provider's save callback: writes the tokens (deletes the item for none) through
    // `store` while the gate is open; throws CancelledError once it is not.
    // The callback keeps the gate alive.
    static RevenueCatTokenProvider::SaveCallback saver(std::shared_ptr<RevenueCatProviderGate> gate,
                                                       RevenueCatOAuthStore store);

    // For good: nothing is saved any more.
    void drop();
    // For the length of a delete; the save in progress, if any, has ended when this returns.
    void hold();
    void release();

private:
    std::mutex mutex_;  // held across each save, so that hold() and drop() wait for it
    bool dropped_ = false;
    bool held_ = false;
};

}  // namespace zentor
