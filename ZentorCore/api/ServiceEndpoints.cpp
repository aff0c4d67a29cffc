/*
 * Chooses the service addresses for a run: an environment override when it passes the checks,
 * otherwise the built-in address. current() and revenueCat() send each variable through
 * addressFor(), which fetches the text and hands it to acceptedOverride(). That function vets
 * characters, scheme and authority in turn, using parseAuthority() to isolate the host and
 * isLoopback() to decide whether plain http is allowed. A rejected override is dropped silently,
 * so a mistyped setting shows up as traffic to the built-in address.
 */
#include "ZentorCore/api/ServiceEndpoints.h"

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/AppStoreLookup.h"
#include "ZentorCore/api/TokenProvider.h"
#include "ZentorCore/platform/BundleInfoValues.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>

namespace zentor {

namespace {

// Covers DNS names and dotted IPv4 alike. Underscores, percent escapes and non-ASCII letters are
// refused, so an internationalised host has to be given in its ASCII form.
bool isHostNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

struct Authority {
    std::string host;  // without brackets
    bool ipv6 = false;
};

// The host of "host", "host:port", "[v6]" or "[v6]:port"; nothing when it is not one.
std::optional<Authority> parseAuthority(std::string_view authority) {
    Authority result;
    std::string_view rest;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        result.host = std::string(authority.substr(1, close - 1));
        result.ipv6 = true;
        in6_addr address{};
        // Validates the bracketed text as a numeric address, so a name in brackets or an address
        // with a zone suffix such as "fe80::1%eth0" is refused.
        if (inet_pton(AF_INET6, result.host.c_str(), &address) != 1) return std::nullopt;
        rest = authority.substr(close + 1);
    } else {
        // An IPv6 address without brackets fails here: "::1" has its first colon at position 0,
        // which leaves an empty host.
        const auto colon = authority.find(':');
        result.host = std::string(authority.substr(0, colon));
        if (result.host.empty() || !std::all_of(result.host.begin(), result.host.end(), isHostNameCharacter))
            return std::nullopt;
        rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    if (!rest.empty()) {
        if (rest.front() != ':') return std::nullopt;
        const auto port = parseInt(rest.substr(1));
        // The size includes the colon, so 2 to 6 means one to five digits: ":8080" has size 5,
        // ":65535" has 6, and a bare ":" is refused. The digit check that follows rules out signs.
        if (rest.size() < 2 || rest.size() > 6 || !port || *port < 1 || *port > 65535) return std::nullopt;
        if (!isAsciiDigits(rest.substr(1))) return std::nullopt;
    }
    return result;
}

// Decides by the text alone and resolves no names, so a host name that merely points at this
// machine does not count. IPv6 is compared in binary form, which makes "0:0:0:0:0:0:0:1" equal to
// "::1".
bool isLoopback(const Authority& authority) {
    if (authority.ipv6) {
        in6_addr address{};
        return inet_pton(AF_INET6, authority.host.c_str(), &address) == 1 &&
               std::memcmp(&address, &in6addr_loopback, sizeof address) == 0;
    }
    if (asciiLowercased(authority.host) == "localhost") return true;
    in_addr address{};
    if (inet_pton(AF_INET, authority.host.c_str(), &address) != 1) return false;
    return reinterpret_cast<const unsigned char*>(&address.s_addr)[0] == 127;
}

std::optional<std::string> processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace

// The override of `name` when it is acceptable, else the built-in address.
std::string ServiceEndpoints::addressFor(const EnvironmentLookup& lookup, const char* name, std::string_view builtIn,
                                         bool stripTrailingSlash) {
    // A supplied lookup replaces the process environment entirely: a name it does not know leads
    // to the built-in address, not to getenv.
    const std::optional<std::string> value = lookup ? lookup(name) : processEnvironment(name);
    if (value) {
        if (auto accepted = acceptedOverride(*value, stripTrailingSlash)) return *accepted;
    }
    return std::string(builtIn);
}

std::optional<std::string> ServiceEndpoints::acceptedOverride(std::string_view text, bool stripTrailingSlash) {
    if (text.empty()) return std::nullopt;
    // Printable ASCII only, and no query or fragment: paths are appended to these addresses.
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f || c == '?' || c == '#' || c == '\\') return std::nullopt;
    }
    const auto separator = text.find("://");
    if (separator == std::string_view::npos) return std::nullopt;
    const std::string scheme = asciiLowercased(text.substr(0, separator));
    if (scheme != "http" && scheme != "https") return std::nullopt;

    const std::string_view afterScheme = text.substr(separator + 3);
    const auto slash = afterScheme.find('/');
    const std::string_view authorityText = afterScheme.substr(0, slash);
    // A user part ("http://127.0.0.1@example.com") would hide the real host.
    if (authorityText.find('@') != std::string_view::npos) return std::nullopt;
    const auto authority = parseAuthority(authorityText);
    if (!authority) return std::nullopt;
    if (scheme == "http" && !isLoopback(*authority)) return std::nullopt;

    std::string accepted(text);
    if (stripTrailingSlash && slash != std::string_view::npos) {
        const std::size_t pathStart = separator + 3 + slash;
        while (accepted.size() > pathStart && accepted.back() == '/') accepted.pop_back();
    }
    return accepted;
}

ServiceEndpoints ServiceEndpoints::current(const EnvironmentLookup& lookup) {
    auto read = [&](const char* name, std::string_view builtIn, bool stripTrailingSlash) {
        return addressFor(lookup, name, builtIn, stripTrailingSlash);
    };
    ServiceEndpoints endpoints;
    endpoints.apiBaseURL = read(apiBaseVariable, AdsAPIClient::defaultBaseURL, true);
    // The token address is used whole, so a trailing slash is part of it and stays; the two bases
    // lose theirs because the appended paths bring their own.
    endpoints.tokenURL = read(tokenVariable, TokenProvider::defaultTokenURL, false);
    endpoints.appStoreLookupURL = read(appStoreLookupVariable, AppStoreLookup::defaultBaseURL, true);
    return endpoints;
}

ServiceEndpoints::RevenueCat ServiceEndpoints::revenueCat(const EnvironmentLookup& lookup) {
    auto read = [&](const char* name, std::string_view builtIn, bool stripTrailingSlash) {
        return addressFor(lookup, name, builtIn, stripTrailingSlash);
    };
    std::string host = read(revenueCatVariable, revenueCatDefaultHost, true);
    while (!host.empty() && host.back() == '/') host.pop_back();
    return {host + "/v2", host + "/oauth2/authorize", host + "/oauth2/token",
            read(revenueCatRedirectVariable, bundle_values::revenueCatRedirectURL, false)};
}

}  // namespace zentor
