#pragma once

#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/revenuecat/OAuthTokens.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The core of RevenueCat's OAuth 2 sign-in with PKCE, without the loopback listener: the
// addresses, the state that carries the listener's port, the checks the listener applies to
// each request, the authorize address, the callback reading and the token requests.
namespace RevenueCatOAuth {

enum class CallbackDecision { accept, ignore };

// RevenueCat's endpoints and the maker's callback page (ServiceEndpoints, overridable for tests).
std::string authorizeURL();
std::string tokenURL();
std::string webRedirectURI();
inline constexpr const char* securityPageURL = "https://app.revenuecat.com/settings/security";
inline constexpr const char* callbackPath = "/revenuecat/callback";

const std::vector<std::string>& scopes();
const std::vector<std::string>& resultPageHeaders();

// "http://127.0.0.1:" + port + "/revenuecat/callback".
std::string loopbackRedirectURI(std::uint16_t port);
// The loopback address or the maker's page; the application always sends the page.
std::string redirectURI(std::uint16_t port, bool loopback);

// random + "." + port.
std::string state(const std::string& random, std::uint16_t port);
std::string makeState(std::uint16_t port);
// The decimal port after the state's last "."; nothing when there is none.
std::optional<std::uint16_t> portFromState(std::string_view state);

// Whether the request head carries exactly one Host header naming 127.0.0.1 and the port.
bool isHostAllowed(std::string_view request, std::uint16_t port);
// The full callback address of a GET of the callback path; nothing otherwise. Only an
// origin-form target (beginning with "/") gives an address, so that no target can name
// another host ("@evil.example/…" would make the text an address of evil.example).
std::optional<std::string> callbackURL(std::string_view requestLine, std::uint16_t port);
// accept when the callback's first "state" equals the expected, non-empty state.
CallbackDecision decideCallback(const std::string& url, const std::string& expectedState);
// Byte-wise equality without an early exit.
bool constantTimeEquals(std::string_view a, std::string_view b);
// The authorization code; throws RevenueCatOAuthError (accessDenied, invalidCallback,
// stateMismatch) for what the callback reports.
std::string parseCallback(const std::string& url, const std::string& expectedState);

// The address to open in the browser.
std::string authorizeURL(const std::string& clientId, const std::string& redirectURI,
                         const std::vector<std::string>& scopes, const std::string& challenge,
                         const std::string& state);

// The code traded for tokens. Throws signedOut ("invalid_grant"), server (other non-2xx),
// decoding (unreadable answer); transport errors pass through.
OAuthTokens exchange(const std::string& code, const std::string& verifier, const std::string& clientId,
                     const std::string& redirectURI, HTTPTransport& transport, const std::string& tokenURL,
                     TimePoint now, std::stop_token stop = {});
// A refresh token traded for new tokens; an answer without a refresh token keeps the old one.
OAuthTokens refresh(const std::string& refreshToken, const std::string& clientId, HTTPTransport& transport,
                    const std::string& tokenURL, TimePoint now, std::stop_token stop = {});

// The refresh grant's request, shared with the token provider.
HTTPRequest refreshRequest(const std::string& refreshToken, const std::string& clientId, const std::string& tokenURL);
// A token endpoint's answer read into tokens, or its error thrown.
OAuthTokens readTokenAnswer(const HTTPResponse& response, TimePoint now,
                            const std::optional<std::string>& previousRefreshToken);

// A successful token answer read; `previousRefreshToken` stands in for a missing one.
OAuthTokens parseTokens(const Bytes& body, TimePoint now, const std::optional<std::string>& previousRefreshToken);
// application/x-www-form-urlencoded, pairs sorted by name.
Bytes formBody(const std::map<std::string, std::string>& pairs);

// The query items of an address in order: name and value (absent without "=").
std::vector<std::pair<std::string, std::optional<std::string>>> queryItems(const std::string& url);

}  // namespace RevenueCatOAuth

}  // namespace zentor
