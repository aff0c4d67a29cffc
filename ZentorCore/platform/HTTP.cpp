/*
 * Converts between text and raw bytes, and lower-cases header names both when storing and when
 * looking up, so the two match.
 */
#include "ZentorCore/platform/HTTP.h"

#include "ZentorCore/platform/Text.h"

namespace zentor {

Bytes toBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string toString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

HTTPResponse::HTTPResponse(int status, const std::map<std::string, std::string>& headers, Bytes body)
    : status(status), body(std::move(body)) {
    for (const auto& [name, value] : headers) {
        // Names differing only in case share one entry and the last in map order wins: "etag"
        // overwrites "ETag".
        this->headers[asciiLowercased(name)] = value;
    }
}

std::optional<std::string> HTTPResponse::header(std::string_view name) const {
    auto it = headers.find(asciiLowercased(name));
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

}  // namespace zentor
