#include "TestKeys.h"
#include "ZentorCore/api/AdsAPIError.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/TokenProvider.h"
#include "ZentorCore/platform/Crypto.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zentor {
namespace {

using namespace std::chrono_literals;
using test::ScriptedTransport;

using test::answer;

const TimePoint start = TimePoint(std::chrono::seconds(1'700'000'000));

Credentials testCredentials(std::string clientId = "SEARCHADS.client-1") {
    return Credentials{std::move(clientId), "SEARCHADS.team-1", "KEY123", testkeys::p256Sec1, std::nullopt};
}

// The form's pairs in order, values still encoded.
std::vector<std::pair<std::string, std::string>> formPairs(const HTTPRequest& request) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string body = request.body ? toString(*request.body) : "";
    std::size_t begin = 0;
    while (begin <= body.size()) {
        std::size_t end = body.find('&', begin);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(begin, end - begin);
        std::size_t equals = pair.find('=');
        pairs.emplace_back(pair.substr(0, equals), equals == std::string::npos ? "" : pair.substr(equals + 1));
        begin = end + 1;
    }
    return pairs;
}

// Answers every request with a new token "token-N" and the given "expires_in" member
// (a JSON fragment, or empty for none).
ScriptedTransport::Responder numberedTokens(std::string expiresIn) {
    auto counter = std::make_shared<int>(0);
    return [counter, expiresIn](const HTTPRequest&) {
        ++*counter;
        std::string body = R"({"access_token":"token-)" + std::to_string(*counter) + "\"";
        if (!expiresIn.empty()) body += R"(,"expires_in":)" + expiresIn;
        return answer(200, body + R"(,"token_type":"Bearer"})");
    };
}

class TokenProviderTest : public ::testing::Test {
protected:
    ManualClock clock{start};
};

TEST_F(TokenProviderTest, SendsTheClientCredentialsGrantWithASignedSecret) {
    ScriptedTransport transport;
    transport.setFallback(numberedTokens("3600"));
    clock.advance(900ms);
    TokenProvider provider(testCredentials(), transport, "https://id.example/auth/oauth2/token", clock.clock());
    EXPECT_TRUE(provider.accessToken() == "token-1");

    ASSERT_EQ(transport.requestCount(), 1u);
    const HTTPRequest request = transport.requests()[0];
    EXPECT_EQ(request.url, "https://id.example/auth/oauth2/token");
    EXPECT_EQ(request.method, "POST");
    const std::map<std::string, std::string> headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                                                        {"Accept", "application/json"}};
    EXPECT_EQ(request.headers, headers);

    auto pairs = formPairs(request);
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"grant_type", "client_credentials"}));
    EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"client_id", "SEARCHADS.client-1"}));
    EXPECT_EQ(pairs[2].first, "client_secret");
    EXPECT_EQ(pairs[3], (std::pair<std::string, std::string>{"scope", "searchadsorg"}));

    // The secret: issued at the clock's whole second, valid for one day, signed by the key.
    const std::string& secret = pairs[2].second;
    auto firstDot = secret.find('.');
    auto lastDot = secret.rfind('.');
    ASSERT_NE(firstDot, lastDot);
    auto payload = base64urlDecode(secret.substr(firstDot + 1, lastDot - firstDot - 1));
    auto signature = base64urlDecode(secret.substr(lastDot + 1));
    ASSERT_TRUE(payload && signature);
    Json claims = parseJSON(*payload);
    EXPECT_EQ(claims["iat"], 1'700'000'000);
    EXPECT_EQ(claims["exp"], 1'700'000'000 + 86400);
    EXPECT_EQ(claims["sub"], "SEARCHADS.client-1");
    auto publicKey = P256PublicKey::fromPEM(testkeys::p256Public);
    ASSERT_TRUE(publicKey.has_value());
    EXPECT_TRUE(publicKey->verify(secret.substr(0, lastDot), *signature)) << "the client secret does not verify";
}

TEST_F(TokenProviderTest, EncodesFormValuesKeepingOnlyLettersMarksDigitsAndFourMarks) {
    struct Case {
        std::string clientId;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {"SEARCHADS.abc-DEF_1~z", "SEARCHADS.abc-DEF_1~z"},
        {"a+b c", "a%2Bb%20c"},
        {"x/y=z&w", "x%2Fy%3Dz%26w"},
        {"\xC3\xBC\xCC\x81\xD9\xA3", "\xC3\xBC\xCC\x81\xD9\xA3"},  // letter, combining mark, Arabic-Indic digit
        {"\xE2\x82\xAC!", "%E2%82%AC%21"},                         // a symbol and punctuation
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.sent);
        ScriptedTransport transport;
        transport.setFallback(numberedTokens("3600"));
        TokenProvider provider(testCredentials(testCase.clientId), transport, TokenProvider::defaultTokenURL,
                               clock.clock());
        provider.accessToken();
        ASSERT_EQ(transport.requestCount(), 1u);
        EXPECT_EQ(formPairs(transport.requests()[0])[1].second, testCase.sent);
    }
}

TEST_F(TokenProviderTest, ReusesATokenUntilSixtySecondsBeforeItEnds) {
    struct Case {
        std::string expiresIn;  // JSON number, or empty for none
        std::chrono::seconds reusedUntil;
    };
    const std::vector<Case> cases = {{"3600", 3540s}, {"", 3540s}, {"7260", 7200s}, {"60", 0s}, {"30", 0s}, {"0", 0s}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE("expires_in " + (testCase.expiresIn.empty() ? std::string("absent") : testCase.expiresIn));
        ManualClock testClock(start);
        ScriptedTransport transport;
        transport.setFallback(numberedTokens(testCase.expiresIn));
        TokenProvider provider(testCredentials(), transport, TokenProvider::defaultTokenURL, testClock.clock());
        EXPECT_TRUE(provider.accessToken() == "token-1");
        if (testCase.reusedUntil > 0s) {
            testClock.set(start + testCase.reusedUntil - 1s);
            EXPECT_TRUE(provider.accessToken() == "token-1") << "not reused a second before the end";
            EXPECT_EQ(transport.requestCount(), 1u);
        }
        testClock.set(start + testCase.reusedUntil);
        EXPECT_TRUE(provider.accessToken() == "token-2") << "reused at the end";
        EXPECT_EQ(transport.requestCount(), 2u);
    }
}

TEST_F(TokenProviderTest, InvalidateMakesTheNextCallRequestAgain) {
    ScriptedTransport transport;
    transport.setFallback(numberedTokens("3600"));
    TokenProvider provider(testCredentials(), transport, TokenProvider::defaultTokenURL, clock.clock());
    provider.accessToken();
    provider.invalidate();
    EXPECT_TRUE(provider.accessToken() == "token-2");
    EXPECT_TRUE(provider.accessToken() == "token-2");
    EXPECT_EQ(transport.requestCount(), 2u);
}

TEST_F(TokenProviderTest, ReportsRefusedAndUnreadableAnswers) {
    struct Case {
        std::string name;
        int status;
        std::string body;
        AdsAPIError::Kind kind;
        std::string description;
    };
    const std::string longBody(400, 'x');
    const std::vector<Case> cases = {
        {"refused client", 401, R"({"error":"invalid_client"})", AdsAPIError::Kind::api,
         R"(Apple Ads API error 401 TOKEN_REQUEST_FAILED: {"error":"invalid_client"})"},
        {"long body", 500, longBody, AdsAPIError::Kind::api,
         "Apple Ads API error 500 TOKEN_REQUEST_FAILED: " + std::string(300, 'x')},
        {"body not UTF-8", 400, "\xFF\xFE", AdsAPIError::Kind::api, "Apple Ads API error 400 TOKEN_REQUEST_FAILED: "},
        {"empty object", 200, "{}", AdsAPIError::Kind::decoding,
         "Could not read API response: token response: No value for the key \"access_token\"."},
        {"not JSON", 200, "<html>", AdsAPIError::Kind::decoding,
         "Could not read API response: token response: The data isn't valid JSON."},
        {"token not a text", 200, R"({"access_token":5})", AdsAPIError::Kind::decoding,
         "Could not read API response: token response: Expected a text under \"access_token\"."},
        {"lifetime not a number", 200, R"({"access_token":"t","expires_in":"3600"})", AdsAPIError::Kind::decoding,
         "Could not read API response: token response: Expected a number under \"expires_in\"."},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ScriptedTransport transport;
        transport.setFallback([&](const HTTPRequest&) { return answer(testCase.status, testCase.body); });
        TokenProvider provider(testCredentials(), transport, TokenProvider::defaultTokenURL, clock.clock());
        try {
            provider.accessToken();
            ADD_FAILURE() << "no error";
        } catch (const AdsAPIError& error) {
            EXPECT_EQ(error.kind(), testCase.kind);
            EXPECT_EQ(error.description(), testCase.description);
            if (testCase.kind == AdsAPIError::Kind::api) {
                EXPECT_EQ(error.statusCode(), testCase.status);
                EXPECT_EQ(error.code(), "TOKEN_REQUEST_FAILED");
                EXPECT_TRUE(error.details().empty());
            }
        }
    }
}

// A token endpoint that refuses the request and quotes it back must not show the signed
// client secret to the user; the rest of its answer is kept.
TEST_F(TokenProviderTest, AnEchoedClientSecretIsRedactedFromTheError) {
    struct Case {
        std::string name;
        std::function<std::string(const std::string& form, const std::string& secret)> echo;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"the form as sent",
         [](const std::string& form, const std::string&) { return form; },
         {"grant_type=client_credentials", "client_id=SEARCHADS.client-1", "client_secret=[redacted]",
          "scope=searchadsorg"}},
        {"as JSON, as secret and as assertion",
         [](const std::string&, const std::string& secret) {
             return R"({"error":"invalid_client","client_secret":")" + secret + R"(","client_assertion":")" + secret +
                    R"("})";
         },
         {R"({"error":"invalid_client","client_secret":"[redacted]","client_assertion":"[redacted]"})"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::string sentSecret;
        ScriptedTransport transport;
        transport.setFallback([&](const HTTPRequest& request) {
            const std::string form = toString(*request.body);
            for (const auto& [key, value] : formPairs(request)) {
                if (key == "client_secret") sentSecret = value;
            }
            return answer(401, testCase.echo(form, sentSecret));
        });
        TokenProvider provider(testCredentials(), transport, TokenProvider::defaultTokenURL, clock.clock());
        try {
            provider.accessToken();
            ADD_FAILURE() << "no error";
        } catch (const AdsAPIError& error) {
            ASSERT_FALSE(sentSecret.empty());
            const std::string signature = sentSecret.substr(sentSecret.rfind('.') + 1);
            const std::string message = error.message().value_or("");
            for (const std::string& shown : {error.description(), message}) {
                EXPECT_EQ(shown.find(sentSecret), std::string::npos) << shown;
                EXPECT_EQ(shown.find(signature), std::string::npos) << shown;
            }
            for (const auto& part : testCase.kept) EXPECT_NE(message.find(part), std::string::npos) << part;
            EXPECT_EQ(error.code(), "TOKEN_REQUEST_FAILED");
        }
    }
}

TEST_F(TokenProviderTest, AFailureLeavesNothingBehindAndTheNextCallTriesAgain) {
    int calls = 0;
    ScriptedTransport transport;
    transport.setFallback([&](const HTTPRequest&) -> HTTPResponse {
        if (++calls == 1) throw TransportError(TransportError::Kind::timedOut, "The request timed out.");
        return answer(200, R"({"access_token":"fresh","expires_in":3600})");
    });
    TokenProvider provider(testCredentials(), transport, TokenProvider::defaultTokenURL, clock.clock());
    try {
        provider.accessToken();
        ADD_FAILURE() << "no error";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.kind, TransportError::Kind::timedOut);
    }
    EXPECT_TRUE(provider.accessToken() == "fresh");
    EXPECT_EQ(transport.requestCount(), 2u);
}

TEST_F(TokenProviderTest, AnUnusableKeyFailsBeforeAnythingIsSent) {
    ScriptedTransport transport;
    transport.setFallback(numberedTokens("3600"));
    Credentials credentials = testCredentials();
    credentials.privateKeyPEM = testkeys::secp256k1Sec1;
    TokenProvider provider(credentials, transport, TokenProvider::defaultTokenURL, clock.clock());
    try {
        provider.accessToken();
        ADD_FAILURE() << "a token with a secp256k1 key";
    } catch (const CredentialError& error) {
        EXPECT_EQ(error.kind(), CredentialError::Kind::badKey);
    }
    EXPECT_EQ(transport.requestCount(), 0u);
}

// Stages requests that meet at the token endpoint. Waits are bounded so a provider that wrongly
// holds its lock while a request is out makes the test fail instead of hang.
class Rendezvous {
public:
    // Waits until `predicate` holds; false if it did not within a generous bound.
    template <typename Predicate>
    bool waitFor(Predicate predicate) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 20s, predicate);
    }
    template <typename Change>
    void update(Change change) {
        {
            std::lock_guard lock(mutex);
            change();
        }
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
};

TEST_F(TokenProviderTest, ParallelCallersEachRequestAndTheLastAnswerIsKept) {
    Rendezvous meeting;
    int arrived = 0;
    int returned = 0;
    bool bothInFlight = true;
    std::vector<std::string> results;
    ScriptedTransport transport;
    transport.setFallback([&](const HTTPRequest&) {
        int index = 0;
        meeting.update([&] { index = ++arrived; });
        if (!meeting.waitFor([&] { return arrived == 2; })) meeting.update([&] { bothInFlight = false; });
        // The first request to arrive is answered only after the other caller has its token.
        if (index == 1) meeting.waitFor([&] { return returned >= 1; });
        return answer(200, R"({"access_token":"token-)" + std::to_string(index) + R"(","expires_in":3600})");
    });
    TokenProvider provider(testCredentials(), transport, TokenProvider::defaultTokenURL, clock.clock());

    auto caller = [&] {
        std::string token = provider.accessToken();
        meeting.update([&] {
            results.push_back(token);
            ++returned;
        });
    };
    std::thread first(caller);
    std::thread second(caller);
    first.join();
    second.join();

    EXPECT_TRUE(bothInFlight) << "the second caller could not reach the endpoint while the first waited";
    EXPECT_EQ(transport.requestCount(), 2u);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0] == "token-2" && results[1] == "token-1") << "unexpected order of answers";
    EXPECT_TRUE(provider.accessToken() == "token-1") << "the answer that arrived last is not the one kept";
    EXPECT_EQ(transport.requestCount(), 2u);
}

TEST_F(TokenProviderTest, InvalidateDuringARequestDoesNotWaitAndDoesNotStopItsAnswer) {
    Rendezvous meeting;
    bool sending = false;
    bool invalidated = false;
    bool invalidatedInTime = true;
    ScriptedTransport transport;
    transport.setFallback([&](const HTTPRequest&) {
        meeting.update([&] { sending = true; });
        if (!meeting.waitFor([&] { return invalidated; })) meeting.update([&] { invalidatedInTime = false; });
        return answer(200, R"({"access_token":"late","expires_in":3600})");
    });
    TokenProvider provider(testCredentials(), transport, TokenProvider::defaultTokenURL, clock.clock());

    std::string token;
    std::thread caller([&] { token = provider.accessToken(); });
    ASSERT_TRUE(meeting.waitFor([&] { return sending; }));
    provider.invalidate();
    meeting.update([&] { invalidated = true; });
    caller.join();

    EXPECT_TRUE(invalidatedInTime) << "invalidate() waited for the request";
    EXPECT_TRUE(token == "late");
    EXPECT_TRUE(provider.accessToken() == "late") << "the request's answer was not kept";
    EXPECT_EQ(transport.requestCount(), 1u);
}

}  // namespace
}  // namespace zentor
