#pragma once

#include "ZentorCore/api/AccessTokenProviding.h"
#include "ZentorCore/api/ClientSecretSigner.h"
#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/HTTP.h"

#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

namespace zentor {

// The live source of Apple Ads access tokens: exchanges a freshly signed client secret for a
// bearer token at Apple's OAuth endpoint (client-credentials grant, scope "searchadsorg") and
// keeps the token in memory while it is valid. Tokens are never written anywhere.
//
// Callers are served one at a time, but nobody's turn is held while a token request is on
// the network: parallel callers that find no valid token each send a request of their own,
// and the answer that arrives last is the one kept.
class TokenProvider : public AccessTokenProviding {
public:
    static constexpr const char* defaultTokenURL = "https://appleid.apple.com/auth/oauth2/token";

    // Sends nothing. `transport` must outlive the provider.
    TokenProvider(const Credentials& credentials, HTTPTransport& transport, std::string tokenURL = defaultTokenURL,
                  Clock now = systemClock());

    // The cached token while its time has not come, else a new one. Throws
    // CredentialError::badKey (the key or secret), the transport's error, CancelledError, or
    // AdsAPIError (api with code "TOKEN_REQUEST_FAILED" for a refused request, decoding for an
    // answer that is not a token). A failure leaves the stored token as it was.
    std::string accessToken(std::stop_token stop = {}) override;

    // Forgets the stored token; the next accessToken() requests a new one. A request already
    // under way still stores its answer when it ends.
    void invalidate() override;

private:
    struct Cached {
        std::string token;
        TimePoint expiresAt;
    };

    const ClientSecretSigner signer_;
    HTTPTransport& transport_;
    const std::string tokenURL_;
    const std::string clientId_;
    const Clock now_;

    std::mutex mutex_;  // guards cached_; never held across the request
    std::optional<Cached> cached_;
};

}  // namespace zentor
