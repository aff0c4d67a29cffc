#pragma once

#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/HTTP.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// OpenSSL's key type, kept opaque here so that no OpenSSL header leaks into the rest.
struct evp_pkey_st;

namespace zentor {

// A cryptographic primitive failed where it cannot fail with sound input (no randomness,
// an allocation failure inside the library). The text never carries key material.
class CryptoError : public Error {
public:
    using Error::Error;
};

// Standard base64 (RFC 4648, "+/", padded, no line breaks).
std::string base64Encode(const Bytes& bytes);
// Strict standard base64: the length is a multiple of four, every character is in the
// alphabet, and "=" appears only as one or two final padding characters. Nothing is skipped,
// not even a space or a line break. Nothing when the text breaks one of these rules.
std::optional<Bytes> base64Decode(std::string_view text);

// base64url without padding ("-_" in place of "+/", no "=").
std::string base64urlEncode(const Bytes& bytes);
// base64url with or without padding; nothing when the text is not base64url.
std::optional<Bytes> base64urlDecode(std::string_view text);

// The 32-byte SHA-256 digest.
Bytes sha256(std::string_view data);

// `count` bytes from the system's cryptographically secure generator. Throws CryptoError
// when it cannot deliver.
Bytes randomBytes(std::size_t count);

// True when `bytes` hold a private key that is not an EC key on P-256 (a key of another
// curve or kind, or a curve given by explicit parameters that are not P-256's), or name an
// elliptic curve other than P-256 by its object identifier anywhere inside them. Used to
// refuse key texts that merely happen to contain a 32-byte scalar.
bool namesKeyOtherThanP256(const Bytes& bytes);

// A public key on P-256.
class P256PublicKey {
public:
    // A SubjectPublicKeyInfo PEM document of a P-256 key; nothing for anything else.
    static std::optional<P256PublicKey> fromPEM(std::string_view pem);

    // 04 || x || y.
    const Bytes& uncompressedPoint() const { return point_; }
    // SubjectPublicKeyInfo as PEM ("-----BEGIN PUBLIC KEY-----").
    std::string pem() const;
    // Checks a raw 64-byte r || s ECDSA signature over SHA-256 of `message`.
    bool verify(std::string_view message, const Bytes& rawSignature) const;

    bool operator==(const P256PublicKey& other) const { return point_ == other.point_; }

private:
    friend class P256PrivateKey;
    explicit P256PublicKey(Bytes point) : point_(std::move(point)) {}
    Bytes point_;
};

// A private signing key on P-256. Every way in checks the curve, so a value of this type is
// always a P-256 key with its private scalar. Copies share the same immutable key.
class P256PrivateKey {
public:
    // A PEM document of a P-256 private key, SEC1 ("EC PRIVATE KEY") or PKCS#8 ("PRIVATE
    // KEY"). A password-protected document is refused (there is never a password prompt).
    static std::optional<P256PrivateKey> fromPEM(std::string_view pem);
    // DER of a P-256 private key, SEC1 or PKCS#8.
    static std::optional<P256PrivateKey> fromDER(const Bytes& der);
    // The 32-byte big-endian private scalar; nothing when it is 0 or not below the group order.
    static std::optional<P256PrivateKey> fromRawScalar(const Bytes& scalar);
    // A fresh key whose public point has the compact representation: its y is the smaller of
    // y and p - y, so the point can be rebuilt from x alone.
    static P256PrivateKey generate();

    // PKCS#8 PEM ("-----BEGIN PRIVATE KEY-----").
    std::string pkcs8PEM() const;
    P256PublicKey publicKey() const;
    // ECDSA over P-256 with SHA-256 of `message`, as the raw 64 bytes r || s (each 32 bytes,
    // big-endian), the form JSON Web Signatures use.
    Bytes sign(std::string_view message) const;

private:
    explicit P256PrivateKey(std::shared_ptr<evp_pkey_st> key) : key_(std::move(key)) {}
    std::shared_ptr<evp_pkey_st> key_;
};

}  // namespace zentor
