/*
 * Checks the parts of the RevenueCat sign-in, an OAuth code flow with PKCE. The authorize address
 * carries the challenge and a state that ends in the listener's port. The browser's request then
 * has to pass callbackURL and isHostAllowed, decideCallback compares the state, and parseCallback
 * takes out the code. Exchange trades that code and the verifier for tokens, and refresh renews
 * them later. Requests go to a scripted transport, the time is passed in, and ScopedEnv sets the
 * service addresses.
 */
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/revenuecat/PKCE.h"
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"
#include "helpers/ScopedEnv.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zentor {
namespace {

namespace OAuth = RevenueCatOAuth;
using test::ScriptedTransport;

// A fixed time passed as now makes an expiry an exact sum: a lifetime of 7200 must give
// 1750007200.
const TimePoint oauthNow = TimePoint(std::chrono::seconds(1'750'000'000));

// Returns the kind of the error that call throws. With no error it records a failure, and the kind
// returned then has no meaning. An exception of another type goes on to GoogleTest, which fails
// the test.
RevenueCatOAuthError::Kind oauthFailure(const std::function<void()>& call) {
    try {
        call();
    } catch (const RevenueCatOAuthError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no RevenueCatOAuthError";
    return RevenueCatOAuthError::Kind::cancelled;
}

TEST(RevenueCatPKCE, MatchesTheRFCExampleAndHasTheRightLengths) {
    const PKCE example("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    EXPECT_EQ(example.challenge, "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    const PKCE fresh = PKCE::generate();
    // 43 characters are what 32 bytes take in base64url without padding: 256 bits at 6 bits a
    // character, rounded up.
    EXPECT_EQ(fresh.verifier.size(), 43u);
    EXPECT_EQ(fresh.challenge, PKCE::challengeFor(fresh.verifier));
    EXPECT_NE(fresh.verifier, PKCE::generate().verifier);
    // The bits of fb ff split into 62, 63 and 60, which are "-", "_" and "8". The first two are
    // where base64url differs from plain base64, and no "=" is added.
    EXPECT_EQ(PKCE::base64URL({0xfb, 0xff}), "-_8");
    const std::string state = OAuth::makeState(8080);
    // 32 characters of state, then the dot and the four digits of the port.
    EXPECT_EQ(state.size(), 32u + 5u);
    EXPECT_EQ(state.substr(32), ".8080");
}

TEST(RevenueCatOAuthState, ReadsThePortAfterTheLastDot) {
    EXPECT_EQ(OAuth::portFromState("abc.8080"), 8080);
    EXPECT_EQ(OAuth::portFromState("x.y.443"), 443);
    // Refused in turn: no dot, nothing before the dot, no port, a port above 65535, a sign, and
    // trailing letters after the digits.
    for (const char* bad : {"abc", ".8080", "abc.", "a.b.70000", "a.-1", "a.80x"})
        EXPECT_FALSE(OAuth::portFromState(bad)) << bad;
    EXPECT_EQ(OAuth::state("r", 7), "r.7");
}

TEST(RevenueCatOAuthListener, AcceptsOnlyAGetOfTheCallbackPathOnLoopback) {
    // The address is put together from the given port and the request's target, so the target has
    // to start with the callback path itself.
    EXPECT_EQ(OAuth::callbackURL("GET /revenuecat/callback?code=a&state=b HTTP/1.1\r\n", 51234),
              "http://127.0.0.1:51234/revenuecat/callback?code=a&state=b");
    for (const char* line :
         {"POST /revenuecat/callback?code=a HTTP/1.1", "get /revenuecat/callback HTTP/1.1",
          "GET /other?code=a HTTP/1.1", "GET", "GET @evil.example/revenuecat/callback?code=a HTTP/1.1",
          "GET evil.example/revenuecat/callback HTTP/1.1", "GET //evil.example/revenuecat/callback HTTP/1.1",
          "GET http://evil.example/revenuecat/callback HTTP/1.1"})
        EXPECT_FALSE(OAuth::callbackURL(line, 51234)) << line;
    // %63 is "c", so the path is compared after percent-decoding.
    EXPECT_TRUE(OAuth::callbackURL("GET /revenuecat/%63allback?x", 1));
}

TEST(RevenueCatOAuthListener, NeedsExactlyOneLoopbackHostHeader) {
    // The header is written "host" here, as header names do not depend on case. The value must
    // match to the port, so 51235 fails.
    const std::string head = "GET /revenuecat/callback HTTP/1.1\r\nhost: 127.0.0.1:51234\r\nAccept: */*\r\n\r\n";
    EXPECT_TRUE(OAuth::isHostAllowed(head, 51234));
    EXPECT_FALSE(OAuth::isHostAllowed(head, 51235));
    // Two Host headers are refused even when both are right.
    EXPECT_FALSE(
        OAuth::isHostAllowed("GET / HTTP/1.1\r\nHost: 127.0.0.1:51234\r\nHost: 127.0.0.1:51234\r\n\r\n", 51234));
    EXPECT_FALSE(OAuth::isHostAllowed("GET / HTTP/1.1\r\nHost: localhost:51234\r\n\r\n", 51234));
    EXPECT_FALSE(OAuth::isHostAllowed("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 51234));
    EXPECT_FALSE(OAuth::isHostAllowed("GET / HTTP/1.1", 51234));
}

TEST(RevenueCatOAuthCallback, DecidesAndParses) {
    const std::string base = "http://127.0.0.1:1/revenuecat/callback";
    EXPECT_EQ(OAuth::decideCallback(base + "?state=s1&code=c", "s1"), OAuth::CallbackDecision::accept);
    EXPECT_EQ(OAuth::decideCallback(base + "?state=s1x", "s1"), OAuth::CallbackDecision::ignore);
    // An empty expected state matches nothing, not even an empty state in the address, so a
    // sign-in without a state cannot be accepted by chance.
    EXPECT_EQ(OAuth::decideCallback(base + "?state=", ""), OAuth::CallbackDecision::ignore);
    EXPECT_EQ(OAuth::decideCallback(base + "?state", "s1"), OAuth::CallbackDecision::ignore);
    EXPECT_EQ(OAuth::parseCallback(base + "?code=c%2B1&state=s1", "s1"), "c+1");
    // The error parameter is looked at before the state: a refusal is reported as accessDenied
    // although the state is wrong. Without an error, the wrong state s2 below gives stateMismatch.
    EXPECT_EQ(oauthFailure([&] { OAuth::parseCallback(base + "?error=access_denied&state=wrong", "s1"); }),
              RevenueCatOAuthError::Kind::accessDenied);
    try {
        // The state is right here, so the failure comes from the code alone: an empty one counts
        // as missing.
        OAuth::parseCallback(base + "?state=s1&code=", "s1");
        FAIL();
    } catch (const RevenueCatOAuthError& error) {
        EXPECT_EQ(error, RevenueCatOAuthError::invalidCallback("no code"));
        EXPECT_EQ(error.description(), "RevenueCat sent an unexpected answer (no code).");
    }
    EXPECT_EQ(oauthFailure([&] { OAuth::parseCallback(base + "?code=c&state=s2", "s1"); }),
              RevenueCatOAuthError::Kind::stateMismatch);
    EXPECT_TRUE(OAuth::constantTimeEquals("abc", "abc"));
    // The explicit length keeps the NUL in the view. Four bytes must differ from three, even where
    // C string functions would see the same text.
    EXPECT_FALSE(OAuth::constantTimeEquals("abc", std::string_view("abc\0", 4)));
    EXPECT_FALSE(OAuth::constantTimeEquals("abc", "abd"));
}

TEST(RevenueCatOAuthAddresses, BuildsTheAuthorizeAddress) {
    // The slash at the end must not be doubled when a path is added, as the token address below
    // shows.
    ScopedEnv host(ServiceEndpoints::revenueCatVariable, "http://127.0.0.1:9/");
    ScopedEnv page(ServiceEndpoints::revenueCatRedirectVariable, "http://127.0.0.1:8/oauth/callback.html");
    EXPECT_EQ(OAuth::tokenURL(), "http://127.0.0.1:9/oauth2/token");
    // Without loopback the redirect goes to the configured page and port 5 plays no part in it.
    // The listener's port then travels in the state.
    EXPECT_EQ(OAuth::redirectURI(5, false), "http://127.0.0.1:8/oauth/callback.html");
    EXPECT_EQ(OAuth::redirectURI(5, true), "http://127.0.0.1:5/revenuecat/callback");
    // The space between scopes becomes %20, and "&" and "=" in the state are escaped so they
    // cannot start a new parameter. Colons and slashes stay as they are.
    EXPECT_EQ(OAuth::authorizeURL("cid", "https://x.test/oauth/callback.html", {"a:b", "c"}, "ch", "st&=.1"),
              "http://127.0.0.1:9/oauth2/authorize?response_type=code&client_id=cid"
              "&redirect_uri=https://x.test/oauth/callback.html&scope=a:b%20c&code_challenge=ch"
              "&code_challenge_method=S256&state=st%26%3D.1");
    // Set over the same variable as host. This plain http address off the loopback is not used,
    // and the address falls back to the default service.
    ScopedEnv remote(ServiceEndpoints::revenueCatVariable, "http://example.com");
    EXPECT_EQ(OAuth::tokenURL(), "https://api.revenuecat.com/oauth2/token");
    EXPECT_EQ(OAuth::scopes().size(), 4u);
    EXPECT_EQ(OAuth::resultPageHeaders().size(), 5u);
}

TEST(RevenueCatOAuthAddresses, EscapesANulByteRatherThanCuttingTheAddress) {
    ScopedEnv host(ServiceEndpoints::revenueCatVariable, "http://127.0.0.1:9/");
    // The NUL is added as a one-character string, because a literal "c\0d" would end after the c.
    const std::string url = OAuth::authorizeURL("c" + std::string(1, '\0') + "d", "r", {}, "ch", "st");
    EXPECT_EQ(url.find('\0'), std::string::npos);
    EXPECT_NE(url.find("client_id=c%00d&"), std::string::npos) << url;
}

TEST(RevenueCatOAuthTokenRequests, ExchangeSendsTheSortedForm) {
    ScriptedTransport transport;
    // The lifetime comes as a string here and must be read like the number 7200.
    transport.respondJSON(200, R"({"access_token":"at","refresh_token":"rt","expires_in":"7200"})");
    const auto tokens = OAuth::exchange("co de", "ver", "cid", "https://x.test/cb", transport,
                                        "https://rc.test/oauth2/token", oauthNow);
    EXPECT_EQ(tokens, (OAuthTokens{"at", "rt", oauthNow + std::chrono::seconds(7200)}));
    const auto request = transport.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "https://rc.test/oauth2/token");
    EXPECT_EQ(request.headers.at("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.headers.at("Accept"), "application/json");
    // Fields are ordered by name. Unlike in the authorize address, colons and slashes are escaped
    // here.
    EXPECT_EQ(toString(*request.body),
              "client_id=cid&code=co%20de&code_verifier=ver&grant_type=authorization_code&redirect_uri=https%3A%2F%2Fx."
              "test%2Fcb");
    // "bad" sorts before "v", and its value, a byte that is not valid UTF-8, becomes empty. The
    // plus sign must be escaped, since a form reader would take it for a space.
    EXPECT_EQ(toString(OAuth::formBody({{"v", "é+~"}, {"bad", "\xff"}})), "bad=&v=é%2B~");
}

TEST(RevenueCatOAuthTokenRequests, ReadsLifetimesAndRefreshTokens) {
    struct Case {
        const char* body;
        std::chrono::seconds lifetime;
    };
    // A lifetime that is missing, not a number or infinite counts as 3600 seconds. A negative one
    // is kept, which makes the token expired from the start.
    const Case cases[] = {
        {R"({"access_token":"a","refresh_token":"r","expires_in":60})", std::chrono::seconds(60)},
        {R"({"access_token":"a","refresh_token":"r","expires_in":"soon"})", std::chrono::seconds(3600)},
        {R"({"access_token":"a","refresh_token":"r","expires_in":"inf"})", std::chrono::seconds(3600)},
        {R"({"access_token":"a","refresh_token":"r"})", std::chrono::seconds(3600)},
        {R"({"access_token":"a","refresh_token":"r","expires_in":-5})", std::chrono::seconds(-5)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OAuth::parseTokens(toBytes(c.body), oauthNow, std::nullopt).expiresAt, oauthNow + c.lifetime)
            << c.body;

    ScriptedTransport transport;
    transport.respondJSON(200, R"({"access_token":"a2"})");
    // The answer brings no new refresh token, so the one that was sent is kept; losing it would
    // end the sign-in at the next expiry.
    EXPECT_EQ(OAuth::refresh("old", "cid", transport, "https://rc.test/t", oauthNow).refreshToken, "old");
    EXPECT_EQ(toString(*transport.requests().at(0).body), "client_id=cid&grant_type=refresh_token&refresh_token=old");
    // The same answer fails for an exchange, which has no earlier refresh token to fall back on.
    transport.respondJSON(200, R"({"access_token":"a2"})");
    try {
        OAuth::exchange("c", "v", "cid", "r", transport, "https://rc.test/t", oauthNow);
        FAIL();
    } catch (const RevenueCatOAuthError& error) {
        EXPECT_EQ(error, RevenueCatOAuthError::decoding("no refresh_token"));
    }
}

TEST(RevenueCatOAuthTokenRequests, MapsRefusals) {
    ScriptedTransport transport;
    // Two answers are queued, one for each call below. Both exchange and refresh turn
    // invalid_grant into signedOut rather than a server error.
    transport.respondJSON(400, R"({"error":"invalid_grant"})").respondJSON(400, R"({"error":"invalid_grant"})");
    EXPECT_EQ(oauthFailure([&] { OAuth::exchange("c", "v", "cid", "r", transport, "https://rc.test/t", oauthNow); }),
              RevenueCatOAuthError::Kind::signedOut);
    EXPECT_EQ(oauthFailure([&] { OAuth::refresh("r", "cid", transport, "https://rc.test/t", oauthNow); }),
              RevenueCatOAuthError::Kind::signedOut);
    // The body is not JSON, so there is no error code to report, and the description gives the
    // HTTP status alone.
    transport.respond(500, "<html>");
    try {
        OAuth::refresh("r", "cid", transport, "https://rc.test/t", oauthNow);
        FAIL();
    } catch (const RevenueCatOAuthError& error) {
        EXPECT_EQ(error, RevenueCatOAuthError::server(500, std::nullopt));
        EXPECT_EQ(error.description(), "RevenueCat refused the sign-in (HTTP 500).");
    }
    EXPECT_EQ(RevenueCatOAuthError::server(400, "invalid_client").description(),
              "RevenueCat refused the sign-in (HTTP 400, invalid_client).");
    // A failed connection passes through as TransportError, so a caller can tell an unreachable
    // server from a refused sign-in and need not drop the tokens.
    transport.fail(TransportError::Kind::cannotConnect);
    EXPECT_THROW(OAuth::refresh("r", "cid", transport, "https://rc.test/t", oauthNow), TransportError);
}

TEST(RevenueCatOAuthTokens, CodeTheExpiryAsSecondsSince2001) {
    // 978307200 is the Unix time of the start of 2001 in UTC, so what remains to be stored is 100.
    const OAuthTokens tokens{"a", "r", TimePoint(std::chrono::seconds(978307200 + 100))};
    EXPECT_EQ(tokens.toJson()["expiresAt"], 100.0);
    EXPECT_EQ(OAuthTokens::fromJson(tokens.toJson()), tokens);
}

}  // namespace
}  // namespace zentor
