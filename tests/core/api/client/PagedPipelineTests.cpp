// The paging loop asks for the next page before it decodes the rows of the current one, yet
// sends one request of a call at a time and returns all or nothing.

#include "ClientTestSupport.h"
#include "ZentorCore/api/Queries.h"
#include "ZentorCore/platform/Days.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stop_token>
#include <thread>

namespace zentor {
namespace {

using test::ClientTest;
using test::expectAdsAPIError;
using Json = nlohmann::json;

// `count` keywords with ids from `first`; the row at `brokenAt` (if any) has no id.
Json pipelineKeywordPage(int first, int count, std::int64_t totalCount, int brokenAt = -1) {
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) {
        if (i == brokenAt) {
            rows.push_back({{"text", "no id"}});
        } else {
            rows.push_back({{"id", first + i}, {"text", "kw"}, {"matchType", "EXACT"}});
        }
    }
    return {{"result", rows}, {"pagination", {{"totalCount", totalCount}}}};
}

class PagedPipelineTest : public ClientTest {};

TEST_F(PagedPipelineTest, TheNextPageIsAskedForBeforeTheRowsOfThisOneAreDecoded) {
    // The first page's last row cannot be read. Its paging block already says a second page
    // follows, so that page is requested while the rows are decoded; the row's failure still
    // fails the call, and nothing is returned.
    transport->respondDocument(200, pipelineKeywordPage(1, 1000, 2000, 999));
    transport->respondDocument(200, pipelineKeywordPage(1001, 1000, 2000));

    AdsAPIError error = expectAdsAPIError([&] { client.keywords(42); });

    EXPECT_EQ(error.kind(), AdsAPIError::Kind::decoding);
    EXPECT_EQ(error.description(), "Could not read API response: id");
    EXPECT_EQ(transport->requestCount(), 2u);
}

TEST_F(PagedPipelineTest, AnEarlierPagesFailureWinsOverTheNextRequests) {
    transport->respondDocument(200, pipelineKeywordPage(1, 1000, 2000, 0));
    transport->respondJSON(500, R"({"error": {"message": "boom"}})");

    AdsAPIError error = expectAdsAPIError([&] { client.keywords(42); });

    EXPECT_EQ(error.kind(), AdsAPIError::Kind::decoding);
}

TEST_F(PagedPipelineTest, OneRequestOfACallIsInFlightAtATime) {
    constexpr int pages = 6;
    std::atomic<int> inFlight{0};
    std::atomic<int> mostInFlight{0};
    transport->setFallback([&](const HTTPRequest& request) {
        int now = ++inFlight;
        int seen = mostInFlight.load();
        while (now > seen && !mostInFlight.compare_exchange_weak(seen, now)) {}
        // Long enough for a second request to overlap if the loop ever sent one.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        auto offset = test::ScriptedTransport::bodyJSON(request)["pagination"]["offset"].get<int>();
        Json page = pipelineKeywordPage(offset + 1, 1000, pages * 1000);
        --inFlight;
        return test::ScriptedTransport::jsonResponse(200, page.dump());
    });

    std::vector<Keyword> keywords = client.keywords(42);

    EXPECT_EQ(mostInFlight.load(), 1);
    ASSERT_EQ(keywords.size(), static_cast<std::size_t>(pages * 1000));
    for (std::size_t i = 0; i < keywords.size(); ++i) ASSERT_EQ(keywords[i].id, static_cast<std::int64_t>(i + 1));
    std::vector<std::int64_t> offsets;
    for (const auto& body : sentBodies()) offsets.push_back(body["pagination"]["offset"].get<std::int64_t>());
    EXPECT_EQ(offsets, (std::vector<std::int64_t>{0, 1000, 2000, 3000, 4000, 5000}));
}

TEST_F(PagedPipelineTest, AStopWhileAPageIsDecodedReturnsNothing) {
    struct Case {
        const char* name;
        bool secondRequestFails;  // the stop reaches the second transfer, or comes with its answer
    };
    for (const Case& c : {Case{"stop during the next transfer", true}, Case{"stop with the last page", false}}) {
        SCOPED_TRACE(c.name);
        std::stop_source stop;
        transport->respondDocument(200, pipelineKeywordPage(1, 1000, 2000));
        transport->answer([&](const HTTPRequest&) -> HTTPResponse {
            stop.request_stop();
            if (c.secondRequestFails) throw CancelledError();
            return test::ScriptedTransport::jsonResponse(200, pipelineKeywordPage(1001, 1000, 2000).dump());
        });

        std::optional<std::vector<Keyword>> keywords;
        EXPECT_THROW(keywords = client.keywords(42, stop.get_token()), CancelledError);
        EXPECT_FALSE(keywords);
    }
}

TEST_F(PagedPipelineTest, ImpressionShareChunksArePagedOneAfterTheOther) {
    // Two chunks of a weekly range, the first with two pages: every row arrives, in order.
    auto rows = [](int first, int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i)
            list.push_back({{"searchTerm", "t" + std::to_string(first + i)}, {"rank", "2"}});
        return list;
    };
    transport->respondDocument(200, {{"result", {{"rows", rows(0, 10000)}}}});
    transport->respondDocument(200, {{"result", {{"rows", rows(10000, 5)}}}});
    transport->respondDocument(200, {{"result", {{"rows", rows(10005, 3)}}}, {"pagination", nullptr}});

    const TimePoint start = *Days::parse("2025-01-05");  // six weeks: chunks of four and two
    const TimePoint end = *Days::parse("2025-02-15");
    std::vector<ImpressionShareRow> shares = client.impressionShare(
        "1", {}, start, end, ImpressionShareGranularity::weekly, ImpressionShareReportType::firstSlot);

    ASSERT_EQ(transport->requestCount(), 3u);
    ASSERT_EQ(shares.size(), 10008u);
    for (std::size_t i = 0; i < shares.size(); ++i) {
        ASSERT_EQ(shares[i].searchTerm, "t" + std::to_string(i));
        ASSERT_EQ(shares[i].rank, 2);
    }
}

}  // namespace
}  // namespace zentor
