#pragma once

#include "ZentorCore/platform/Error.h"

#include <optional>
#include <string>

namespace zentor {

// The error of every RevenueCat read. description() is the sentence a user sees;
// technicalDetails() the text behind a "Details" disclosure. Neither ever holds a key or token.
class RevenueCatError : public Error {
public:
    enum class Kind {
        config,               // the keys file is not JSON (text: the sentence)
        unauthorized,         // 401 or 403
        api,                  // any other status outside 2xx, but a retried 429
        decoding,             // an answer could not be read, or no address could be formed
        appNotFound,          // no reachable app has the bundle id (text: the bundle id)
        segmentUnavailable,   // kept for completeness; nothing raises it
        noKey,                // there is no API key to use
        rateLimited,          // still 429 after every retry
        attributionNotSetUp,  // RevenueCat's Apple Ads breakdown only has the unspecified row
    };

    static RevenueCatError config(std::string text);
    static RevenueCatError unauthorized(int status, std::optional<std::string> message);
    static RevenueCatError api(int status, std::optional<std::string> message);
    static RevenueCatError decoding(std::string text);
    static RevenueCatError appNotFound(std::string bundleId);
    static RevenueCatError segmentUnavailable(std::string text);
    static RevenueCatError noKey();
    static RevenueCatError rateLimited();
    static RevenueCatError attributionNotSetUp();

    Kind kind() const { return kind_; }
    int status() const { return status_; }                                  // unauthorized and api; 0 otherwise
    const std::optional<std::string>& message() const { return message_; }  // unauthorized and api
    const std::string& text() const { return text_; }  // config, decoding, appNotFound, segmentUnavailable

    std::string technicalDetails() const;

    // The sentence of the no-key case: how to make a key and where to put it.
    static std::string noKeySentence();

    friend bool operator==(const RevenueCatError& a, const RevenueCatError& b) {
        return a.kind_ == b.kind_ && a.status_ == b.status_ && a.message_ == b.message_ && a.text_ == b.text_;
    }

private:
    RevenueCatError(Kind kind, int status, std::optional<std::string> message, std::string text);
    static std::string sentence(Kind kind, int status, const std::string& text);

    Kind kind_;
    int status_ = 0;
    std::optional<std::string> message_;
    std::string text_;
};

}  // namespace zentor
