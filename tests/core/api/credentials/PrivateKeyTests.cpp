#include "TestKeys.h"
#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/api/GeneratedKeyPair.h"
#include "ZentorCore/api/PrivateKey.h"
#include "ZentorCore/platform/Crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentor {
namespace {

const std::string notPEM = "not valid PEM";
const std::string notP256 = "could not parse as an EC P-256 key (SEC1 or PKCS8)";

P256PublicKey expectedPublicKey() {
    auto key = P256PublicKey::fromPEM(testkeys::p256Public);
    if (!key) throw std::runtime_error("the test's public key does not load");
    return *key;
}

Bytes derOf(const char* base64) {
    auto der = base64Decode(base64);
    if (!der) throw std::runtime_error("the test's base64 does not decode");
    return *der;
}

// The base64 body of a PEM document on one line.
std::string bodyOf(const std::string& pem) {
    std::string out;
    std::size_t start = 0;
    while (start < pem.size()) {
        std::size_t end = pem.find('\n', start);
        if (end == std::string::npos) end = pem.size();
        std::string line = pem.substr(start, end - start);
        if (!line.empty() && line.rfind("-----", 0) != 0) out += line;
        start = end + 1;
    }
    return out;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The 32-byte scalar of the test key: bytes 7 to 38 of its SEC1 DER (30 77 02 01 01 04 20 ...).
Bytes testScalar() {
    Bytes der = derOf(testkeys::p256Sec1Base64);
    return Bytes(der.begin() + 7, der.begin() + 39);
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

const Bytes marker = {0x02, 0x01, 0x01, 0x04, 0x20};

struct LoadCase {
    std::string name;
    std::string text;
};

TEST(PrivateKeyLoader, LoadsTheTestKeyFromEveryAcceptedForm) {
    const Bytes wrapped = concat({Bytes(9, 0xAA), marker, testScalar(), Bytes(11, 0x55)});
    // The first scalar after a marker is unusable (zero), so the loader must try the next one.
    const Bytes secondMarker = concat({Bytes(3, 0xAA), marker, Bytes(32, 0x00), Bytes(2, 0xAA), marker, testScalar()});
    const std::vector<LoadCase> cases = {
        {"SEC1 PEM", testkeys::p256Sec1},
        {"PKCS#8 PEM", testkeys::p256Pkcs8},
        {"SEC1 PEM after an EC PARAMETERS block (ecparam without -noout)",
         std::string("-----BEGIN EC PARAMETERS-----\nBggqhkjOPQMBBw==\n-----END EC PARAMETERS-----\n") +
             testkeys::p256Sec1},
        {"SEC1 PEM with CR LF line ends", replaceAll(testkeys::p256Sec1, "\n", "\r\n")},
        {"PEM body without armour lines", bodyOf(testkeys::p256Sec1)},
        {"PEM body with armour and odd line breaks",
         "-----BEGIN SOMETHING-----\v" + replaceAll(bodyOf(testkeys::p256Pkcs8), "A", "A\xE2\x80\xA8") + "\f\r"},
        {"bare base64 of the DER on one line", testkeys::p256Sec1Base64},
        {"base64 of a marker and the scalar inside other bytes", base64Encode(wrapped)},
        {"base64 where the first marker's scalar is invalid", base64Encode(secondMarker)},
    };
    const P256PublicKey expected = expectedPublicKey();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        try {
            P256PrivateKey key = PrivateKeyLoader::load(testCase.text);
            EXPECT_TRUE(key.publicKey() == expected) << "loaded a different key";
        } catch (const CredentialError& error) {
            ADD_FAILURE() << "refused: " << error.description();
        }
    }
}

TEST(PrivateKeyLoader, RefusesBadInputWithTheKeyProblemSentences) {
    const std::string body = bodyOf(testkeys::p256Sec1);
    const std::vector<std::pair<LoadCase, std::string>> cases = {
        {{"a base64 line with a trailing space", body.substr(0, 64) + " \n" + body.substr(64)}, notPEM},
        {{"a tab inside a line", body.substr(0, 10) + "\t" + body.substr(10)}, notPEM},
        {{"not base64 at all", "this is not a key"}, notPEM},
        {{"base64 cut short (length not a multiple of four)", body.substr(0, 50)}, notPEM},
        {{"legacy encrypted PEM (its header lines are not base64)", testkeys::p256EncryptedLegacy}, notPEM},
        {{"encrypted PKCS#8 (no password is ever asked for)", testkeys::p256EncryptedPkcs8}, notP256},
        {{"the DER cut to 30 bytes", body.substr(0, 40)}, notP256},
        {{"36 bytes that are no key", base64Encode(Bytes(36, 0x02))}, notP256},
        {{"many bytes without the marker", base64Encode(Bytes(200, 0x30))}, notP256},
        {{"empty text", ""}, notP256},
        {{"secp384r1 key", testkeys::secp384r1Sec1}, notP256},
        {{"Ed25519 key", testkeys::ed25519}, notP256},
    };
    for (const auto& [testCase, expected] : cases) {
        SCOPED_TRACE(testCase.name);
        try {
            PrivateKeyLoader::load(testCase.text);
            ADD_FAILURE() << "loaded";
        } catch (const CredentialError& error) {
            EXPECT_EQ(error.kind(), CredentialError::Kind::badKey);
            EXPECT_EQ(error.detail(), expected);
            EXPECT_EQ(error.description(), "Private key problem: " + expected);
        }
    }
}

// A secp256k1 scalar is (almost always) a valid P-256 scalar too. The raw-scalar search must
// not turn such a key into a P-256 key Apple has never seen.
TEST(PrivateKeyLoader, RefusesKeysOfAnotherCurveEvenWhenTheScalarWouldFit) {
    Bytes k1Der = *base64Decode(bodyOf(testkeys::secp256k1Sec1));
    Bytes k1Scalar(k1Der.begin() + 7, k1Der.begin() + 39);
    ASSERT_TRUE(P256PrivateKey::fromRawScalar(k1Scalar).has_value()) << "the fixture must hold a scalar P-256 accepts";

    const std::vector<LoadCase> cases = {
        {"secp256k1 SEC1 PEM", testkeys::secp256k1Sec1},
        {"secp256k1 PKCS#8 PEM", testkeys::secp256k1Pkcs8},
        {"secp256k1 SEC1 body without armour", bodyOf(testkeys::secp256k1Sec1)},
        {"secp256k1 DER with bytes in front (no longer DER)", base64Encode(concat({Bytes(5, 0xAA), k1Der}))},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        try {
            PrivateKeyLoader::load(testCase.text);
            ADD_FAILURE() << "a secp256k1 key loaded as P-256";
        } catch (const CredentialError& error) {
            EXPECT_EQ(error.kind(), CredentialError::Kind::badKey);
            EXPECT_EQ(error.detail(), notP256);
        }
    }
}

TEST(GeneratedKeyPair, MakesDistinctCompactPairsWhosePrivateKeyLoads) {
    // p of P-256, big-endian.
    const Bytes prime = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,
                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::vector<GeneratedKeyPair> pairs;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        GeneratedKeyPair pair = GeneratedKeyPair::generate();
        EXPECT_EQ(pair.privateKeyPEM.rfind("-----BEGIN PRIVATE KEY-----\n", 0), 0u);
        EXPECT_EQ(pair.publicKeyPEM.rfind("-----BEGIN PUBLIC KEY-----\n", 0), 0u);
        for (const auto& earlier : pairs) EXPECT_FALSE(earlier == pair) << "two generated pairs are equal";

        P256PrivateKey loaded = PrivateKeyLoader::load(pair.privateKeyPEM);
        auto published = P256PublicKey::fromPEM(pair.publicKeyPEM);
        ASSERT_TRUE(published.has_value());
        EXPECT_TRUE(loaded.publicKey() == *published) << "the public key is not the private key's";

        // Compact representation: 2y <= p, i.e. y is the smaller of y and p - y.
        const Bytes& point = published->uncompressedPoint();
        Bytes doubled(33, 0);
        int carry = 0;
        for (int k = 31; k >= 0; --k) {
            int value = point[33 + k] * 2 + carry;
            doubled[k + 1] = static_cast<std::uint8_t>(value & 0xFF);
            carry = value >> 8;
        }
        doubled[0] = static_cast<std::uint8_t>(carry);
        Bytes paddedPrime = concat({Bytes(1, 0), prime});
        EXPECT_LE(doubled, paddedPrime) << "the public key has no compact representation";
        pairs.push_back(pair);
    }
}

TEST(Crypto, Base64IsStrictAndBase64urlHasNoPadding) {
    struct Case {
        std::string text;
        std::optional<std::string> decoded;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"TQ==", "M"},
        {"TWE=", "Ma"},
        {"TWFu", "Man"},
        {"TQ", std::nullopt},
        {"TQ= =", std::nullopt},
        {"T Q==", std::nullopt},
        {"TQ==\n", std::nullopt},
        {"=TQ=", std::nullopt},
        {"TQ===", std::nullopt},
        {"T-_=", std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        auto decoded = base64Decode(testCase.text);
        ASSERT_EQ(decoded.has_value(), testCase.decoded.has_value());
        if (decoded) {
            EXPECT_EQ(toString(*decoded), *testCase.decoded);
        }
    }
    const Bytes awkward = {0xFB, 0xFF, 0xBF, 0x01};
    EXPECT_EQ(base64Encode(awkward), "+/+/AQ==");
    EXPECT_EQ(base64urlEncode(awkward), "-_-_AQ");
    EXPECT_EQ(base64urlDecode("-_-_AQ"), awkward);
    EXPECT_EQ(base64urlDecode("-_-_AQ=="), awkward);
    EXPECT_FALSE(base64urlDecode("+/+/AQ").has_value());
}

TEST(Crypto, SignaturesAreRawAndVerifyOnlyForTheirMessageAndKey) {
    P256PrivateKey key = PrivateKeyLoader::load(testkeys::p256Sec1);
    P256PublicKey publicKey = expectedPublicKey();
    Bytes signature = key.sign("message");
    ASSERT_EQ(signature.size(), 64u);
    EXPECT_TRUE(publicKey.verify("message", signature));
    EXPECT_FALSE(publicKey.verify("messagf", signature));
    Bytes flipped = signature;
    flipped[40] ^= 0x01;
    EXPECT_FALSE(publicKey.verify("message", flipped));
    auto other = P256PublicKey::fromPEM(GeneratedKeyPair::generate().publicKeyPEM);
    ASSERT_TRUE(other.has_value());
    EXPECT_FALSE(other->verify("message", signature));
}

TEST(Crypto, Sha256AndRandomBytes) {
    EXPECT_EQ(base64Encode(sha256("abc")), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    EXPECT_EQ(randomBytes(32).size(), 32u);
    EXPECT_NE(randomBytes(32), randomBytes(32));
}

}  // namespace
}  // namespace zentor
