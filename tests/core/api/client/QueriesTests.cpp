#include "ClientTestSupport.h"
#include "ZentorCore/api/Queries.h"

#include <gtest/gtest.h>

#include <regex>

namespace zentor {
namespace {

using test::ClientTest;
using test::expectAdsAPIError;
using Json = nlohmann::json;

// A page of `count` keywords with ids first, first + 1, ...
Json keywordPage(int first, int count, const Json& pagination = nullptr) {
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) rows.push_back({{"id", first + i}, {"text", "kw"}, {"matchType", "EXACT"}});
    Json page = {{"result", rows}};
    if (!pagination.is_null()) page["pagination"] = pagination;
    return page;
}

class QueriesTest : public ClientTest {
protected:
    std::vector<std::int64_t> sentOffsets() const {
        std::vector<std::int64_t> offsets;
        for (const auto& body : sentBodies()) offsets.push_back(body["pagination"]["offset"].get<std::int64_t>());
        return offsets;
    }
};

TEST_F(QueriesTest, EntityQueriesSendTheirSelectors) {
    auto pagination = [](int offset) {
        return Json{{"offset", offset}, {"pageSize", 1000}, {"fetchTotalCount", true}};
    };
    struct Case {
        const char* name;
        std::function<void(const AdsAPIClient&)> call;
        const char* url;
        Json filters;
    };
    const std::vector<Case> cases{
        {"keywords of campaign 42", [](const AdsAPIClient& c) { c.keywords(42); },
         "https://ads.example.test/v1/keywords/query",
         Json::array({{{"field", "campaignId"}, {"operator", "EQUALS"}, {"value", 42}}})},
        {"ad groups of campaign 42", [](const AdsAPIClient& c) { c.adGroups(42); },
         "https://ads.example.test/v1/adgroups/query",
         Json::array({{{"field", "campaignId"}, {"operator", "EQUALS"}, {"value", 42}}})},
        {"campaigns of every app", [](const AdsAPIClient& c) { c.campaigns(std::nullopt); },
         "https://ads.example.test/v1/campaigns/query",
         Json::array({{{"field", "promotedObjectType"}, {"operator", "EQUALS"}, {"value", "APPSTORE_APP"}}})},
        {"campaigns of one app: the id as a string", [](const AdsAPIClient& c) { c.campaigns("123456789"); },
         "https://ads.example.test/v1/campaigns/query",
         Json::array({{{"field", "promotedObjectType"}, {"operator", "EQUALS"}, {"value", "APPSTORE_APP"}},
                      {{"field", "promotedObjectId"}, {"operator", "EQUALS"}, {"value", "123456789"}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = std::make_shared<test::ScriptedTransport>();
        AdsAPIClient client(transport, tokens, 42, test::testBaseURL, sleeper.sleeper());
        transport->respondJSON(200, R"({"result": []})");

        c.call(client);

        auto requests = transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].url, c.url);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].headers.at("X-AP-Context"), "adAccountId=42");
        EXPECT_EQ(test::ScriptedTransport::bodyJSON(requests[0]),
                  (Json{{"filters", c.filters}, {"pagination", pagination(0)}}));
    }
}

TEST(PagingRule, NextOffset) {
    struct Case {
        const char* name;
        std::int64_t offset;
        std::size_t rows;
        std::optional<Pagination> pagination;
        std::optional<std::int64_t> next;
    };
    const std::vector<Case> cases{
        {"empty page ends", 0, 0, Pagination{0, 1000, 5000}, std::nullopt},
        {"total 1500 after the first page", 0, 1000, Pagination{0, 1000, 1500}, 1000},
        {"total 1500 reached", 1000, 500, Pagination{1000, 1000, 1500}, std::nullopt},
        {"total 1000 on a full first page", 0, 1000, Pagination{0, 1000, 1000}, std::nullopt},
        {"total decides even for a short page", 0, 10, Pagination{std::nullopt, std::nullopt, 50}, 10},
        {"no block, full page", 0, 1000, std::nullopt, 1000},
        {"no block, short page", 1000, 999, std::nullopt, std::nullopt},
        {"Apple's smaller page size, full", 0, 200, Pagination{0, 200, std::nullopt}, 200},
        {"Apple's smaller page size, short", 200, 150, Pagination{200, 200, std::nullopt}, std::nullopt},
        {"a larger page size is ignored, full", 0, 1000, Pagination{0, 5000, std::nullopt}, 1000},
        {"a larger page size is ignored, short", 0, 1200, Pagination{0, 5000, std::nullopt}, 1200},
        {"block without counts, short", 0, 999, Pagination{}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextPageOffset(c.offset, c.rows, 1000, c.pagination), c.next);
    }
}

TEST_F(QueriesTest, PagesAreRequestedAtTheRightOffsetsAndJoinedInOrder) {
    transport->respondDocument(200, keywordPage(1, 1000, {{"totalCount", 1500}}));
    transport->respondDocument(200, keywordPage(1001, 500, {{"totalCount", 1500}}));

    auto keywords = client.keywords(42);

    EXPECT_EQ(sentOffsets(), (std::vector<std::int64_t>{0, 1000}));
    ASSERT_EQ(keywords.size(), 1500u);
    for (std::size_t i = 0; i < keywords.size(); ++i) ASSERT_EQ(keywords[i].id, static_cast<std::int64_t>(i + 1));

    // Without a paging block a full page asks for more, and an empty page ends the list.
    transport->respondDocument(200, keywordPage(1, 1000));
    transport->respondDocument(200, keywordPage(1, 0));
    EXPECT_EQ(client.adGroups(7).size(), 1000u);
    EXPECT_EQ(sentOffsets(), (std::vector<std::int64_t>{0, 1000, 0, 1000}));
}

TEST_F(QueriesTest, AnyFailingPageFailsTheWholeQuery) {
    struct Case {
        const char* name;
        std::string secondPage;
        int status;
        AdsAPIError::Kind kind;
    };
    const std::vector<Case> cases{
        {"second page does not decode", R"({"result": [{"name": "no id"}]})", 200, AdsAPIError::Kind::decoding},
        {"second page without result", R"({"pagination": {}})", 200, AdsAPIError::Kind::decoding},
        {"second page is not JSON", "<html>", 200, AdsAPIError::Kind::decoding},
        {"second page refused", R"({"error": {"message": "boom"}})", 500, AdsAPIError::Kind::api},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport->respondDocument(200, keywordPage(1, 1000));
        transport->respondJSON(c.status, c.secondPage);

        AdsAPIError error = expectAdsAPIError([&] { client.keywords(42); });

        EXPECT_EQ(error.kind(), c.kind);
    }
    EXPECT_EQ(transport->requestCount(), 2 * cases.size());
}

TEST_F(QueriesTest, WithoutAnAccountNothingIsSent) {
    AdsAPIError error = expectAdsAPIError([&] { client.with(std::nullopt).campaigns(std::nullopt); });
    EXPECT_EQ(error.kind(), AdsAPIError::Kind::missingAdAccount);
    EXPECT_EQ(transport->requestCount(), 0u);
}

// The timing switch is read once per process, so this runs in a second registration of the
// suite with ZENTOR_TIMING=1 (extra.cmake).
TEST_F(QueriesTest, EachPageWritesOneTimingLine) {
    if (!DrillTiming::enabled()) GTEST_SKIP() << "runs with ZENTOR_TIMING=1";
    transport->respondDocument(200, keywordPage(1, 1000));
    transport->respondDocument(200, keywordPage(1001, 3));

    ::testing::internal::CaptureStderr();
    client.keywords(42);
    std::string log = ::testing::internal::GetCapturedStderr();

    std::regex line(
        R"(\[timing \+ *[0-9]+\.[0-9]{2}s\] page /keywords/query offset=(\d+) rows=(\d+) took [0-9]+\.[0-9]{2}s\n)");
    std::vector<std::string> seen;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        seen.push_back((*it)[1].str() + "/" + (*it)[2].str());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0/1000", "1000/3"})) << log;
}

}  // namespace
}  // namespace zentor
