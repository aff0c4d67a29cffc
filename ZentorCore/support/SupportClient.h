#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/platform/Sleeper.h"
#include "ZentorCore/support/SupportSending.h"

#include <memory>
#include <string>
#include <string_view>

namespace zentor {

// Posts feedback and crash reports as compact JSON to "<base>/feedback" and "<base>/crash" and
// reads the service's answers. Each request races a timer of `timeout` seconds: whichever ends
// first decides and the other is stopped at once. Holds no mutable state; any thread may call it.
class SupportClient : public SupportSending {
public:
    // `sleeper` measures the time-out; tests pass their own.
    SupportClient(std::string baseURL, std::shared_ptr<HTTPTransport> transport, double timeout,
                  Sleeper sleeper = liveSleeper());

    SupportSendResult sendFeedback(const std::string& message, const std::string& email,
                                   const SupportEnvelope& envelope, std::stop_token stop = {}) const override;

    SupportSendResult sendCrash(const std::string& report, const std::optional<std::string>& reportId,
                                std::optional<TimePoint> crashedAt, const SupportEnvelope& envelope,
                                std::stop_token stop = {}) const override;

    // The service's answer: 429 is rate-limited; 200 with {"duplicate": true} a duplicate, with
    // {"ok": true} sent (with "id" when it is a text); anything else a failure with its sentence.
    static SupportSendResult parseAnswer(int status, const Bytes& body);

    // `base` with exactly one slash before `component`.
    static std::string appendingPathComponent(std::string_view base, std::string_view component);

    const std::string& baseURL() const { return baseURL_; }
    double timeout() const { return timeout_; }

private:
    SupportSendResult post(std::string_view path, const Json& payload, std::stop_token stop) const;
    // The response, or nothing when the transport failed, the timer won or `stop` was requested.
    std::optional<HTTPResponse> sendBeforeTimeout(const HTTPRequest& request, std::stop_token stop) const;

    std::string baseURL_;
    std::shared_ptr<HTTPTransport> transport_;
    double timeout_;
    Sleeper sleeper_;
};

}  // namespace zentor
