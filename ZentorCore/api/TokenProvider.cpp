#include "ZentorCore/api/TokenProvider.h"

#include "ZentorCore/api/AdsAPIError.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/SecretRedaction.h"
#include "ZentorCore/platform/PercentEncoding.h"
#include "ZentorCore/platform/Unicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace zentor {

namespace {

// A token is used until 60 seconds before Apple says it ends; without a lifetime in the
// answer, for 59 minutes.
constexpr double defaultCacheSeconds = 3540;
constexpr double expiryMarginSeconds = 60;
// Bounds what an absurd "expires_in" can do to the time arithmetic (about 31 years).
constexpr double longestCacheSeconds = 1e9;
constexpr double clientSecretLifetime = 86400;
constexpr std::size_t messageCharacters = 300;

// Letters, marks and digits of any script, and "-", "._~", stay as they are; every other
// character goes as its UTF-8 bytes in %XX form. Text that is not UTF-8 goes unchanged.
std::string formEncoded(std::string_view value) {
    return percentEncodedKeepingWords(value).value_or(std::string(value));
}

struct TokenResponse {
    std::string accessToken;
    std::optional<double> expiresIn;
};

// Reads the endpoint's answer. The texts of the errors never quote the body: it may hold a token.
TokenResponse decodeTokenResponse(const Bytes& body) {
    Json json;
    try {
        json = parseJSON(body);
    } catch (const JSONDecodingError&) {
        throw AdsAPIError::decoding("token response: The data isn't valid JSON.");
    }
    if (!json.is_object()) throw AdsAPIError::decoding("token response: Expected a JSON object.");
    const Json* token = member(json, "access_token");
    if (token == nullptr || token->is_null()) {
        throw AdsAPIError::decoding("token response: No value for the key \"access_token\".");
    }
    if (!token->is_string()) throw AdsAPIError::decoding("token response: Expected a text under \"access_token\".");
    TokenResponse response{token->get<std::string>(), std::nullopt};
    if (const Json* expires = member(json, "expires_in"); expires != nullptr && !expires->is_null()) {
        if (!expires->is_number()) {
            throw AdsAPIError::decoding("token response: Expected a number under \"expires_in\".");
        }
        response.expiresIn = expires->get<double>();
    }
    return response;
}

}  // namespace

TokenProvider::TokenProvider(const Credentials& credentials, HTTPTransport& transport, std::string tokenURL, Clock now)
    : signer_(credentials),
      transport_(transport),
      tokenURL_(std::move(tokenURL)),
      clientId_(credentials.clientId),
      now_(std::move(now)) {}

std::string TokenProvider::accessToken(std::stop_token stop) {
    HTTPRequest request;
    {
        std::lock_guard lock(mutex_);
        if (cached_ && cached_->expiresAt > now_()) return cached_->token;

        const std::string secret = signer_.makeClientSecret(now_(), clientSecretLifetime);
        const std::string form = "grant_type=" + formEncoded("client_credentials") +
                                 "&client_id=" + formEncoded(clientId_) + "&client_secret=" + formEncoded(secret) +
                                 "&scope=" + formEncoded("searchadsorg");
        request.url = tokenURL_;
        request.method = "POST";
        request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
        request.body = toBytes(form);
    }

    // Other callers and invalidate() may run while this request is on the network.
    const HTTPResponse response = transport_.send(request, stop);

    if (response.status < 200 || response.status > 299) {
        // An endpoint that echoes the request would quote the client secret; it goes before
        // the cut, so the rest of the answer fills the message.
        std::string text = redactSecrets(toString(response.body));
        std::string message = isValidUTF8(text) ? graphemePrefix(text, messageCharacters) : std::string();
        throw AdsAPIError::api(response.status, std::string("TOKEN_REQUEST_FAILED"), message, {});
    }
    TokenResponse decoded = decodeTokenResponse(response.body);

    double cacheSeconds = defaultCacheSeconds;
    if (decoded.expiresIn) cacheSeconds = std::max(0.0, *decoded.expiresIn - expiryMarginSeconds);
    cacheSeconds = std::min(cacheSeconds, longestCacheSeconds);

    std::lock_guard lock(mutex_);
    const auto lifetime =
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(cacheSeconds));
    cached_ = Cached{decoded.accessToken, now_() + lifetime};
    return decoded.accessToken;
}

void TokenProvider::invalidate() {
    std::lock_guard lock(mutex_);
    cached_.reset();
}

}  // namespace zentor
