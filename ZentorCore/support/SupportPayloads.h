#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Clock.h"

#include <optional>
#include <string>

namespace zentor {

// Describes the sending installation in every support request.
struct SupportEnvelope {
    std::string appVersion;
    std::string build;
    std::string os;
    std::string installId;

    friend bool operator==(const SupportEnvelope&, const SupportEnvelope&) = default;
};

// A version or build as support requests and mails give it: "0" when the bundle has none.
std::string supportVersionText(const std::string& text);

// The body of a feedback request; every key is always written.
struct FeedbackPayload {
    std::string message;
    std::string email;
    std::string appVersion;
    std::string build;
    std::string os;
    std::string installId;

    FeedbackPayload() = default;
    FeedbackPayload(std::string message, std::string email, const SupportEnvelope& envelope);

    Json toJson() const;
    // Throws JSONDecodingError when a key is missing or not a text.
    static FeedbackPayload fromJson(const Json& json);

    friend bool operator==(const FeedbackPayload&, const FeedbackPayload&) = default;
};

// The body of a crash-report request; `reportId` and `crashedAt` are left out when absent.
struct CrashPayload {
    std::string report;
    std::optional<std::string> reportId;
    std::optional<std::string> crashedAt;  // "2025-03-05T14:07:00Z"
    std::string appVersion;
    std::string build;
    std::string os;
    std::string installId;

    CrashPayload() = default;
    CrashPayload(std::string report, std::optional<std::string> reportId, std::optional<TimePoint> crashedAt,
                 const SupportEnvelope& envelope);

    Json toJson() const;
    // Throws JSONDecodingError when a required key is missing or a key is not a text.
    static CrashPayload fromJson(const Json& json);

    friend bool operator==(const CrashPayload&, const CrashPayload&) = default;
};

}  // namespace zentor
