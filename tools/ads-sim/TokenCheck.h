#pragma once

#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Crypto.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor::sim {

// The audience a client secret must name: Apple's identity service, scheme and host.
inline constexpr std::string_view clientSecretAudience = "https://appleid.apple.com";
// The longest lifetime a client secret may have: 180 days.
inline constexpr std::int64_t clientSecretMaxLifetime = 15552000;

// What the claims must say beyond their shape; unset fields are not compared.
struct ClientSecretExpectations {
    std::optional<std::string> clientId;
    std::optional<std::string> teamId;
    std::optional<std::string> keyId;
};

// Checks a client secret as the token endpoint does: three base64url parts; a header with
// "alg" "ES256" and a "kid"; claims "iss", "sub" (the form's client id), "aud" (the audience
// above), "iat" (not in the future, a minute of clock skew allowed) and "exp" (later than now,
// at most 180 days after iat); and an r||s ES256 signature over the first two parts by `key`.
// Returns why it is refused, or nothing when it passes.
std::optional<std::string> clientSecretProblem(std::string_view secret, std::string_view formClientId,
                                               const P256PublicKey& key, const ClientSecretExpectations& expected,
                                               std::int64_t nowSeconds);

// application/x-www-form-urlencoded pairs ("+" is a space, %XX a byte). A later key wins.
std::map<std::string, std::string> parseForm(std::string_view body);

// The access tokens the API accepts: the ones handed out by the token endpoint until they
// expire or are revoked, and fixed ones given at start. Thread-safe.
class TokenStore {
public:
    TokenStore(std::vector<std::string> fixedTokens, int ttlSeconds)
        : fixed_(std::move(fixedTokens)), ttlSeconds_(ttlSeconds) {}

    // A fresh random token valid for the lifetime from `now`.
    std::string issue(TimePoint now);
    bool accepts(std::string_view token, TimePoint now) const;
    // Every token handed out so far stops working; fixed tokens stay.
    void revokeIssued();

    int ttlSeconds() const { return ttlSeconds_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> fixed_;
    std::map<std::string, TimePoint, std::less<>> issued_;
    int ttlSeconds_;
};

}  // namespace zentor::sim
