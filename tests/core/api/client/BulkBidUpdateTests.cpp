#include "ClientTestSupport.h"
#include "ZentorCore/api/BulkBidUpdate.h"

#include <gtest/gtest.h>

namespace zentor {

void PrintTo(const BulkUpdateResult& result, std::ostream* out) {
    *out << "{" << result.keywordId << (result.success ? " applied" : " not applied")
         << (result.unknown ? " unknown" : "") << " \"" << result.errorMessage.value_or("-") << "\"}";
}

namespace {

using test::ClientTest;
using test::expectAdsAPIError;
using test::ScriptedTransport;
using Json = nlohmann::json;

// Updates for keywords 1, 2, ... n, each to a bid of "1.50 USD".
std::vector<KeywordBidUpdate> updates(int count) {
    std::vector<KeywordBidUpdate> out;
    for (int i = 1; i <= count; ++i) out.push_back({i, Money("1.50", "USD")});
    return out;
}

// Apple applying every item of the request.
HTTPResponse acceptAll(const HTTPRequest& request) {
    Json body = ScriptedTransport::bodyJSON(request);
    Json items = Json::array();
    for (const auto& item : body["items"]) {
        items.push_back(
            {{"correlationId", item["correlationId"]}, {"success", true}, {"data", {{"id", item["data"]["id"]}}}});
    }
    return ScriptedTransport::jsonResponse(200, Json{{"result", items}}.dump());
}

const char* tooManyItems = R"({"error": {"code": "INVALID_REQUEST", "message": "Too many keywords in request"}})";

BulkUpdateResult applied(std::int64_t id) { return {id, true, std::nullopt, false}; }
BulkUpdateResult unknown(std::int64_t id, const std::string& text) { return {id, false, text, true}; }
BulkUpdateResult notSent(std::int64_t id) { return {id, false, std::string(bidNotSentText), false}; }

// The number of items of each request sent.
std::vector<std::size_t> chunkSizesSent(const ScriptedTransport& transport) {
    std::vector<std::size_t> sizes;
    for (const auto& request : transport.requests())
        sizes.push_back(ScriptedTransport::bodyJSON(request)["items"].size());
    return sizes;
}

class BulkBidUpdateTest : public ClientTest {
protected:
    std::vector<std::size_t> chunkSizes() const { return chunkSizesSent(*transport); }
};

TEST_F(BulkBidUpdateTest, RequestBodyCarriesTheBidsAsGiven) {
    transport->setFallback(acceptAll);

    client.bulkUpdateKeywordBids({{501, Money("0.1", "EUR")}, {502, Money("2", "")}}, 100);

    auto requests = transport->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "https://ads.example.test/v1/keywords/bulk-update");
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.at("X-AP-Context"), "adAccountId=42");
    Json expected = {
        {"allowPartialSuccess", true},
        {"items",
         {{{"correlationId", 0}, {"data", {{"id", 501}, {"bid", {{"amount", "0.1"}, {"currency", "EUR"}}}}}},
          {{"correlationId", 1}, {"data", {{"id", 502}, {"bid", {{"amount", "2"}, {"currency", ""}}}}}}}},
    };
    EXPECT_EQ(ScriptedTransport::bodyJSON(requests[0]), expected);
}

TEST_F(BulkBidUpdateTest, UpdatesAreSentInChunksWithCorrelationIdsFromZero) {
    struct Case {
        int count;
        int chunkSize;
        std::vector<std::size_t> chunks;
    };
    const std::vector<Case> cases{
        {250, 100, {100, 100, 50}}, {3, 0, {1, 1, 1}}, {2, -5, {1, 1}}, {2, 1, {1, 1}}, {0, 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " updates, chunk size " << c.chunkSize);
        auto transport = std::make_shared<ScriptedTransport>();
        AdsAPIClient client(transport, tokens, 42, test::testBaseURL, sleeper.sleeper());
        transport->setFallback(acceptAll);

        auto results = client.bulkUpdateKeywordBids(updates(c.count), c.chunkSize);

        std::vector<std::size_t> sizes;
        for (const auto& request : transport->requests()) {
            Json items = ScriptedTransport::bodyJSON(request)["items"];
            sizes.push_back(items.size());
            for (std::size_t i = 0; i < items.size(); ++i) ASSERT_EQ(items[i]["correlationId"], i);
        }
        EXPECT_EQ(sizes, c.chunks);
        ASSERT_EQ(results.size(), static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i) ASSERT_EQ(results[i], applied(i + 1));
    }
}

TEST_F(BulkBidUpdateTest, TooManyItemsHalvesTheChunkForTheRestOfTheCall) {
    transport->respondJSON(400, tooManyItems);
    transport->setFallback(acceptAll);

    auto results = client.bulkUpdateKeywordBids(updates(180), 100);

    EXPECT_EQ(chunkSizes(), (std::vector<std::size_t>{100, 50, 50, 50, 30}));
    ASSERT_EQ(results.size(), 180u);
    EXPECT_EQ(results[179], applied(180));
}

TEST_F(BulkBidUpdateTest, SmallRefusedChunksDropToOneAndAOneItemRefusalThrows) {
    // A refused chunk of 3 goes on one by one; the "too many" may also come as a 200 error.
    transport->respondJSON(200, R"({"error": {"message": "maximum number of items exceeded"}})");
    transport->setFallback(acceptAll);
    EXPECT_EQ(client.bulkUpdateKeywordBids(updates(3), 3).size(), 3u);
    EXPECT_EQ(chunkSizes(), (std::vector<std::size_t>{3, 1, 1, 1}));

    auto single = std::make_shared<ScriptedTransport>();
    AdsAPIClient client1(single, tokens, 42, test::testBaseURL, sleeper.sleeper());
    single->respondJSON(400, tooManyItems);
    AdsAPIError error = expectAdsAPIError([&] { client1.bulkUpdateKeywordBids(updates(1), 100); });
    EXPECT_TRUE(error.isTooManyItems());
    EXPECT_EQ(single->requestCount(), 1u);
}

TEST_F(BulkBidUpdateTest, EachUpdateReadsItsItem) {
    const std::string noVerdict = bidOutcomeUnknownText;
    struct Case {
        const char* name;
        Json item;  // the answer's one item, for keyword 1 at correlation id 0
        BulkUpdateResult expected;
    };
    const std::vector<Case> cases{
        {"success", {{"correlationId", 0}, {"success", true}}, applied(1)},
        {"success as text", {{"correlationId", 0}, {"success", "TRUE"}}, applied(1)},
        {"failure without messages", {{"correlationId", 0}, {"success", false}}, {1, false, "update failed", false}},
        {"failure with messages",
         {{"correlationId", 0},
          {"success", false},
          {"error", {{"message", "a"}, {"details", {{{"message", "b"}}}}}},
          {"errors", {{{"message", "c"}}}}},
         {1, false, "a; b; c", false}},
        {"no verdict but an error",
         {{"correlationId", 0}, {"error", {{"message", "bid too low"}}}},
         {1, false, "bid too low", false}},
        {"no verdict but errors without messages",
         {{"correlationId", 0}, {"errors", {{{"code", "X"}}}}},
         {1, false, "update failed", false}},
        {"no verdict, result echoed", {{"correlationId", 0}, {"data", {{"id", 1}}}}, applied(1)},
        {"no verdict, nothing else", {{"correlationId", 0}}, unknown(1, noVerdict)},
        {"matched by keyword id", {{"success", true}, {"result", {{"id", 1}}}}, applied(1)},
        {"item of another keyword",
         {{"correlationId", 5}, {"success", true}, {"result", {{"id", 2}}}},
         unknown(1, noVerdict)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport->respondDocument(200, {{"result", {c.item}}});
        EXPECT_EQ(client.bulkUpdateKeywordBids(updates(1), 100), (std::vector<BulkUpdateResult>{c.expected}));
    }
}

TEST_F(BulkBidUpdateTest, MatchingByCorrelationThenKeywordWithLaterItemsWinning) {
    transport->respondJSON(200, R"({"result": [
        {"success": false, "result": {"id": 3}},
        {"success": true, "result": {"id": 3}},
        {"success": true, "data": {"id": 1}},
        {"correlationId": 1, "success": false, "error": {"message": "no"}}
    ]})");

    auto results = client.bulkUpdateKeywordBids(updates(3), 100);

    EXPECT_EQ(results, (std::vector<BulkUpdateResult>{applied(1), {2, false, "no", false}, applied(3)}));
}

TEST_F(BulkBidUpdateTest, UnreadableAnswersLeaveEveryOutcomeUnknown) {
    const std::string noVerdict = bidOutcomeUnknownText;
    for (const char* body : {"<html>gateway</html>", "{}", R"({"result": {"id": 1}})", "\"ok\""}) {
        SCOPED_TRACE(body);
        transport->respondJSON(200, body);
        EXPECT_EQ(client.bulkUpdateKeywordBids(updates(2), 100),
                  (std::vector<BulkUpdateResult>{unknown(1, noVerdict), unknown(2, noVerdict)}));
    }
}

TEST_F(BulkBidUpdateTest, FirstChunkFailureThrows) {
    struct Case {
        const char* name;
        std::function<void(ScriptedTransport&)> script;
    };
    const std::vector<Case> cases{
        {"server error", [](ScriptedTransport& t) { t.respondJSON(500, R"({"error": {"message": "down"}})"); }},
        {"error instead of results",
         [](ScriptedTransport& t) { t.respondJSON(200, R"({"error": {"message": "nope"}})"); }},
        {"network",
         [](ScriptedTransport& t) { t.repeat(5, TransportError(TransportError::Kind::timedOut, "timed out")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = std::make_shared<ScriptedTransport>();
        AdsAPIClient client(transport, tokens, 42, test::testBaseURL, sleeper.sleeper());
        c.script(*transport);
        EXPECT_ANY_THROW(client.bulkUpdateKeywordBids(updates(250), 100));
        EXPECT_EQ(transport->remainingSteps(), 0u);
    }
    auto transport = std::make_shared<ScriptedTransport>();
    AdsAPIClient client(transport, tokens, 42, test::testBaseURL, sleeper.sleeper());
    transport->respondJSON(200, R"({"error": {"code": "E", "message": "nope"}})");
    AdsAPIError error = expectAdsAPIError([&] { client.bulkUpdateKeywordBids(updates(2), 100); });
    EXPECT_EQ(error.statusCode(), 200);
    EXPECT_EQ(error.code(), "E");
}

// Once a chunk has been accepted, Apple has changed those bids: a later failure must not
// throw them away.
TEST_F(BulkBidUpdateTest, LaterChunkFailureKeepsWhatWasApplied) {
    struct Case {
        const char* name;
        std::function<void(ScriptedTransport&)> failSecondChunk;
        std::string failureText;
    };
    const std::vector<Case> cases{
        {"server error", [](ScriptedTransport& t) { t.respondJSON(500, R"({"error": {"message": "down"}})"); },
         "Apple Ads API error 500: down"},
        {"network failure after the retries",
         [](ScriptedTransport& t) { t.repeat(5, TransportError(TransportError::Kind::connectionLost, "lost")); },
         "lost"},
        {"error instead of results",
         [](ScriptedTransport& t) { t.respondJSON(200, R"({"error": {"message": "nope"}})"); },
         "Apple Ads API error 200: nope"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = std::make_shared<ScriptedTransport>();
        AdsAPIClient client(transport, tokens, 42, test::testBaseURL, sleeper.sleeper());
        transport->answer(acceptAll);
        c.failSecondChunk(*transport);

        auto results = client.bulkUpdateKeywordBids(updates(5), 2);

        EXPECT_EQ(results, (std::vector<BulkUpdateResult>{applied(1), applied(2), unknown(3, c.failureText),
                                                          unknown(4, c.failureText), notSent(5)}));
        EXPECT_EQ(transport->remainingSteps(), 0u);
        auto sizes = chunkSizesSent(*transport);
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(sizes.back(), 2u) << "nothing is sent after the failing chunk";
    }
}

TEST_F(BulkBidUpdateTest, LaterRefusalOfASingleItemKeepsWhatWasApplied) {
    // 4 go as 4; refused as too many, 2 then go through and the next 2 are refused as too
    // many again, then one by one until a single one is refused.
    transport->respondJSON(400, tooManyItems)
        .answer(acceptAll)
        .respondJSON(400, tooManyItems)
        .respondJSON(400, tooManyItems);

    auto results = client.bulkUpdateKeywordBids(updates(4), 4);

    EXPECT_EQ(chunkSizes(), (std::vector<std::size_t>{4, 2, 2, 1}));
    const std::string text = "Apple Ads API error 400 INVALID_REQUEST: Too many keywords in request";
    EXPECT_EQ(results, (std::vector<BulkUpdateResult>{applied(1), applied(2), unknown(3, text), notSent(4)}));
}

TEST_F(BulkBidUpdateTest, StopAfterAnAcceptedChunkStillReportsIt) {
    std::stop_source source;
    transport->answer([&](const HTTPRequest& request) {
        source.request_stop();
        return acceptAll(request);
    });

    auto results = client.bulkUpdateKeywordBids(updates(3), 1, source.get_token());

    EXPECT_EQ(results,
              (std::vector<BulkUpdateResult>{applied(1), unknown(2, CancelledError().description()), notSent(3)}));

    // Stopped before anything was accepted: the call ends with the cancellation.
    source = std::stop_source();
    source.request_stop();
    EXPECT_THROW(client.bulkUpdateKeywordBids(updates(3), 1, source.get_token()), CancelledError);
}

}  // namespace
}  // namespace zentor
