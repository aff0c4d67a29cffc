/*
 * Exercises AdsAPIClient::request, the send path under the client's queries, by queueing answers
 * on a scripted transport and then reading back what was sent and which waits were asked for.
 * Answers are used up in the order they were queued, so a test queues them before it calls. The
 * rules checked are the headers and body, a budget of five tries shared by 429 answers and
 * transient network failures, one token renewal on a 401, and the pause after a success that
 * exhausts the rate limit. The rest covers how failures become errors and how a stop request ends
 * a wait.
 */
#include "ClientTestSupport.h"
#include "ZentorCore/api/AnswerDecoding.h"

#include <gtest/gtest.h>

#include <future>
#include <stop_token>

namespace zentor {
namespace {

using test::ClientTest;
using test::expectAdsAPIError;
using test::ScriptedTransport;
using Kind = TransportError::Kind;

// An empty array next to a number: the body test reads the sent bytes back and compares them with
// this, so an array lost or turned into another type on the way would show.
const JSONValue someBody = JSONValue::Object{{"filters", JSONValue::Array{}}, {"n", 7}};

class PipelineTest : public ClientTest {
protected:
    // An account-scoped, retried POST as every query sends it.
    Bytes query(std::stop_token stop = {}) {
        // The first flag asks for the account header, the second allows a repeat after a network
        // failure. Calls that create something pass false for the second.
        return client.request("POST", "/campaigns/query", someBody, true, true, stop);
    }
};

TEST_F(PipelineTest, PostCarriesTokenAccountAndJSONBody) {
    transport->respondJSON(200, R"({"result": []})");

    Bytes body = query();

    EXPECT_EQ(toString(body), R"({"result": []})");
    auto requests = transport->requests();
    ASSERT_EQ(requests.size(), 1u);
    const HTTPRequest& sent = requests[0];
    EXPECT_EQ(sent.url, "https://ads.example.test/v1/campaigns/query");
    EXPECT_EQ(sent.method, "POST");
    // The whole map is compared, so an extra header fails the test just as a missing one does.
    std::map<std::string, std::string> expectedHeaders{{"Authorization", "Bearer token-1"},
                                                       {"Accept", "application/json"},
                                                       {"Content-Type", "application/json"},
                                                       {"X-AP-Context", "adAccountId=42"}};
    EXPECT_EQ(sent.headers, expectedHeaders);
    // Compared as parsed values, so spacing in the sent text does not matter.
    EXPECT_EQ(JSONValue::fromJson(ScriptedTransport::bodyJSON(sent)), someBody);
}

TEST_F(PipelineTest, GetSendsNoBodyNoContentTypeAndNoAccountWhenNotScoped) {
    transport->respondJSON(200, R"({"result": {}})");

    client.request("GET", "/me", std::nullopt, false, true);

    auto sent = transport->requests().at(0);
    EXPECT_EQ(sent.method, "GET");
    // The body must be absent, not merely empty.
    EXPECT_FALSE(sent.body.has_value());
    EXPECT_FALSE(sent.headers.contains("Content-Type"));
    EXPECT_FALSE(sent.headers.contains("X-AP-Context"));
    EXPECT_EQ(sent.headers.at("Authorization"), "Bearer token-1");
}

TEST_F(PipelineTest, TooManyRequestsWaitsAndRetries) {
    struct Case {
        const char* name;
        std::vector<std::map<std::string, std::string>> headersOf429;  // one 429 per entry, then a 200
        std::vector<double> waits;
    };
    // The delay table is indexed by the try, not by how often it was used: after a retry-after of
    // 0.5 the second 429 waits 2, and the table's 1 is skipped. A header value is used only if it
    // reads wholly as a finite number; a date, a leading space, inf or nan falls back to the
    // table. A negative number does count and is handed on unchanged.
    const std::vector<Case> cases{
        {"delay table", {{}, {}, {}, {}}, {1, 2, 4, 8}},
        {"retry-after seconds", {{{"Retry-After", "30"}}}, {30}},
        {"retry-after fraction, then table", {{{"retry-after", "0.5"}}, {}}, {0.5, 2}},
        {"retry-after as a date uses the table", {{{"retry-after", "Wed, 21 Oct 2026 07:28:00 GMT"}}}, {1}},
        {"retry-after with a space uses the table", {{{"retry-after", " 30"}}}, {1}},
        {"negative retry-after goes to the sleeper as is", {{{"retry-after", "-2"}}}, {-2}},
        {"non-finite retry-after uses the table", {{{"retry-after", "inf"}}, {{"retry-after", "nan"}}}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These hide the fixture's members of the same name, so request counts and waits start
        // from nothing in each case. The fixture's token provider is still shared, which is
        // harmless here because no case has a 401.
        auto transport = std::make_shared<ScriptedTransport>();
        RecordingSleeper sleeper;
        AdsAPIClient client(transport, tokens, 42, test::testBaseURL, sleeper.sleeper());
        for (const auto& headers : c.headersOf429) transport->respond(429, "slow down", headers);
        transport->respondJSON(200, R"({"ok": true})");

        Bytes body = client.request("POST", "/keywords/query", someBody, true, true);

        EXPECT_EQ(toString(body), R"({"ok": true})");
        EXPECT_EQ(sleeper.waits(), c.waits);
        EXPECT_EQ(transport->requestCount(), c.headersOf429.size() + 1);
    }
}

TEST_F(PipelineTest, FifthTooManyRequestsFailsWithStatus429) {
    // Five tries have only four gaps between them, hence the waits 1, 2, 4, 8 and none after the
    // last 429, which is reported at once.
    transport->repeat(5, ScriptedTransport::jsonResponse(429, R"({"error": {"code": "RATE", "message": "later"}})"));

    AdsAPIError error = expectAdsAPIError([&] { query(); });

    EXPECT_EQ(error.statusCode(), 429);
    EXPECT_EQ(error.code(), "RATE");
    EXPECT_EQ(sleeper.waits(), (std::vector<double>{1, 2, 4, 8}));
    EXPECT_EQ(transport->requestCount(), 5u);
}

TEST_F(PipelineTest, UnauthorizedRenewsTheTokenOnce) {
    struct Case {
        const char* name;
        std::vector<int> statuses;
        std::optional<int> failure;  // status of the AdsAPIError, or none for success
        std::vector<std::string> tokensSent;
        std::vector<double> waits;
    };
    // A 401 is answered by a new token and an immediate resend that neither waits nor uses up a
    // try. In the last case the first 429 waits 1, the 401 renews, and the next three 429s wait 2,
    // 4 and 8. The last 429 is then the fifth counted try and fails the call, after six sends in
    // all.
    const std::vector<Case> cases{
        {"401 then 200", {401, 200}, std::nullopt, {"Bearer token-1", "Bearer token-2"}, {}},
        {"401 twice fails", {401, 401}, 401, {"Bearer token-1", "Bearer token-2"}, {}},
        {"429, 401, 200: renewal uses no attempt",
         {429, 401, 200},
         std::nullopt,
         {"Bearer token-1", "Bearer token-1", "Bearer token-2"},
         {1}},
        {"renewal plus five tries is six sends",
         {429, 401, 429, 429, 429, 429},
         429,
         {"Bearer token-1", "Bearer token-1", "Bearer token-2", "Bearer token-2", "Bearer token-2", "Bearer token-2"},
         {1, 2, 4, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = std::make_shared<ScriptedTransport>();
        // Each case needs its own provider, because the expected tokens start at token-1 and the
        // number of invalidations is checked exactly.
        auto tokens = std::make_shared<test::FakeTokenProvider>();
        RecordingSleeper sleeper;
        AdsAPIClient client(transport, tokens, 42, test::testBaseURL, sleeper.sleeper());
        for (int status : c.statuses) transport->respond(status, status == 200 ? "{}" : "");

        if (c.failure) {
            AdsAPIError error = expectAdsAPIError([&] { client.request("GET", "/me", std::nullopt, false, true); });
            EXPECT_EQ(error.statusCode(), c.failure);
        } else {
            EXPECT_NO_THROW(client.request("GET", "/me", std::nullopt, false, true));
        }
        // This holds for two 401s in a row as well: the second one is final and does not discard
        // the renewed token.
        EXPECT_EQ(tokens->invalidations(), 1);
        std::vector<std::string> sent;
        for (const auto& request : transport->requests()) sent.push_back(request.headers.at("Authorization"));
        EXPECT_EQ(sent, c.tokensSent);
        EXPECT_EQ(sleeper.waits(), c.waits);
    }
}

TEST_F(PipelineTest, NetworkFailuresAreRetriedOnlyWhenTransientAndAllowed) {
    struct Case {
        const char* name;
        Kind kind;
        bool retryNetwork;
        std::size_t sends;
        std::vector<double> waits;
    };
    // After a timeout or a lost connection the sender cannot know whether the server acted, so
    // repeating a creation could create the thing twice. Reads may be repeated, but only for the
    // transient kinds; Kind::other fails on the first send even when retries are allowed.
    const std::vector<Case> cases{
        {"timed out, read", Kind::timedOut, true, 5, {1, 2, 4, 8}},
        {"connection lost, read", Kind::connectionLost, true, 5, {1, 2, 4, 8}},
        {"cannot connect, read", Kind::cannotConnect, true, 5, {1, 2, 4, 8}},
        {"other failure, read", Kind::other, true, 1, {}},
        {"timed out, creation", Kind::timedOut, false, 1, {}},
        {"connection lost, creation", Kind::connectionLost, false, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = std::make_shared<ScriptedTransport>();
        RecordingSleeper sleeper;
        AdsAPIClient client(transport, tokens, 42, test::testBaseURL, sleeper.sleeper());
        // One failure more than the five tries allowed, so a sixth send would still get an answer
        // and show up in the count below.
        transport->repeat(6, TransportError(c.kind, "the network is down"));

        try {
            client.request("POST", "/campaigns", someBody, true, c.retryNetwork);
            ADD_FAILURE() << "expected a TransportError";
        } catch (const TransportError& error) {
            EXPECT_EQ(error.kind, c.kind);
            EXPECT_EQ(error.description(), "the network is down");
        }
        EXPECT_EQ(transport->requestCount(), c.sends);
        EXPECT_EQ(sleeper.waits(), c.waits);
    }
}

TEST_F(PipelineTest, NetworkFailuresAndTooManyRequestsShareTheAttempts) {
    // Four failures of two sorts use up four tries and the fifth succeeds. Either sort moves the
    // delay table on by one, so the waits are the same as for four 429s.
    transport->fail(Kind::timedOut).respond(429).fail(Kind::connectionLost).respond(429).respondJSON(200, "{}");

    EXPECT_NO_THROW(query());
    EXPECT_EQ(sleeper.waits(), (std::vector<double>{1, 2, 4, 8}));

    // The budget starts afresh with each call. Here the fifth try fails too, and the error thrown
    // is that of the last failure, a timeout, not one of the 429s before it. The transport counts
    // both calls, which makes 5 + 5 = 10.
    transport->fail(Kind::timedOut).respond(429).fail(Kind::connectionLost).respond(429).fail(Kind::timedOut);
    EXPECT_THROW(query(), TransportError);
    EXPECT_EQ(transport->requestCount(), 10u);
}

TEST_F(PipelineTest, RateLimitPauseAfterSuccess) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> headers;
        std::vector<double> waits;
    };
    // The pause is the reset value held between 0 and 60: 90 becomes 60, and -3 becomes a wait of
    // 0 that still reaches the sleeper. This differs from retry-after, which has no such limits.
    // Only a remaining value of exactly 0 counts as exhausted, so 00 causes no pause, and without
    // a readable reset there is none either.
    const std::vector<Case> cases{
        {"exhausted, reset 90 is capped at 60", {{"ratelimit-remaining", "0"}, {"ratelimit-reset", "90"}}, {60}},
        {"exhausted, reset 12.5", {{"ratelimit-remaining", "0"}, {"ratelimit-reset", "12.5"}}, {12.5}},
        {"exhausted, negative reset waits 0", {{"ratelimit-remaining", "0"}, {"ratelimit-reset", "-3"}}, {0}},
        {"header names in capitals", {{"RateLimit-Remaining", "0"}, {"RATELIMIT-RESET", "5"}}, {5}},
        {"no reset header", {{"ratelimit-remaining", "0"}}, {}},
        {"unreadable reset", {{"ratelimit-remaining", "0"}, {"ratelimit-reset", "soon"}}, {}},
        {"remaining 00", {{"ratelimit-remaining", "00"}, {"ratelimit-reset", "5"}}, {}},
        {"remaining 1", {{"ratelimit-remaining", "1"}, {"ratelimit-reset", "5"}}, {}},
        {"no rate-limit headers", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = std::make_shared<ScriptedTransport>();
        RecordingSleeper sleeper;
        AdsAPIClient client(transport, tokens, 42, test::testBaseURL, sleeper.sleeper());
        transport->respondJSON(200, R"({"result": 1})", c.headers);

        Bytes body = client.request("POST", "/keywords/query", someBody, true, true);

        EXPECT_EQ(toString(body), R"({"result": 1})");
        EXPECT_EQ(sleeper.waits(), c.waits);
        EXPECT_EQ(transport->requestCount(), 1u) << "the pause never repeats the request";
    }
}

TEST_F(PipelineTest, RefusalsBecomeAPIErrorsWithoutRetry) {
    transport->respondJSON(400, R"({"error": {"code": "INVALID_REQUEST", "message": "bad bid"}})");

    AdsAPIError error = expectAdsAPIError([&] { query(); });

    EXPECT_EQ(error.description(), "Apple Ads API error 400 INVALID_REQUEST: bad bid");
    EXPECT_EQ(transport->requestCount(), 1u);
    EXPECT_TRUE(sleeper.waits().empty());
}

TEST_F(PipelineTest, RefusalsNeverShowTheBearerTokenTheyQuote) {
    // A gateway's page and Apple's error object, each echoing the opaque token sent.
    transport->respond(502, "<html>Upstream refused Authorization: Bearer token-1</html>");
    // Two refusals are needed because the first 401 only leads to a renewal. The resend carries
    // token-2, so the text to hide is the token of the latest send, not the one the call began
    // with.
    transport->respondJSON(401, R"({"error": {"code": "UNAUTHORIZED", "message": "token token-1 revoked"}})");
    transport->respondJSON(401, R"({"error": {"code": "UNAUTHORIZED", "message": "token token-2 revoked"}})");

    const AdsAPIError gateway = expectAdsAPIError([&] { query(); });
    // A 502 is not retried, so this call uses up one answer and leaves both 401s for the next. A
    // body that is not JSON becomes the message as it stands, apart from the token.
    EXPECT_EQ(gateway.message(), "<html>Upstream refused Authorization: Bearer [redacted]</html>");
    const AdsAPIError apple = expectAdsAPIError([&] { query(); });  // renewed once, then refused again
    EXPECT_EQ(apple.description(), "Apple Ads API error 401 UNAUTHORIZED: token [redacted] revoked");
}

TEST_F(PipelineTest, AccountScopedCallWithoutAccountSendsNothing) {
    AdsAPIClient noAccount = client.with(std::nullopt);

    AdsAPIError error = expectAdsAPIError([&] { noAccount.request("POST", "/keywords/query", someBody, true, true); });

    // The refusal comes from the client itself, before anything reaches the transport.
    EXPECT_EQ(error.kind(), AdsAPIError::Kind::missingAdAccount);
    EXPECT_EQ(transport->requestCount(), 0u);

    // A call that is not account-scoped goes through without one.
    transport->respondJSON(200, "{}");
    EXPECT_NO_THROW(noAccount.request("GET", "/acls", std::nullopt, false, true));
}

TEST_F(PipelineTest, TokenFailureIsPassedOnAtOnceAndBeforeTheMissingAccount) {
    tokens->failWith("The token endpoint said no.");
    AdsAPIClient noAccount = client.with(std::nullopt);

    // The client without an account is here to fix the order of the checks: the token is fetched
    // first, so its failure hides the missing account.
    for (const AdsAPIClient* each : {&client, &noAccount}) {
        try {
            each->request("POST", "/keywords/query", someBody, true, true);
            ADD_FAILURE() << "expected the token provider's error";
        } catch (const AdsAPIError&) {
            // This handler stands ahead of the one for Error, so that a missing-account error
            // fails the test and is not taken for the provider's.
            ADD_FAILURE() << "the token failure must come first";
        } catch (const Error& error) {
            EXPECT_EQ(error.description(), "The token endpoint said no.");
        }
    }
    EXPECT_EQ(transport->requestCount(), 0u);
    // One token call per client: a failing provider is not asked again.
    EXPECT_EQ(tokens->tokenCalls(), 2);
}

TEST_F(PipelineTest, PathThatFormsNoAddressFailsBeforeSending) {
    // A space, braces, and a percent sign without two hex digits after it.
    for (const char* path : {"/key words/query", "/keywords/{id}", "/bad%zzescape"}) {
        SCOPED_TRACE(path);
        AdsAPIError error = expectAdsAPIError([&] { client.request("GET", path, std::nullopt, false, true); });
        EXPECT_EQ(error.kind(), AdsAPIError::Kind::decoding);
        EXPECT_EQ(error.description(), std::string("Could not read API response: bad path ") + path);
    }
    EXPECT_EQ(transport->requestCount(), 0u);
    // The address is formed before the token is fetched, so a bad path costs no token call.
    EXPECT_EQ(tokens->tokenCalls(), 0);
}

TEST_F(PipelineTest, WithSharesEverythingButTheAccount) {
    AdsAPIClient other = client.with(7);
    EXPECT_EQ(other.adAccountId(), 7);
    EXPECT_EQ(client.adAccountId(), 42);
    // Both clients use the same transport and token provider, so a token renewed through one also
    // serves the other.
    EXPECT_EQ(other.transport(), client.transport());
    EXPECT_EQ(other.tokens(), client.tokens());
    EXPECT_EQ(other.baseURL(), client.baseURL());

    transport->respondJSON(200, "{}");
    other.request("POST", "/keywords/query", someBody, true, true);
    EXPECT_EQ(transport->requests().at(0).headers.at("X-AP-Context"), "adAccountId=7");
}

TEST_F(PipelineTest, StopRequestEndsAWaitWithCancelled) {
    std::stop_source source;
    // The stop is requested during the transfer, so it is already set when the 429 sends the
    // client into its wait. This makes the outcome independent of timing.
    transport->answer([&](const HTTPRequest&) {
        source.request_stop();
        return HTTPResponse(429, {}, {});
    });

    EXPECT_THROW(query(source.get_token()), CancelledError);
    EXPECT_EQ(transport->requestCount(), 1u);
}

TEST_F(PipelineTest, DecodeTurnsReaderFailuresIntoDecodingErrors) {
    // A reader may throw its own errors; decode is what turns them into an AdsAPIError of kind
    // decoding. An id given as a string is read as a number, so "12" gives 12.
    auto readId = [](const Json& json) { return decodeRequiredId(requireObject(json)); };
    EXPECT_EQ(AdsAPIClient::decode(toBytes(R"({"id": "12"})"), readId), 12);

    struct Case {
        const char* body;
        std::string descriptionStart;
    };
    // The first two bodies fail in the JSON parser, the last two in the reader. A missing field is
    // named in the description, while for an array in place of an object only the common prefix is
    // checked.
    const std::vector<Case> cases{
        {"<html>oops</html>", "Could not read API response: The data isn't valid JSON"},
        {"", "Could not read API response: The data isn't valid JSON"},
        {R"({"name": "x"})", "Could not read API response: id"},
        {"[1, 2]", "Could not read API response: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        AdsAPIError error = expectAdsAPIError([&] { AdsAPIClient::decode(toBytes(c.body), readId); });
        EXPECT_EQ(error.kind(), AdsAPIError::Kind::decoding);
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(error.description().rfind(c.descriptionStart, 0), 0u) << error.description();
    }
}

TEST_F(PipelineTest, ARetryAfterTooLongForTheClockStillWaitsUntilStopped) {
    // Apple's retry-after is not capped: 1e20 seconds is a wait that only a stop request ends,
    // never a licence to send again at once.
    transport->respond(429, "", {{"retry-after", "1e20"}});
    // This answer must stay unused. If the wait ended early, the client would send again, receive
    // it and succeed, and both checks at the end would fail.
    transport->respondJSON(200, R"({"result": []})");
    // Tells the test thread that the client has reached its wait, and with what length. A promise
    // can be set only once, so a second wait would throw instead of passing unnoticed.
    std::promise<double> entered;
    // The real sleeper is needed, since the length itself is the difficulty: a 64-bit count of
    // nanoseconds ends near 9.2e9 seconds, far below 1e20.
    Sleeper live = liveSleeper();
    AdsAPIClient waiting(transport, tokens, 42, test::testBaseURL, [&](double seconds, std::stop_token stop) {
        entered.set_value(seconds);
        live(seconds, stop);
    });
    std::stop_source source;
    // The async policy is required: a deferred call would not start until call.get(), and the test
    // would block for ever on the promise. The future is declared last because its destructor
    // waits for the thread, which uses the client, the promise and the stop source above.
    auto call = std::async(std::launch::async, [&] {
        return waiting.request("POST", "/campaigns/query", someBody, true, true, source.get_token());
    });

    // Blocks until the wait is entered, so the stop below cannot come before the 429 has been
    // handled.
    EXPECT_EQ(entered.get_future().get(), 1e20);
    source.request_stop();

    EXPECT_THROW(call.get(), CancelledError);
    EXPECT_EQ(transport->requestCount(), 1u);
}

}  // namespace
}  // namespace zentor
