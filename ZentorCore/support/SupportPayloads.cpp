/*
 * Turns feedback messages and crash reports into JSON request bodies and back. The constructors
 * copy the envelope's fields into the payload itself, so toJson needs nothing else and payloads
 * compare field by field. fromJson reads the same keys through two helpers that differ in what an
 * absent key means, and an exception ends it at the first key that does not fit.
 */
#include "ZentorCore/support/SupportPayloads.h"

#include "ZentorCore/bids/BidHistory.h"

#include <nlohmann/json.hpp>

namespace zentor {

namespace {

// An empty optional from the lookup becomes an exception that names the key. The check is for a
// missing value, not for an empty text.
std::string requiredText(const Json& json, const char* key) {
    auto value = decodePlainString(requireObject(json), key);
    if (!value) throw JSONDecodingError(std::string("\"") + key + "\" is missing or not a text");
    return *value;
}

// Absence and a wrong type are kept apart: a missing key gives no value, while a number or a list
// under the key throws instead of passing for a missing one.
std::optional<std::string> optionalText(const Json& json, const char* key) {
    const Json* value = member(json, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) throw JSONDecodingError(std::string("\"") + key + "\" is not a text");
    return value->get<std::string>();
}

}  // namespace

std::string supportVersionText(const std::string& text) { return text.empty() ? std::string("0") : text; }

FeedbackPayload::FeedbackPayload(std::string message, std::string email, const SupportEnvelope& envelope)
    : message(std::move(message)),
      email(std::move(email)),
      appVersion(envelope.appVersion),
      build(envelope.build),
      os(envelope.os),
      installId(envelope.installId) {}

Json FeedbackPayload::toJson() const {
    return Json{{"message", message}, {"email", email}, {"appVersion", appVersion},
                {"build", build},     {"os", os},       {"installId", installId}};
}

FeedbackPayload FeedbackPayload::fromJson(const Json& json) {
    FeedbackPayload payload;
    payload.message = requiredText(json, "message");
    payload.email = requiredText(json, "email");
    payload.appVersion = requiredText(json, "appVersion");
    payload.build = requiredText(json, "build");
    payload.os = requiredText(json, "os");
    payload.installId = requiredText(json, "installId");
    return payload;
}

// The parameters hide the fields of the same name in the initializers, so the crashedAt that is
// tested and converted is the argument.
CrashPayload::CrashPayload(std::string report, std::optional<std::string> reportId, std::optional<TimePoint> crashedAt,
                           const SupportEnvelope& envelope)
    : report(std::move(report)),
      reportId(std::move(reportId)),
      crashedAt(crashedAt ? std::optional<std::string>(isoSeconds(*crashedAt)) : std::nullopt),
      appVersion(envelope.appVersion),
      build(envelope.build),
      os(envelope.os),
      installId(envelope.installId) {}

Json CrashPayload::toJson() const {
    Json json{{"report", report}, {"appVersion", appVersion}, {"build", build}, {"os", os}, {"installId", installId}};
    // An absent value leaves no key behind, so optionalText gives the empty optional again when
    // the body is read back.
    if (reportId) json["reportId"] = *reportId;
    if (crashedAt) json["crashedAt"] = *crashedAt;
    return json;
}

CrashPayload CrashPayload::fromJson(const Json& json) {
    CrashPayload payload;
    payload.report = requiredText(json, "report");
    payload.reportId = optionalText(json, "reportId");
    payload.crashedAt = optionalText(json, "crashedAt");
    payload.appVersion = requiredText(json, "appVersion");
    payload.build = requiredText(json, "build");
    payload.os = requiredText(json, "os");
    payload.installId = requiredText(json, "installId");
    return payload;
}

}  // namespace zentor
