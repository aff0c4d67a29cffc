/*
 * Builds the errors of a RevenueCat sign-in and gives each the sentence that describes it. The
 * constructor is private, so errors come from the named factories, which fill in just the fields
 * their kind uses and leave the status 0 and the rest empty. Code that holds a captured exception
 * asks is() for its kind instead of writing its own catch block.
 */
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"

#include "ZentorCore/platform/NumberText.h"

namespace zentor {

// The Error base is initialised before the members, so sentence() still reads error and text
// before they are moved from.
RevenueCatOAuthError::RevenueCatOAuthError(Kind kind, int status, std::optional<std::string> error, std::string text)
    : Error(sentence(kind, status, error, text)),
      kind_(kind),
      status_(status),
      error_(std::move(error)),
      text_(std::move(text)) {}

RevenueCatOAuthError RevenueCatOAuthError::invalidCallback(std::string text) {
    return {Kind::invalidCallback, 0, std::nullopt, std::move(text)};
}
RevenueCatOAuthError RevenueCatOAuthError::server(int status, std::optional<std::string> error) {
    return {Kind::server, status, std::move(error), {}};
}
RevenueCatOAuthError RevenueCatOAuthError::decoding(std::string text) {
    return {Kind::decoding, 0, std::nullopt, std::move(text)};
}
RevenueCatOAuthError RevenueCatOAuthError::cancelled() { return {Kind::cancelled, 0, std::nullopt, {}}; }
RevenueCatOAuthError RevenueCatOAuthError::accessDenied() { return {Kind::accessDenied, 0, std::nullopt, {}}; }
RevenueCatOAuthError RevenueCatOAuthError::stateMismatch() { return {Kind::stateMismatch, 0, std::nullopt, {}}; }
RevenueCatOAuthError RevenueCatOAuthError::signedOut() { return {Kind::signedOut, 0, std::nullopt, {}}; }

std::string RevenueCatOAuthError::sentence(Kind kind, int status, const std::optional<std::string>& error,
                                           const std::string& text) {
    switch (kind) {
        case Kind::invalidCallback: return "RevenueCat sent an unexpected answer (" + text + ").";
        case Kind::server:
            // The error code is left out when absent: 503 alone gives "(HTTP 503)", 400 with
            // "invalid_client" gives "(HTTP 400, invalid_client)".
            return "RevenueCat refused the sign-in (HTTP " + formatInt(status) + (error ? ", " + *error : "") + ").";
        case Kind::decoding: return "Could not read RevenueCat's sign-in answer: " + text;
        case Kind::cancelled: return "Sign-in was cancelled.";
        case Kind::accessDenied: return "RevenueCat sign-in was refused.";
        case Kind::stateMismatch: return "The sign-in answer did not match this request. Try again.";
        case Kind::signedOut: return "RevenueCat sign-in expired. Sign in again.";
    }
    return {};
}

bool RevenueCatOAuthError::is(const std::exception_ptr& error, Kind kind) {
    try {
        // The pointer must hold an exception, since rethrowing a null one is undefined behaviour.
        std::rethrow_exception(error);
    } catch (const RevenueCatOAuthError& oauth) {
        return oauth.kind() == kind;
    } catch (...) {
        return false;
    }
}

}  // namespace zentor
