#include "ZentorCore/api/PrivateKey.h"

#include "ZentorCore/api/Credentials.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zentor {

namespace {

const char* const notPEM = "not valid PEM";
const char* const notP256 = "could not parse as an EC P-256 key (SEC1 or PKCS8)";

// Wipes a buffer of decoded key bytes when it goes out of scope.
struct WipedBytes {
    Bytes bytes;
    ~WipedBytes() {
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

// Splits at every kind of line break (LF, VT, FF, CR, CR LF, NEL, LS, PS).
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    std::size_t i = 0;
    auto cut = [&](std::size_t breakLength) {
        out.push_back(text.substr(start, i - start));
        i += breakLength;
        start = i;
    };
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\v' || c == '\f') {
            cut(1);
        } else if (c == '\r') {
            cut(i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            cut(2);
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            cut(3);
        } else {
            ++i;
        }
    }
    out.push_back(text.substr(start));
    return out;
}

// The text without empty lines and "-----" armour lines, joined with nothing between.
std::string strippedOfArmour(std::string_view text) {
    std::string joined;
    for (std::string_view line : lines(text)) {
        if (line.empty() || line.substr(0, 5) == "-----") continue;
        joined += line;
    }
    return joined;
}

// A SEC1 ECPrivateKey begins with the version 1 (02 01 01) and the header of a 32-byte
// octet string (04 20) that holds the scalar.
constexpr std::uint8_t sec1Marker[] = {0x02, 0x01, 0x01, 0x04, 0x20};
constexpr std::size_t markerLength = sizeof sec1Marker;
constexpr std::size_t scalarLength = 32;

P256PrivateKey searchRawScalar(const Bytes& bytes) {
    if (bytes.size() < markerLength + scalarLength) throw CredentialError::badKey(notP256);
    // The bytes may be a key of another curve whose scalar would happen to be a valid P-256
    // scalar too; taking it would sign with a key Apple does not know. Refuse such bytes.
    if (namesKeyOtherThanP256(bytes)) throw CredentialError::badKey(notP256);
    for (std::size_t j = 0; j + markerLength + scalarLength <= bytes.size(); ++j) {
        if (!std::equal(sec1Marker, sec1Marker + markerLength, bytes.begin() + static_cast<std::ptrdiff_t>(j))) {
            continue;
        }
        auto from = bytes.begin() + static_cast<std::ptrdiff_t>(j + markerLength);
        WipedBytes scalar{Bytes(from, from + scalarLength)};
        if (auto key = P256PrivateKey::fromRawScalar(scalar.bytes)) return *key;
    }
    throw CredentialError::badKey(notP256);
}

}  // namespace

P256PrivateKey PrivateKeyLoader::load(std::string_view pem) {
    if (auto key = P256PrivateKey::fromPEM(pem)) return *key;

    std::string body = strippedOfArmour(pem);
    auto decoded = base64Decode(body);
    OPENSSL_cleanse(body.data(), body.size());
    if (!decoded) throw CredentialError::badKey(notPEM);
    WipedBytes der{std::move(*decoded)};

    if (auto key = P256PrivateKey::fromDER(der.bytes)) return *key;
    return searchRawScalar(der.bytes);
}

}  // namespace zentor
