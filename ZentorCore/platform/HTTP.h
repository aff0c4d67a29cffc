#pragma once

#include "ZentorCore/platform/Error.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

using Bytes = std::vector<std::uint8_t>;

Bytes toBytes(std::string_view text);
std::string toString(const Bytes& bytes);

struct HTTPRequest {
    std::string url;
    std::string method = "GET";
    std::map<std::string, std::string> headers{};
    std::optional<Bytes> body{};  // absent: the request is sent without a body
};

class HTTPResponse {
public:
    HTTPResponse() = default;
    // Every header name is stored lower-cased; values are kept as given.
    HTTPResponse(int status, const std::map<std::string, std::string>& headers, Bytes body);

    // Looks a header up ignoring case.
    std::optional<std::string> header(std::string_view name) const;

    int status = 0;
    std::map<std::string, std::string> headers;
    Bytes body;
};

// No HTTP answer arrived. Retry policy belongs to callers; they decide by kind.
class TransportError : public Error {
public:
    enum class Kind { timedOut, connectionLost, cannotConnect, other };
    TransportError(Kind kind, const std::string& description, int code = 0)
        : Error(description), kind(kind), code(code) {}
    Kind kind;
    int code;  // the library's own code, for logs
};

// Sends one request and returns the whole answer for any status the server sends.
// Throws TransportError when no answer arrives and CancelledError when `stop` is requested.
class HTTPTransport {
public:
    virtual ~HTTPTransport() = default;
    virtual HTTPResponse send(const HTTPRequest& request, std::stop_token stop = {}) = 0;
};

}  // namespace zentor
