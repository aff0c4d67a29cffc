#include "ZentorCore/api/AdsAPIError.h"

#include "ZentorCore/api/SecretRedaction.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/platform/Unicode.h"

#include <nlohmann/json.hpp>

namespace zentor {

std::string AdsAPIError::describeAPI(int status, const std::optional<std::string>& code,
                                     const std::optional<std::string>& message,
                                     const std::vector<APIErrorDetail>& details) {
    if (status == 403) {
        return "This account has no API access (a Basic account? or the API user lacks a role on it). Apple said: " +
               message.value_or(code.value_or("FORBIDDEN"));
    }
    std::string text = "Apple Ads API error " + formatInt(status);
    if (code) text += " " + *code;
    if (message) text += ": " + *message;
    for (const auto& detail : details) {
        text += "\n  - " + detail.code.value_or("?") + ": " + detail.message.value_or("");
    }
    return text;
}

AdsAPIError AdsAPIError::api(int status, std::optional<std::string> code, std::optional<std::string> message,
                             std::vector<APIErrorDetail> details, const std::vector<std::string>& heldSecrets) {
    // These texts come from the server and are shown and logged; one that echoes a request
    // must not show a credential.
    const auto redact = [&](std::optional<std::string>& text) {
        if (text) text = redactSecrets(*text, heldSecrets);
    };
    redact(code);
    redact(message);
    for (auto& detail : details) {
        redact(detail.code);
        redact(detail.message);
    }
    AdsAPIError error(Kind::api, describeAPI(status, code, message, details));
    error.status_ = status;
    error.code_ = std::move(code);
    error.message_ = std::move(message);
    error.details_ = std::move(details);
    return error;
}

AdsAPIError AdsAPIError::decoding(const std::string& text) {
    return AdsAPIError(Kind::decoding, "Could not read API response: " + text);
}

AdsAPIError AdsAPIError::missingAdAccount() {
    return AdsAPIError(Kind::missingAdAccount,
                       "No ad account selected (pass --account or set adAccountId in credentials.json).");
}

AdsAPIError AdsAPIError::fromResponse(int status, const Bytes& body, const std::vector<std::string>& heldSecrets) {
    try {
        ErrorEnvelope envelope = ErrorEnvelope::fromJson(parseJSON(body));
        if (envelope.error) {
            return api(status, envelope.error->code, envelope.error->message,
                       envelope.error->details.value_or(std::vector<APIErrorDetail>{}), heldSecrets);
        }
    } catch (const std::exception&) {
        // Not Apple's error object: fall back to the body as text.
    }
    // Redacted before the cut, so that the rest of the body fills the message.
    std::string text = redactSecrets(toString(body), heldSecrets);
    if (!text.empty() && isValidUTF8(text)) return api(status, std::nullopt, graphemePrefix(text, 300));
    return api(status, std::nullopt, std::nullopt);
}

std::optional<int> AdsAPIError::statusCode() const {
    if (kind_ == Kind::api) return status_;
    return std::nullopt;
}

bool AdsAPIError::isTooManyItems() const {
    if (kind_ != Kind::api || (status_ != 400 && status_ != 200)) return false;
    std::vector<std::string> parts;
    if (code_) parts.push_back(*code_);
    if (message_) parts.push_back(*message_);
    for (const auto& detail : details_) {
        if (detail.code) parts.push_back(*detail.code);
        if (detail.message) parts.push_back(*detail.message);
    }
    std::string joined;
    for (const auto& part : parts) {
        if (!joined.empty()) joined += ' ';
        joined += asciiLowercased(part);
    }
    for (const char* marker : {"too many", "too_many", "exceed", "maximum"}) {
        if (joined.find(marker) != std::string::npos) return true;
    }
    return false;
}

}  // namespace zentor
