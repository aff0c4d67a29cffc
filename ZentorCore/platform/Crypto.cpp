#include "ZentorCore/platform/Crypto.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/decoder.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace zentor {

namespace {

// ---- small owners for OpenSSL objects ----

struct BNFree {
    void operator()(BIGNUM* value) const { BN_clear_free(value); }
};
struct BNCtxFree {
    void operator()(BN_CTX* value) const { BN_CTX_free(value); }
};
struct GroupFree {
    void operator()(EC_GROUP* value) const { EC_GROUP_free(value); }
};
struct PointFree {
    void operator()(EC_POINT* value) const { EC_POINT_free(value); }
};
struct BioFree {
    void operator()(BIO* value) const { BIO_free(value); }
};
struct MDCtxFree {
    void operator()(EVP_MD_CTX* value) const { EVP_MD_CTX_free(value); }
};
struct PKeyCtxFree {
    void operator()(EVP_PKEY_CTX* value) const { EVP_PKEY_CTX_free(value); }
};
struct ParamBldFree {
    void operator()(OSSL_PARAM_BLD* value) const { OSSL_PARAM_BLD_free(value); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* value) const { OSSL_PARAM_free(value); }
};
struct SigFree {
    void operator()(ECDSA_SIG* value) const { ECDSA_SIG_free(value); }
};
struct DecoderFree {
    void operator()(OSSL_DECODER_CTX* value) const { OSSL_DECODER_CTX_free(value); }
};

using BN = std::unique_ptr<BIGNUM, BNFree>;
using Group = std::unique_ptr<EC_GROUP, GroupFree>;
using Point = std::unique_ptr<EC_POINT, PointFree>;

std::shared_ptr<EVP_PKEY> own(EVP_PKEY* key) { return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free); }

constexpr std::size_t scalarSize = 32;
constexpr std::size_t pointSize = 65;
constexpr const char* p256Name = "prime256v1";

// Failed attempts leave entries in OpenSSL's per-thread error queue; they are expected here
// (a key text is tried in several forms) and must not pile up or surface later elsewhere.
struct ClearErrorsOnExit {
    ~ClearErrorsOnExit() { ERR_clear_error(); }
};

// Never ask anyone for a password: an encrypted key simply fails to load.
int refusePassword(char*, int, int, void*) { return -1; }
int refusePassphrase(char*, size_t, size_t*, const OSSL_PARAM[], void*) { return 0; }

Group p256Group() {
    Group group(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1));
    if (!group) throw CryptoError("Could not set up the P-256 curve.");
    return group;
}

// Decodes a private key of any kind from PEM or DER ("PEM" / "DER" as `inputType`).
std::shared_ptr<EVP_PKEY> decodePrivateKey(const unsigned char* data, std::size_t length, const char* inputType) {
    EVP_PKEY* key = nullptr;
    std::unique_ptr<OSSL_DECODER_CTX, DecoderFree> decoder(
        OSSL_DECODER_CTX_new_for_pkey(&key, inputType, nullptr, nullptr, EVP_PKEY_KEYPAIR, nullptr, nullptr));
    if (!decoder) return nullptr;
    OSSL_DECODER_CTX_set_passphrase_cb(decoder.get(), refusePassphrase, nullptr);
    const unsigned char* cursor = data;
    std::size_t left = length;
    if (OSSL_DECODER_from_data(decoder.get(), &cursor, &left) != 1 || key == nullptr) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return own(key);
}

std::string groupName(EVP_PKEY* key) {
    char name[80] = {0};
    std::size_t length = 0;
    if (EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, name, sizeof name, &length) != 1) {
        return {};
    }
    return std::string(name, length);
}

// An EC key on P-256 that holds its private scalar.
bool isP256PrivateKey(EVP_PKEY* key) {
    if (key == nullptr || EVP_PKEY_is_a(key, "EC") != 1) return false;
    if (groupName(key) != p256Name) return false;
    BIGNUM* scalar = nullptr;
    if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_PRIV_KEY, &scalar) != 1) return false;
    BN_clear_free(scalar);
    return true;
}

std::optional<Bytes> encodedPublicPoint(EVP_PKEY* key) {
    Bytes point(pointSize);
    std::size_t length = 0;
    if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, point.data(), point.size(), &length) !=
            1 ||
        length != pointSize || point[0] != 0x04) {
        return std::nullopt;
    }
    return point;
}

// Builds a key from P-256 components; `scalar` may be null for a public-only key.
std::shared_ptr<EVP_PKEY> keyFromComponents(const BIGNUM* scalar, const Bytes& point) {
    std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> builder(OSSL_PARAM_BLD_new());
    if (!builder) return nullptr;
    if (OSSL_PARAM_BLD_push_utf8_string(builder.get(), OSSL_PKEY_PARAM_GROUP_NAME, p256Name, 0) != 1) return nullptr;
    if (OSSL_PARAM_BLD_push_octet_string(builder.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()) != 1) {
        return nullptr;
    }
    if (scalar != nullptr && OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_PRIV_KEY, scalar) != 1) {
        return nullptr;
    }
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(builder.get()));
    std::unique_ptr<EVP_PKEY_CTX, PKeyCtxFree> context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1) return nullptr;
    EVP_PKEY* key = nullptr;
    int selection = scalar != nullptr ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY;
    if (EVP_PKEY_fromdata(context.get(), &key, selection, params.get()) != 1) return nullptr;
    return own(key);
}

// The key pair of a scalar already known to lie in [1, n - 1].
std::shared_ptr<EVP_PKEY> keyFromScalar(const EC_GROUP* group, const BIGNUM* scalar) {
    Point publicPoint(EC_POINT_new(group));
    if (!publicPoint || EC_POINT_mul(group, publicPoint.get(), scalar, nullptr, nullptr, nullptr) != 1) return nullptr;
    Bytes point(pointSize);
    if (EC_POINT_point2oct(group, publicPoint.get(), POINT_CONVERSION_UNCOMPRESSED, point.data(), point.size(),
                           nullptr) != pointSize) {
        return nullptr;
    }
    return keyFromComponents(scalar, point);
}

std::string writePEM(EVP_PKEY* key, bool privatePart) {
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_secmem()));
    if (!bio) throw CryptoError("Could not export the key.");
    int ok = privatePart ? PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                         : PEM_write_bio_PUBKEY(bio.get(), key);
    if (ok != 1) throw CryptoError("Could not export the key.");
    char* data = nullptr;
    long length = BIO_get_mem_data(bio.get(), &data);
    std::string text(data, static_cast<std::size_t>(length));
    OPENSSL_cleanse(data, static_cast<std::size_t>(length));
    return text;
}

// DER object identifiers (tag, length and contents) of curves other than P-256, as
// prefixes: any curve under the arc, or the listed one.
struct CurvePrefix {
    std::array<std::uint8_t, 10> bytes;
    std::size_t length;
};
constexpr CurvePrefix otherCurvePrefixes[] = {
    // 1.3.132.0.* (SECG curves: secp256k1, secp384r1, secp521r1, sect*, ...)
    {{0x06, 0x05, 0x2B, 0x81, 0x04, 0x00}, 6},
    // 1.2.840.10045.3.0.* (X9.62 characteristic-two curves)
    {{0x06, 0x08, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x00}, 9},
    // 1.3.36.3.3.2.8.1.1.* (Brainpool curves)
    {{0x06, 0x09, 0x2B, 0x24, 0x03, 0x03, 0x02, 0x08, 0x01, 0x01}, 10},
    // 1.3.101.110 to 113 (X25519, X448, Ed25519, Ed448)
    {{0x06, 0x03, 0x2B, 0x65, 0x6E}, 5},
    {{0x06, 0x03, 0x2B, 0x65, 0x6F}, 5},
    {{0x06, 0x03, 0x2B, 0x65, 0x70}, 5},
    {{0x06, 0x03, 0x2B, 0x65, 0x71}, 5},
    // 1.2.156.10197.1.301 (SM2)
    {{0x06, 0x08, 0x2A, 0x81, 0x1C, 0xCF, 0x55, 0x01, 0x82, 0x2D}, 10},
};
// 1.2.840.10045.3.1.* (X9.62 prime curves); only .7 is P-256.
constexpr std::array<std::uint8_t, 9> primeCurveArc = {0x06, 0x08, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01};
constexpr std::uint8_t p256LastArc = 0x07;

bool containsOtherCurveIdentifier(const Bytes& bytes) {
    auto startsAt = [&](std::size_t at, const std::uint8_t* prefix, std::size_t length) {
        return at + length <= bytes.size() && std::memcmp(bytes.data() + at, prefix, length) == 0;
    };
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] != 0x06) continue;
        for (const auto& prefix : otherCurvePrefixes) {
            if (startsAt(at, prefix.bytes.data(), prefix.length)) return true;
        }
        if (startsAt(at, primeCurveArc.data(), primeCurveArc.size()) && at + primeCurveArc.size() < bytes.size() &&
            bytes[at + primeCurveArc.size()] != p256LastArc) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- base64 ----

namespace {

constexpr char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64Encode(const Bytes& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += base64Alphabet[(n >> 18) & 63];
        out += base64Alphabet[(n >> 12) & 63];
        out += base64Alphabet[(n >> 6) & 63];
        out += base64Alphabet[n & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        std::uint32_t n = bytes[i] << 16;
        out += base64Alphabet[(n >> 18) & 63];
        out += base64Alphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += base64Alphabet[(n >> 18) & 63];
        out += base64Alphabet[(n >> 12) & 63];
        out += base64Alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        int value = base64Value(text[i]);
        if (value < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

std::string base64urlEncode(const Bytes& bytes) {
    std::string text = base64Encode(bytes);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '+')
            out += '-';
        else if (c == '/')
            out += '_';
        else if (c != '=')
            out += c;
    }
    return out;
}

std::optional<Bytes> base64urlDecode(std::string_view text) {
    std::string standard;
    standard.reserve(text.size() + 3);
    for (char c : text) {
        if (c == '+' || c == '/') return std::nullopt;
        standard += c == '-' ? '+' : c == '_' ? '/' : c;
    }
    if (standard.find('=') == std::string::npos) {
        if (standard.size() % 4 == 1) return std::nullopt;
        while (standard.size() % 4 != 0) standard += '=';
    }
    return base64Decode(standard);
}

// ---- digests and randomness ----

Bytes sha256(std::string_view data) {
    Bytes digest(32);
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 || length != 32) {
        ERR_clear_error();
        throw CryptoError("Could not compute a SHA-256 digest.");
    }
    return digest;
}

Bytes randomBytes(std::size_t count) {
    Bytes bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        ERR_clear_error();
        throw CryptoError("The system could not provide random bytes.");
    }
    return bytes;
}

bool namesKeyOtherThanP256(const Bytes& bytes) {
    ClearErrorsOnExit clear;
    if (containsOtherCurveIdentifier(bytes)) return true;
    auto key = decodePrivateKey(bytes.data(), bytes.size(), "DER");
    return key != nullptr && !isP256PrivateKey(key.get());
}

// ---- public keys ----

std::optional<P256PublicKey> P256PublicKey::fromPEM(std::string_view pem) {
    ClearErrorsOnExit clear;
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return std::nullopt;
    EVP_PKEY* raw = PEM_read_bio_PUBKEY(bio.get(), nullptr, refusePassword, nullptr);
    if (raw == nullptr) return std::nullopt;
    auto key = own(raw);
    if (EVP_PKEY_is_a(key.get(), "EC") != 1 || groupName(key.get()) != p256Name) return std::nullopt;
    auto point = encodedPublicPoint(key.get());
    if (!point) return std::nullopt;
    return P256PublicKey(std::move(*point));
}

std::string P256PublicKey::pem() const {
    ClearErrorsOnExit clear;
    auto key = keyFromComponents(nullptr, point_);
    if (!key) throw CryptoError("Could not export the key.");
    return writePEM(key.get(), false);
}

bool P256PublicKey::verify(std::string_view message, const Bytes& rawSignature) const {
    ClearErrorsOnExit clear;
    if (rawSignature.size() != 2 * scalarSize) return false;
    auto key = keyFromComponents(nullptr, point_);
    if (!key) return false;
    std::unique_ptr<ECDSA_SIG, SigFree> signature(ECDSA_SIG_new());
    BIGNUM* r = BN_bin2bn(rawSignature.data(), scalarSize, nullptr);
    BIGNUM* s = BN_bin2bn(rawSignature.data() + scalarSize, scalarSize, nullptr);
    if (!signature || r == nullptr || s == nullptr || ECDSA_SIG_set0(signature.get(), r, s) != 1) {
        BN_free(r);
        BN_free(s);
        return false;
    }
    unsigned char* der = nullptr;
    int derLength = i2d_ECDSA_SIG(signature.get(), &der);
    if (derLength <= 0) return false;
    std::unique_ptr<unsigned char, void (*)(void*)> derOwner(der, [](void* p) { OPENSSL_free(p); });
    std::unique_ptr<EVP_MD_CTX, MDCtxFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(context.get(), der, static_cast<std::size_t>(derLength),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

// ---- private keys ----

std::optional<P256PrivateKey> P256PrivateKey::fromPEM(std::string_view pem) {
    ClearErrorsOnExit clear;
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return std::nullopt;
    // Skips blocks that hold no private key, such as the "EC PARAMETERS" block that
    // `openssl ecparam -genkey` writes before the key unless told -noout.
    EVP_PKEY* raw = PEM_read_bio_PrivateKey_ex(bio.get(), nullptr, refusePassword, nullptr, nullptr, nullptr);
    if (raw == nullptr) return std::nullopt;
    auto key = own(raw);
    if (!isP256PrivateKey(key.get())) return std::nullopt;
    return P256PrivateKey(std::move(key));
}

std::optional<P256PrivateKey> P256PrivateKey::fromDER(const Bytes& der) {
    ClearErrorsOnExit clear;
    auto key = decodePrivateKey(der.data(), der.size(), "DER");
    if (!isP256PrivateKey(key.get())) return std::nullopt;
    return P256PrivateKey(std::move(key));
}

std::optional<P256PrivateKey> P256PrivateKey::fromRawScalar(const Bytes& scalar) {
    ClearErrorsOnExit clear;
    if (scalar.size() != scalarSize) return std::nullopt;
    Group group = p256Group();
    BN value(BN_secure_new());
    if (!value || BN_bin2bn(scalar.data(), scalarSize, value.get()) == nullptr) return std::nullopt;
    if (BN_is_zero(value.get()) || BN_cmp(value.get(), EC_GROUP_get0_order(group.get())) >= 0) return std::nullopt;
    auto key = keyFromScalar(group.get(), value.get());
    if (!isP256PrivateKey(key.get())) return std::nullopt;
    return P256PrivateKey(std::move(key));
}

P256PrivateKey P256PrivateKey::generate() {
    ClearErrorsOnExit clear;
    EVP_PKEY* raw = EVP_EC_gen("P-256");
    if (raw == nullptr) throw CryptoError("Could not generate a key.");
    auto key = own(raw);

    // Compact representation: of the two points with this x, keep the one whose y is the
    // smaller of y and p - y; negating the scalar (n - d) gives the other point.
    auto point = encodedPublicPoint(key.get());
    if (!point) throw CryptoError("Could not generate a key.");
    Group group = p256Group();
    BN prime(BN_new());
    std::unique_ptr<BN_CTX, BNCtxFree> context(BN_CTX_new());
    if (!prime || !context || EC_GROUP_get_curve(group.get(), prime.get(), nullptr, nullptr, context.get()) != 1) {
        throw CryptoError("Could not generate a key.");
    }
    BN y(BN_bin2bn(point->data() + 1 + scalarSize, scalarSize, nullptr));
    BN otherY(BN_new());
    if (!y || !otherY || BN_sub(otherY.get(), prime.get(), y.get()) != 1)
        throw CryptoError("Could not generate a key.");
    if (BN_cmp(y.get(), otherY.get()) > 0) {
        BIGNUM* scalarRaw = nullptr;
        if (EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_PRIV_KEY, &scalarRaw) != 1) {
            throw CryptoError("Could not generate a key.");
        }
        BN scalar(scalarRaw);
        BN negated(BN_secure_new());
        if (!negated || BN_sub(negated.get(), EC_GROUP_get0_order(group.get()), scalar.get()) != 1) {
            throw CryptoError("Could not generate a key.");
        }
        key = keyFromScalar(group.get(), negated.get());
        if (!key) throw CryptoError("Could not generate a key.");
    }
    if (!isP256PrivateKey(key.get())) throw CryptoError("Could not generate a key.");
    return P256PrivateKey(std::move(key));
}

std::string P256PrivateKey::pkcs8PEM() const {
    ClearErrorsOnExit clear;
    return writePEM(key_.get(), true);
}

P256PublicKey P256PrivateKey::publicKey() const {
    ClearErrorsOnExit clear;
    auto point = encodedPublicPoint(key_.get());
    if (!point) throw CryptoError("Could not read the public key.");
    return P256PublicKey(std::move(*point));
}

Bytes P256PrivateKey::sign(std::string_view message) const {
    ClearErrorsOnExit clear;
    std::unique_ptr<EVP_MD_CTX, MDCtxFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key_.get()) != 1) {
        throw CryptoError("Could not sign.");
    }
    const auto* data = reinterpret_cast<const unsigned char*>(message.data());
    std::size_t length = 0;
    if (EVP_DigestSign(context.get(), nullptr, &length, data, message.size()) != 1)
        throw CryptoError("Could not sign.");
    Bytes der(length);
    if (EVP_DigestSign(context.get(), der.data(), &length, data, message.size()) != 1)
        throw CryptoError("Could not sign.");
    const unsigned char* cursor = der.data();
    std::unique_ptr<ECDSA_SIG, SigFree> signature(d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(length)));
    if (!signature) throw CryptoError("Could not sign.");
    const BIGNUM* r = nullptr;
    const BIGNUM* s = nullptr;
    ECDSA_SIG_get0(signature.get(), &r, &s);
    Bytes raw(2 * scalarSize);
    if (BN_bn2binpad(r, raw.data(), scalarSize) != static_cast<int>(scalarSize) ||
        BN_bn2binpad(s, raw.data() + scalarSize, scalarSize) != static_cast<int>(scalarSize)) {
        throw CryptoError("Could not sign.");
    }
    return raw;
}

}  // namespace zentor
