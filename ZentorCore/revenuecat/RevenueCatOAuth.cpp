/*
 * Carries an OAuth sign-in with PKCE from the browser address to the tokens, and renews them
 * later. makeState and authorizeURL prepare the address to open. When the browser returns to the
 * loopback port, isHostAllowed and callbackURL examine the raw request, then decideCallback and
 * parseCallback the address made from it. exchange trades the resulting code for tokens, and
 * refresh does the same with a refresh token; both end in readTokenAnswer. The functions remember
 * nothing of a sign-in, so the caller must keep the state, verifier and redirect address and pass
 * the same ones to the later steps.
 */
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"

#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/platform/Hex.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/PercentEncoding.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/revenuecat/PKCE.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>

namespace zentor::RevenueCatOAuth {

namespace {

// A query name or value: what a query allows unescaped stays (so the redirect address keeps
// its "/" and ":"), while the item separators "&", "=", "+" and "#" are escaped.
std::string queryEscaped(std::string_view text) { return percentEncoded(text, "-._~:/?@!$'()*,;"); }

// A request target that can stand in an address: printable ASCII without the characters an
// address never holds unescaped, every "%" starting an escape.
bool isValidTarget(std::string_view target) {
    for (std::size_t i = 0; i < target.size(); ++i) {
        const auto c = static_cast<unsigned char>(target[i]);
        // Bytes from 0x7F up are refused, so other alphabets must arrive escaped. Refusing "#"
        // means the address built from the target has no fragment.
        if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}#", c) != nullptr) return false;
        // Both digits must lie inside the target: "%41" at the very end passes, "%4" does not.
        if (c == '%' &&
            (i + 2 >= target.size() || hexDigitValue(target[i + 1]) < 0 || hexDigitValue(target[i + 2]) < 0))
            return false;
    }
    return true;
}

// Text made up of trimmed characters alone gives an empty string; past that check the last kept
// character surely exists.
std::string trimmedOf(std::string_view text, const char* characters) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(characters) - first + 1));
}

// The first of several items with the same name wins, so decideCallback and parseCallback judge
// the same state. An item without "=" looks the same as a missing one, while "state=" gives an
// empty string.
std::optional<std::string> firstItem(const std::string& url, std::string_view name) {
    for (auto& [itemName, value] : queryItems(url)) {
        if (itemName == name) return value;
    }
    return std::nullopt;
}

// A form value: Unicode letters, marks and numbers and "-._~" stay, everything else is
// escaped as UTF-8 bytes. Text that is not UTF-8 cannot be encoded and counts as empty.
std::string formEscaped(const std::string& text) { return percentEncodedKeepingWords(text).value_or(""); }

// The code, verifier and refresh token travel in the body, which keeps them out of the address.
HTTPRequest tokenRequest(const std::map<std::string, std::string>& pairs, const std::string& tokenURL) {
    return HTTPRequest{
        .url = tokenURL,
        .method = "POST",
        .headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}},
        .body = formBody(pairs)};
}

}  // namespace

std::string authorizeURL() { return ServiceEndpoints::revenueCat().authorizeURL; }
std::string tokenURL() { return ServiceEndpoints::revenueCat().tokenURL; }
std::string webRedirectURI() { return ServiceEndpoints::revenueCat().redirectURL; }

const std::vector<std::string>& scopes() {
    static const std::vector<std::string> list{"project_configuration:projects:read", "project_configuration:apps:read",
                                               "charts_metrics:charts:read", "charts_metrics:overview:read"};
    return list;
}

// The page answers an address whose query can hold the code and state: no-store keeps it out of
// caches, and no-referrer keeps that address from being passed on. The policy lets inline styles
// through and blocks scripts and other loads.
const std::vector<std::string>& resultPageHeaders() {
    static const std::vector<std::string> headers{
        "Content-Type: text/html; charset=utf-8", "Cache-Control: no-store", "Referrer-Policy: no-referrer",
        "X-Content-Type-Options: nosniff", "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'"};
    return headers;
}

std::string loopbackRedirectURI(std::uint16_t port) { return "http://127.0.0.1:" + formatInt(port) + callbackPath; }

// The authorize address and the later exchange must name the same redirect address, so both need
// the same choice here.
std::string redirectURI(std::uint16_t port, bool loopback) {
    return loopback ? loopbackRedirectURI(port) : webRedirectURI();
}

// The port rides behind the last dot, where portFromState finds it: "abc" and 8080 give
// "abc.8080".
std::string state(const std::string& random, std::uint16_t port) { return random + "." + formatInt(port); }

std::string makeState(std::uint16_t port) { return state(PKCE::randomState(), port); }

// Searches from the end, so the random part may itself hold dots. "abc.8080" gives 8080; "abc.",
// ".8080" and text without a dot give nothing.
std::optional<std::uint16_t> portFromState(std::string_view text) {
    const auto dot = text.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) return std::nullopt;
    const std::string_view digits = text.substr(dot + 1);
    // Five digits are enough for any port and cannot overflow the parse; 70000 gets this far and
    // is refused by the range check below.
    if (digits.size() > 5) return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const auto value = parseInt(digits);
    if (!value || *value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

// A web page whose host name resolves to this machine sends that name in Host, so the literal
// loopback address with the right port is required. "localhost" with the same port is refused too.
bool isHostAllowed(std::string_view request, std::uint16_t port) {
    // Without a blank line the whole request is taken as the head.
    const auto end = request.find("\r\n\r\n");
    std::string_view head = request.substr(0, end);
    std::vector<std::string_view> lines;
    while (true) {
        const auto lineEnd = head.find("\r\n");
        lines.push_back(head.substr(0, lineEnd));
        if (lineEnd == std::string_view::npos) break;
        head.remove_prefix(lineEnd + 2);
    }
    if (lines.size() < 2) return false;
    std::vector<std::string> hosts;
    // Starts after the request line, which may hold colons of its own.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto colon = lines[i].find(':');
        if (colon == std::string_view::npos) continue;
        if (asciiLowercased(lines[i].substr(0, colon)) != "host") continue;
        hosts.push_back(trimmedOf(lines[i].substr(colon + 1), " \t"));
    }
    // Exactly one Host line is required; with two it would be unclear which one counts.
    return hosts.size() == 1 && hosts.front() == "127.0.0.1:" + formatInt(port);
}

// Splits the line at spaces, skipping repeated ones, and needs at least the method and the target;
// what follows the target is not examined.
std::optional<std::string> callbackURL(std::string_view requestLine, std::uint16_t port) {
    // The pieces and the target are views into this copy, so it must outlive them.
    const std::string line = trimmedOf(requestLine, " \t\r\n\v\f");
    std::vector<std::string_view> pieces;
    std::string_view rest = line;
    while (!rest.empty()) {
        const auto space = rest.find(' ');
        if (space != 0) pieces.push_back(rest.substr(0, space));
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    if (pieces.size() < 2 || pieces[0] != "GET") return std::nullopt;
    const std::string_view target = pieces[1];
    if (!target.starts_with('/') || !isValidTarget(target)) return std::nullopt;
    const auto query = target.find('?');
    // The path is compared decoded, so an escaped letter in it still matches. Without a "?" the
    // whole target is the path.
    if (percentDecoded(target.substr(0, query)) != callbackPath) return std::nullopt;
    // The target is kept escaped because queryItems decodes it later; decoding here would turn a
    // "%26" inside a value into a separator.
    return "http://127.0.0.1:" + formatInt(port) + std::string(target);
}

// Splits before decoding, so escaped separators stay inside their value. "?a=1&b&c=x=y" gives a
// with "1", b with no value, and c with "x=y", since the first "=" divides an item.
std::vector<std::pair<std::string, std::optional<std::string>>> queryItems(const std::string& url) {
    std::vector<std::pair<std::string, std::optional<std::string>>> items;
    const auto question = url.find('?');
    if (question == std::string::npos) return items;
    std::string_view query = std::string_view(url).substr(question + 1);
    query = query.substr(0, query.find('#'));
    while (true) {
        const auto amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        const auto equals = item.find('=');
        if (equals == std::string_view::npos)
            items.emplace_back(percentDecoded(item), std::nullopt);
        else
            items.emplace_back(percentDecoded(item.substr(0, equals)), percentDecoded(item.substr(equals + 1)));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return items;
}

// An answer carrying an error is judged by its state as well. This must run before parseCallback,
// which looks at the error first. An empty expected state accepts nothing, as "state=" would
// otherwise match it.
CallbackDecision decideCallback(const std::string& url, const std::string& expectedState) {
    const auto value = firstItem(url, "state");
    if (!value || expectedState.empty()) return CallbackDecision::ignore;
    return constantTimeEquals(*value, expectedState) ? CallbackDecision::accept : CallbackDecision::ignore;
}

// Reads to the end of the longer text wherever the first difference lies, so the time taken does
// not tell how much of a guess was right.
bool constantTimeEquals(std::string_view a, std::string_view b) {
    const std::size_t length = std::max(a.size(), b.size());
    unsigned char difference = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const auto x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const auto y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= static_cast<unsigned char>(x ^ y);
    }
    // Missing bytes were counted as 0, so the sizes must be compared too: "a" and "a" followed by
    // a zero byte show no difference above.
    return a.size() == b.size() && difference == 0;
}

// An error answer brings no code, so it is handled first, with the user's refusal kept apart from
// other errors. A code is returned only after the state matched, and an empty one counts as
// missing.
std::string parseCallback(const std::string& url, const std::string& expectedState) {
    if (auto error = firstItem(url, "error"); error) {
        if (*error == "access_denied") throw RevenueCatOAuthError::accessDenied();
        throw RevenueCatOAuthError::invalidCallback(*error);
    }
    const auto receivedState = firstItem(url, "state");
    if (!receivedState || *receivedState != expectedState) throw RevenueCatOAuthError::stateMismatch();
    const auto code = firstItem(url, "code");
    if (!code || code->empty()) throw RevenueCatOAuthError::invalidCallback("no code");
    return *code;
}

// The challenge must come from the verifier later given to exchange, hashed with SHA-256 as "S256"
// announces. Scopes are joined by spaces, which queryEscaped then escapes.
std::string authorizeURL(const std::string& clientId, const std::string& redirect,
                         const std::vector<std::string>& scopeList, const std::string& challenge,
                         const std::string& stateValue) {
    std::string joinedScopes;
    for (const auto& scope : scopeList) {
        if (!joinedScopes.empty()) joinedScopes += ' ';
        joinedScopes += scope;
    }
    const std::pair<const char*, std::string> items[] = {
        {"response_type", "code"}, {"client_id", clientId},       {"redirect_uri", redirect},
        {"scope", joinedScopes},   {"code_challenge", challenge}, {"code_challenge_method", "S256"},
        {"state", stateValue}};
    // The configured address must have no query of its own, since the first item is attached with
    // "?".
    std::string url = authorizeURL();
    char separator = '?';
    for (const auto& [name, value] : items) {
        url += separator;
        url += queryEscaped(name);
        url += '=';
        url += queryEscaped(value);
        separator = '&';
    }
    return url;
}

// Names go in unescaped, so they must be plain words like the ones used here. For example, b = "x
// y" and a = "1" give "a=1&b=x%20y".
Bytes formBody(const std::map<std::string, std::string>& pairs) {
    std::string body;
    for (const auto& [name, value] : pairs) {  // a map is sorted by name
        if (!body.empty()) body += '&';
        body += name;
        body += '=';
        body += formEscaped(value);
    }
    return toBytes(body);
}

OAuthTokens parseTokens(const Bytes& body, TimePoint now, const std::optional<std::string>& previousRefreshToken) {
    // The last argument turns off exceptions; bad JSON comes back as a discarded value and becomes
    // a decoding error below.
    const auto document = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) throw RevenueCatOAuthError::decoding("not JSON");
    const auto access = decodePlainString(document, "access_token");
    if (!access || access->empty()) throw RevenueCatOAuthError::decoding("no access_token");
    auto refreshToken = decodePlainString(document, "refresh_token");
    // An answer to a refresh may omit the refresh token, meaning the old one stays valid. exchange
    // passes no previous token, so there the omission is an error.
    if (!refreshToken) refreshToken = previousRefreshToken;
    if (!refreshToken) throw RevenueCatOAuthError::decoding("no refresh_token");

    // Used whenever expires_in is missing or unusable. Both 7200 and "7200" set the expiry two
    // hours after now, while 1e12 falls back to this hour.
    double lifetime = 3600;
    if (const Json* expires = member(document, "expires_in")) {
        std::optional<double> value;
        if (expires->is_number())
            value = expires->get<double>();
        else if (expires->is_string())
            value = parseDouble(expires->get_ref<const std::string&>());
        // Not finite, or so large the expiry could not be represented: the usual hour.
        if (value && std::isfinite(*value) && std::abs(*value) < 1e9) lifetime = *value;
    }
    const auto offset = std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(lifetime));
    return {*access, *refreshToken, now + offset};
}

// Any status outside 200 to 299 throws. "invalid_grant" means the code or refresh token is no
// longer accepted, so it is reported as signed out; other failures keep the status and the error
// code, if the body is JSON and has one.
OAuthTokens readTokenAnswer(const HTTPResponse& response, TimePoint now,
                            const std::optional<std::string>& previousRefreshToken) {
    if (response.status < 200 || response.status > 299) {
        const auto document = nlohmann::json::parse(response.body.begin(), response.body.end(), nullptr, false);
        const auto code = document.is_object() ? decodePlainString(document, "error") : std::nullopt;
        if (code == "invalid_grant") throw RevenueCatOAuthError::signedOut();
        throw RevenueCatOAuthError::server(response.status, code);
    }
    return parseTokens(response.body, now, previousRefreshToken);
}

HTTPRequest refreshRequest(const std::string& refreshToken, const std::string& clientId, const std::string& url) {
    return tokenRequest({{"grant_type", "refresh_token"}, {"refresh_token", refreshToken}, {"client_id", clientId}},
                        url);
}

// The server checks the verifier against the challenge and the redirect against the one in the
// authorize address, so both must belong to the sign-in that produced the code.
OAuthTokens exchange(const std::string& code, const std::string& verifier, const std::string& clientId,
                     const std::string& redirect, HTTPTransport& transport, const std::string& url, TimePoint now,
                     std::stop_token stop) {
    const auto request = tokenRequest({{"grant_type", "authorization_code"},
                                       {"code", code},
                                       {"redirect_uri", redirect},
                                       {"client_id", clientId},
                                       {"code_verifier", verifier}},
                                      url);
    return readTokenAnswer(transport.send(request, stop), now, std::nullopt);
}

// Passes the current refresh token on as the fallback. The result may hold a new one, so callers
// must keep the returned tokens in place of the old.
OAuthTokens refresh(const std::string& refreshToken, const std::string& clientId, HTTPTransport& transport,
                    const std::string& url, TimePoint now, std::stop_token stop) {
    return readTokenAnswer(transport.send(refreshRequest(refreshToken, clientId, url), stop), now, refreshToken);
}

}  // namespace zentor::RevenueCatOAuth
