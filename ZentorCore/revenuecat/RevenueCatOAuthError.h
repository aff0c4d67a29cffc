#pragma once

#include "ZentorCore/platform/Error.h"

#include <exception>
#include <optional>
#include <string>

namespace zentor {

// What can go wrong in a RevenueCat sign-in or token refresh. The description is the user
// sentence; no token, code or verifier ever appears in it.
class RevenueCatOAuthError : public Error {
public:
    enum class Kind { invalidCallback, server, decoding, cancelled, accessDenied, stateMismatch, signedOut };

    static RevenueCatOAuthError invalidCallback(std::string text);
    static RevenueCatOAuthError server(int status, std::optional<std::string> error);
    static RevenueCatOAuthError decoding(std::string text);
    static RevenueCatOAuthError cancelled();
    static RevenueCatOAuthError accessDenied();
    static RevenueCatOAuthError stateMismatch();
    static RevenueCatOAuthError signedOut();

    // Whether a captured error is this error of the given kind.
    static bool is(const std::exception_ptr& error, Kind kind);

    Kind kind() const { return kind_; }
    int status() const { return status_; }
    const std::optional<std::string>& errorCode() const { return error_; }
    const std::string& text() const { return text_; }

    friend bool operator==(const RevenueCatOAuthError& a, const RevenueCatOAuthError& b) {
        return a.kind_ == b.kind_ && a.status_ == b.status_ && a.error_ == b.error_ && a.text_ == b.text_;
    }

private:
    RevenueCatOAuthError(Kind kind, int status, std::optional<std::string> error, std::string text);
    static std::string sentence(Kind kind, int status, const std::optional<std::string>& error,
                                const std::string& text);

    Kind kind_;
    int status_ = 0;
    std::optional<std::string> error_;
    std::string text_;
};

}  // namespace zentor
