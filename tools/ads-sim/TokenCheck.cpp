#include "tools/ads-sim/TokenCheck.h"

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/PercentEncoding.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zentor::sim {

namespace {

std::vector<std::string_view> splitDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        auto dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

std::optional<Json> decodeObjectPart(std::string_view part) {
    if (part.find('=') != std::string_view::npos) return std::nullopt;  // no padding in a JWS
    auto bytes = base64urlDecode(part);
    if (!bytes) return std::nullopt;
    try {
        Json json = parseJSON(*bytes);
        if (!json.is_object()) return std::nullopt;
        return json;
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    }
}

const std::string* stringClaim(const Json& object, const char* key) {
    const Json* value = member(object, key);
    return value && value->is_string() ? value->get_ptr<const std::string*>() : nullptr;
}

std::optional<std::int64_t> integerClaim(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value || !value->is_number_integer()) return std::nullopt;
    return value->get<std::int64_t>();
}

}  // namespace

std::optional<std::string> clientSecretProblem(std::string_view secret, std::string_view formClientId,
                                               const P256PublicKey& key, const ClientSecretExpectations& expected,
                                               std::int64_t nowSeconds) {
    auto parts = splitDots(secret);
    if (parts.size() != 3) return "not three dot-separated parts";
    auto header = decodeObjectPart(parts[0]);
    if (!header) return "header is not base64url JSON";
    auto claims = decodeObjectPart(parts[1]);
    if (!claims) return "payload is not base64url JSON";
    const std::string* alg = stringClaim(*header, "alg");
    if (!alg || *alg != "ES256") return "alg is not ES256";
    const std::string* kid = stringClaim(*header, "kid");
    if (!kid || kid->empty()) return "kid missing";
    if (expected.keyId && *kid != *expected.keyId) return "kid does not match";

    const std::string* iss = stringClaim(*claims, "iss");
    if (!iss || iss->empty()) return "iss missing";
    if (expected.teamId && *iss != *expected.teamId) return "iss does not match the team id";
    const std::string* sub = stringClaim(*claims, "sub");
    if (!sub || sub->empty()) return "sub missing";
    if (*sub != formClientId) return "sub differs from client_id";
    if (expected.clientId && *sub != *expected.clientId) return "sub does not match the client id";
    const std::string* aud = stringClaim(*claims, "aud");
    if (!aud || *aud != clientSecretAudience) return "aud is not " + std::string(clientSecretAudience);
    auto iat = integerClaim(*claims, "iat");
    auto exp = integerClaim(*claims, "exp");
    if (!iat || !exp) return "iat or exp missing or not integers";
    if (*iat > nowSeconds + 60) return "iat is in the future";
    if (*exp <= nowSeconds) return "expired";
    if (*exp <= *iat || *exp - *iat > clientSecretMaxLifetime) return "lifetime not within 180 days";

    auto signature = base64urlDecode(parts[2]);
    if (!signature || signature->size() != 64) return "signature is not 64 bytes of base64url";
    std::string signingInput(secret.substr(0, parts[0].size() + 1 + parts[1].size()));
    if (!key.verify(signingInput, *signature)) return "signature does not verify";
    return std::nullopt;
}

std::map<std::string, std::string> parseForm(std::string_view body) {
    std::map<std::string, std::string> pairs;
    std::size_t start = 0;
    while (start <= body.size()) {
        auto amp = body.find('&', start);
        std::string_view pair =
            body.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        if (!pair.empty()) {
            auto eq = pair.find('=');
            std::string name = percentDecoded(pair.substr(0, eq), PlusSign::space);
            std::string value =
                eq == std::string_view::npos ? "" : percentDecoded(pair.substr(eq + 1), PlusSign::space);
            pairs[name] = value;
        }
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return pairs;
}

std::string TokenStore::issue(TimePoint now) {
    std::string token = base64urlEncode(randomBytes(32));
    std::lock_guard lock(mutex_);
    // Forget expired tokens so a long run does not grow without bound.
    std::erase_if(issued_, [&](const auto& entry) { return entry.second <= now; });
    issued_[token] = now + std::chrono::seconds(ttlSeconds_);
    return token;
}

bool TokenStore::accepts(std::string_view token, TimePoint now) const {
    std::lock_guard lock(mutex_);
    if (std::find(fixed_.begin(), fixed_.end(), token) != fixed_.end()) return true;
    auto it = issued_.find(token);
    return it != issued_.end() && it->second > now;
}

void TokenStore::revokeIssued() {
    std::lock_guard lock(mutex_);
    issued_.clear();
}

}  // namespace zentor::sim
