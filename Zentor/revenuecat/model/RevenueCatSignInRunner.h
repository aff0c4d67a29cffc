#pragma once

#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/revenuecat/OAuthTokens.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zentor {

// What one browser sign-in brought: the tokens of the code exchange, or its error
// (RevenueCatOAuthError, cancelled included, or the transport's).
struct RevenueCatSignInOutcome {
    std::optional<OAuthTokens> tokens;
    std::exception_ptr error;
};

// Runs RevenueCat's browser sign-in. The RevenueCat model owns one; tests hand it a fake.
class RevenueCatSignInRunner {
public:
    using Completion = std::function<void(RevenueCatSignInOutcome)>;

    virtual ~RevenueCatSignInRunner() = default;

    // Main thread. Ends a running attempt as cancelled, then signs in with `clientId` (not
    // empty) and exchanges the code through `transport`. `done` runs once, on the main thread.
    virtual void run(const std::string& clientId, std::shared_ptr<HTTPTransport> transport, Completion done) = 0;
};

}  // namespace zentor
