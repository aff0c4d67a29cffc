#pragma once

#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/support/SupportPayloads.h"
#include "ZentorCore/support/SupportSendResult.h"

#include <optional>
#include <stop_token>
#include <string>

namespace zentor {

// Sends feedback and crash reports to the support service. Both calls block until the answer
// (call them off the main thread), never throw, and report every failure as `failed` with its
// sentence. A stop request ends a call at once as a failure.
class SupportSending {
public:
    virtual ~SupportSending() = default;

    virtual SupportSendResult sendFeedback(const std::string& message, const std::string& email,
                                           const SupportEnvelope& envelope, std::stop_token stop) const = 0;

    virtual SupportSendResult sendCrash(const std::string& report, const std::optional<std::string>& reportId,
                                        std::optional<TimePoint> crashedAt, const SupportEnvelope& envelope,
                                        std::stop_token stop) const = 0;
};

}  // namespace zentor
