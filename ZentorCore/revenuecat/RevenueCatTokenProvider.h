#pragma once

#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/revenuecat/OAuthTokens.h"
#include "ZentorCore/revenuecat/RevenueCatTokenSource.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

namespace zentor {

// Holds the tokens of a RevenueCat sign-in, hands out an access token valid for more than
// two minutes and refreshes it before that. However many callers ask at once, one refresh
// request is in flight; it runs to its end even when the caller that started it is
// cancelled. Every change of the tokens goes to `save` (the keychain in the application).
//
// Signing out or setting new tokens starts a new generation: a refresh begun before it
// neither stores nor saves its tokens, so a disconnect can never be undone by a refresh that
// was already under way; its callers get the current answer instead.
class RevenueCatTokenProvider : public std::enable_shared_from_this<RevenueCatTokenProvider> {
public:
    // Persists the tokens; nothing means signed out (delete them). May throw.
    using SaveCallback = std::function<void(const std::optional<OAuthTokens>&)>;

    static constexpr double leewaySeconds = 120;

    // Made shared: source() hands out a function that keeps the provider alive.
    static std::shared_ptr<RevenueCatTokenProvider> make(std::string clientId, std::optional<OAuthTokens> tokens,
                                                         std::shared_ptr<HTTPTransport> transport, std::string tokenURL,
                                                         Clock now, SaveCallback save);

    bool isSignedIn() const;
    // The "oauth" token source whose token is validAccessToken().
    RevenueCatTokenSource source();

    // An access token valid for more than the leeway, refreshed first when needed. Throws
    // RevenueCatOAuthError::signedOut without tokens, the refresh's error otherwise; a stop
    // request ends only this caller's wait (CancelledError), never the refresh.
    std::string validAccessToken(std::stop_token stop = {});
    // New tokens after a sign-in; the save's failure is rethrown (the tokens are kept).
    void setTokens(const OAuthTokens& tokens);
    // Forgets the tokens and saves nothing; the save's failure is ignored.
    void signOut();

    RevenueCatTokenProvider(std::string clientId, std::optional<OAuthTokens> tokens,
                            std::shared_ptr<HTTPTransport> transport, std::string tokenURL, Clock now,
                            SaveCallback save);

private:
    struct Refresh {
        bool done = false;
        std::optional<std::string> accessToken;
        std::exception_ptr error;
    };

    void performRefresh(const OAuthTokens& old, std::uint64_t generation, const std::shared_ptr<Refresh>& refresh);
    bool isGeneration(std::uint64_t generation) const;
    void finish(const std::shared_ptr<Refresh>& refresh, std::optional<std::string> accessToken,
                std::exception_ptr error);
    // What callers of a refresh from an older generation get: the current token, or signedOut.
    void finishWithCurrent(const std::shared_ptr<Refresh>& refresh);
    std::string resultOf(const Refresh& refresh) const;

    const std::string clientId_;
    const std::shared_ptr<HTTPTransport> transport_;
    const std::string tokenURL_;
    const Clock now_;
    const SaveCallback save_;

    mutable std::mutex mutex_;  // guards the fields below; never held over a request or a save
    std::condition_variable_any finished_;
    std::optional<OAuthTokens> tokens_;
    std::shared_ptr<Refresh> refresh_;
    std::uint64_t generation_ = 0;

    // Orders the saves, so that the last save to run is the one of the newest generation.
    std::mutex saveMutex_;
};

}  // namespace zentor
