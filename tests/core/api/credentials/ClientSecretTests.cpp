#include "TestKeys.h"
#include "ZentorCore/api/ClientSecretSigner.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Crypto.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zentor {
namespace {

using namespace std::chrono_literals;

Credentials signerCredentials(std::string key = testkeys::p256Sec1) {
    return Credentials{"SEARCHADS.client-1", "SEARCHADS.team-1", "KEY123", std::move(key), 42};
}

struct Parts {
    std::string header;   // decoded JSON text
    std::string payload;  // decoded JSON text
    std::string signingInput;
    Bytes signature;
};

Parts split(const std::string& secret) {
    auto first = secret.find('.');
    auto second = secret.find('.', first + 1);
    if (first == std::string::npos || second == std::string::npos ||
        secret.find('.', second + 1) != std::string::npos) {
        throw std::runtime_error("the client secret is not three parts");
    }
    auto header = base64urlDecode(secret.substr(0, first));
    auto payload = base64urlDecode(secret.substr(first + 1, second - first - 1));
    auto signature = base64urlDecode(secret.substr(second + 1));
    if (!header || !payload || !signature) throw std::runtime_error("a part is not base64url");
    return {toString(*header), toString(*payload), secret.substr(0, second), *signature};
}

// A point in time a given number of milliseconds after the epoch.
TimePoint at(std::int64_t milliseconds) { return TimePoint(std::chrono::milliseconds(milliseconds)); }

TEST(ClientSecretSigner, BuildsTheES256TokenApplesEndpointExpects) {
    ClientSecretSigner signer(signerCredentials());
    // 0.9 seconds after a whole second: iat is that whole second.
    const std::string secret = signer.makeClientSecret(at(1'700'000'000'900), 86400);

    EXPECT_EQ(secret.find_first_of("=+/"), std::string::npos) << "a part is not plain base64url";
    Parts parts = split(secret);
    EXPECT_EQ(parts.header, R"({"alg":"ES256","kid":"KEY123"})");
    EXPECT_EQ(parts.payload,
              R"({"aud":"https://appleid.apple.com","exp":1700086400,"iat":1700000000,"iss":"SEARCHADS.team-1",)"
              R"("sub":"SEARCHADS.client-1"})");
    EXPECT_EQ(parseJSON(parts.header).size(), 2u);
    EXPECT_EQ(parseJSON(parts.payload).size(), 5u);

    ASSERT_EQ(parts.signature.size(), 64u);
    auto publicKey = P256PublicKey::fromPEM(testkeys::p256Public);
    ASSERT_TRUE(publicKey.has_value());
    EXPECT_TRUE(publicKey->verify(parts.signingInput, parts.signature)) << "the signature does not verify";
}

TEST(ClientSecretSigner, AcceptsOnlyLifetimesAboveZeroAndUnder180Days) {
    struct Case {
        double lifetime;
        std::optional<std::int64_t> expectedExpMinusIat;  // nothing: refused
    };
    const std::vector<Case> cases = {
        {86400, 86400},
        {15552000 - 0.1, 15552000 - 1},
        {0.5, 0},
        {0, std::nullopt},
        {-1, std::nullopt},
        {15552000, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    ClientSecretSigner signer(signerCredentials());
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.lifetime);
        try {
            Json payload = parseJSON(split(signer.makeClientSecret(at(1'000'000'000'000), testCase.lifetime)).payload);
            ASSERT_TRUE(testCase.expectedExpMinusIat.has_value()) << "a lifetime out of range was taken";
            EXPECT_EQ(payload["iat"].get<std::int64_t>(), 1'000'000'000);
            EXPECT_EQ(payload["exp"].get<std::int64_t>() - payload["iat"].get<std::int64_t>(),
                      *testCase.expectedExpMinusIat);
        } catch (const CredentialError& error) {
            EXPECT_FALSE(testCase.expectedExpMinusIat.has_value()) << error.description();
            EXPECT_EQ(error.kind(), CredentialError::Kind::badKey);
            EXPECT_EQ(error.description(), "Private key problem: JWT lifetime must be positive and under 180 days");
        }
    }
}

TEST(ClientSecretSigner, PassesTheLoadersErrorOnAndChecksTheLifetimeFirst) {
    ClientSecretSigner signer(signerCredentials("not a key"));
    try {
        signer.makeClientSecret(at(0), 86400);
        ADD_FAILURE() << "signed with no key";
    } catch (const CredentialError& error) {
        EXPECT_EQ(error.description(), "Private key problem: not valid PEM");
    }
    try {
        signer.makeClientSecret(at(0), 0);
        ADD_FAILURE() << "signed with lifetime 0";
    } catch (const CredentialError& error) {
        EXPECT_EQ(error.detail(), "JWT lifetime must be positive and under 180 days");
    }
}

TEST(ClientSecretSigner, KeepsSlashesAndTextsAsTheyAre) {
    Credentials credentials = signerCredentials();
    credentials.teamId = "team/with\"quote";
    credentials.keyId = "k/1";
    Parts parts = split(ClientSecretSigner(credentials).makeClientSecret(at(0), 60));
    EXPECT_EQ(parts.header, R"({"alg":"ES256","kid":"k/1"})");
    EXPECT_EQ(parseJSON(parts.payload)["iss"], "team/with\"quote");
    EXPECT_EQ(parts.payload.find("\\/"), std::string::npos);
}

}  // namespace
}  // namespace zentor
