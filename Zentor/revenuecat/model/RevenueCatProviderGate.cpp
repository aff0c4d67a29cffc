#include "Zentor/revenuecat/model/RevenueCatProviderGate.h"

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Error.h"

#include <nlohmann/json.hpp>

namespace zentor {

RevenueCatTokenProvider::SaveCallback RevenueCatProviderGate::saver(std::shared_ptr<RevenueCatProviderGate> gate,
                                                                    RevenueCatOAuthStore store) {
    return [gate = std::move(gate), store = std::move(store)](const std::optional<OAuthTokens>& tokens) {
        std::lock_guard lock(gate->mutex_);
        if (gate->dropped_ || gate->held_) throw CancelledError();
        if (tokens)
            store.write(toBytes(dumpJSON(tokens->toJson())));
        else
            store.remove();
    };
}

void RevenueCatProviderGate::drop() {
    std::lock_guard lock(mutex_);
    dropped_ = true;
}

void RevenueCatProviderGate::hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void RevenueCatProviderGate::release() {
    std::lock_guard lock(mutex_);
    held_ = false;
}

}  // namespace zentor
