#pragma once

#include "ZentorCore/api/Wire.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/HTTP.h"

#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The error every Apple Ads call raises: the API refused the request, an answer could not
// be read, or an account-scoped call had no ad account. description() is the user's sentence.
class AdsAPIError : public Error {
public:
    enum class Kind { api, decoding, missingAdAccount };

    // The server's code, message and detail texts are kept with signed tokens and the
    // `heldSecrets` the request carried redacted (see redactSecrets).
    static AdsAPIError api(int status, std::optional<std::string> code, std::optional<std::string> message,
                           std::vector<APIErrorDetail> details = {}, const std::vector<std::string>& heldSecrets = {});
    static AdsAPIError decoding(const std::string& text);
    static AdsAPIError missingAdAccount();

    // The error for an unsuccessful answer: Apple's error object when the body carries one,
    // else the body's first 300 characters (after redaction) as the message, else status only.
    // `heldSecrets` are the credentials the request carried (the bearer token). Never fails.
    static AdsAPIError fromResponse(int status, const Bytes& body, const std::vector<std::string>& heldSecrets = {});

    Kind kind() const { return kind_; }
    int status() const { return status_; }
    const std::optional<std::string>& code() const { return code_; }
    const std::optional<std::string>& message() const { return message_; }
    const std::vector<APIErrorDetail>& details() const { return details_; }

    std::optional<int> statusCode() const;
    // A 400 (or 200 from a bulk call) whose texts say a limit on the number of items was passed.
    bool isTooManyItems() const;

private:
    AdsAPIError(Kind kind, const std::string& description) : Error(description), kind_(kind) {}
    static std::string describeAPI(int status, const std::optional<std::string>& code,
                                   const std::optional<std::string>& message,
                                   const std::vector<APIErrorDetail>& details);

    Kind kind_;
    int status_ = 0;
    std::optional<std::string> code_;
    std::optional<std::string> message_;
    std::vector<APIErrorDetail> details_;
};

}  // namespace zentor
