#include "ClientTestSupport.h"
#include "ZentorCore/api/Reports.h"
#include "ZentorCore/platform/Days.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using test::ClientTest;
using Json = nlohmann::json;

TimePoint day(const char* text) { return *Days::parse(text); }

Json impressionRows(int count, const char* term) {
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) rows.push_back({{"searchTerm", term}, {"rank", i + 1}});
    return {{"result", {{"rows", rows}}}};
}

class ReportsTest : public ClientTest {};

TEST_F(ReportsTest, CampaignReportBodies) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        std::function<void(const AdsAPIClient&)> call;
        const char* path;
        Json expected;
    };
    const Json campaignFilter = Json::array({{{"field", "campaignId"}, {"operator", "EQUALS"}, {"value", "42"}}});
    const Json firstPage = {{"offset", 0}, {"pageSize", 1000}};
    const std::vector<Case> cases{
        {"search terms, no granularity",
         // Instants inside the days: only their UTC days count.
         [](const AdsAPIClient& c) { c.searchTermReport(42, day("2025-06-01") + 13h, day("2025-06-07") + 23h); },
         "/reports/apps/searchterms/query",
         {{"filters", campaignFilter},
          {"timeRange", {{"start", "2025-06-01"}, {"end", "2025-06-07"}, {"timeZone", "ORTZ"}}},
          {"groupBy", {"countryOrRegion"}},
          {"pagination", firstPage}}},
        {"keywords, monthly",
         [](const AdsAPIClient& c) {
             c.keywordReport(42, day("2025-01-01"), day("2025-03-31"), ReportGranularity::monthly);
         },
         "/reports/apps/keywords/query",
         {{"filters", campaignFilter},
          {"timeRange",
           {{"start", "2025-01-01"}, {"end", "2025-03-31"}, {"timeZone", "ORTZ"}, {"granularity", "MONTHLY"}}},
          {"pagination", firstPage}}},
        {"ad groups of campaign 42",
         [](const AdsAPIClient& c) { c.adGroupReport(42, day("2026-03-01"), day("2026-03-07")); },
         "/reports/apps/adgroups/query",
         {{"filters", campaignFilter},
          {"timeRange", {{"start", "2026-03-01"}, {"end", "2026-03-07"}, {"timeZone", "ORTZ"}}},
          {"pagination", firstPage}}},
        {"campaigns 42 and 7: their ids as strings in one IN filter",
         [](const AdsAPIClient& c) {
             c.campaignReport({42, 7}, day("2026-03-01"), day("2026-03-07") + 12h);
         },
         "/reports/apps/campaigns/query",
         {{"filters", Json::array({{{"field", "campaignId"}, {"operator", "IN"}, {"value", {"42", "7"}}}})},
          {"timeRange", {{"start", "2026-03-01"}, {"end", "2026-03-07"}, {"timeZone", "ORTZ"}}},
          {"pagination", firstPage}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = std::make_shared<test::ScriptedTransport>();
        AdsAPIClient client(transport, tokens, 42, test::testBaseURL, sleeper.sleeper());
        transport->respondJSON(200, R"({"result": {"rows": []}})");

        c.call(client);

        auto requests = transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].url, std::string(test::testBaseURL) + c.path);
        EXPECT_EQ(test::ScriptedTransport::bodyJSON(requests[0]), c.expected);
    }
}

TEST_F(ReportsTest, ReportRowsAreGatheredAcrossPagesAndMissingRowsEndThePaging) {
    auto page = [](int first, int count) {
        Json rows = Json::array();
        for (int i = 0; i < count; ++i) rows.push_back({{"metadata", {{"id", first + i}}}});
        return Json{{"result", {{"rows", rows}}}};
    };
    transport->respondDocument(200, page(1, 1000))
        .respondDocument(200, page(1001, 1000))
        .respondDocument(200, page(2001, 500));

    auto rows = client.campaignReport({1}, day("2026-03-01"), day("2026-03-07"));

    ASSERT_EQ(rows.size(), 2500u);
    for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i].metadata->id, static_cast<std::int64_t>(i + 1));
    std::vector<std::int64_t> offsets;
    for (const auto& body : sentBodies()) offsets.push_back(body["pagination"]["offset"]);
    EXPECT_EQ(offsets, (std::vector<std::int64_t>{0, 1000, 2000}));

    // A result without "rows" is an empty page: nothing added, no further request.
    transport->respondDocument(200, page(1, 1000)).respondJSON(200, R"({"result": {}})");
    EXPECT_EQ(client.keywordReport(42, day("2026-03-01"), day("2026-03-07")).size(), 1000u);
    EXPECT_EQ(transport->requestCount(), 5u);
}

TEST_F(ReportsTest, CampaignReportNamesItsCampaignsFiftyAtATime) {
    // No campaigns: nothing to report on, and nothing is sent.
    EXPECT_TRUE(client.campaignReport({}, day("2026-03-01"), day("2026-03-07")).empty());
    EXPECT_EQ(transport->requestCount(), 0u);

    std::vector<std::int64_t> ids;
    for (std::int64_t id = 1; id <= 120; ++id) ids.push_back(id);
    for (int batch = 0; batch < 3; ++batch) {
        const Json row = {{"metadata", {{"id", batch + 1}}}};
        transport->respondDocument(200, Json{{"result", {{"rows", Json::array({row})}}}});
    }

    auto rows = client.campaignReport(ids, day("2026-03-01"), day("2026-03-07"));

    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].metadata->id, 3);
    std::vector<std::vector<std::string>> sent;
    for (const auto& body : sentBodies()) sent.push_back(body["filters"][0]["value"].get<std::vector<std::string>>());
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].size(), 50u);
    EXPECT_EQ(sent[0].front(), "1");
    EXPECT_EQ(sent[1].front(), "51");
    EXPECT_EQ(sent[2].size(), 20u);
    EXPECT_EQ(sent[2].back(), "120");
}

TEST_F(ReportsTest, ImpressionShareBody) {
    struct Case {
        const char* name;
        std::vector<std::string> countries;
        ImpressionShareGranularity granularity;
        ImpressionShareReportType type;
        Json countryFilter;  // null when there must be none
        const char* granularityText;
        const char* typeText;
        const char* start;  // weekly chunks start on the Sunday
    };
    const std::vector<Case> cases{
        {"no countries, daily, first slot",
         {},
         ImpressionShareGranularity::daily,
         ImpressionShareReportType::firstSlot,
         nullptr,
         "DAILY",
         "FIRST_SLOT",
         "2025-06-04"},
        {"one country",
         {"US"},
         ImpressionShareGranularity::daily,
         ImpressionShareReportType::allSlots,
         {{"field", "countryOrRegion"}, {"operator", "EQUALS"}, {"value", "US"}},
         "DAILY",
         "ALL_SLOTS",
         "2025-06-04"},
        {"three countries in order, weekly",
         {"GB", "US", "DE"},
         ImpressionShareGranularity::weekly,
         ImpressionShareReportType::firstSlot,
         {{"field", "countryOrRegion"}, {"operator", "IN"}, {"value", {"GB", "US", "DE"}}},
         "WEEKLY_SUN_SAT",
         "FIRST_SLOT",
         "2025-06-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = std::make_shared<test::ScriptedTransport>();
        AdsAPIClient client(transport, tokens, 42, test::testBaseURL, sleeper.sleeper());
        transport->respondDocument(200, impressionRows(2, "maps"));

        auto rows =
            client.impressionShare("123456", c.countries, day("2025-06-04"), day("2025-06-10"), c.granularity, c.type);

        EXPECT_EQ(rows.size(), 2u);
        auto requests = transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].url, std::string(test::testBaseURL) + "/insights/apps/impression-share/query");
        Json filters = Json::array({{{"field", "promotedObjectId"}, {"operator", "IN"}, {"value", {"123456"}}}});
        if (!c.countryFilter.is_null()) filters.push_back(c.countryFilter);
        Json expected = {
            {"filters", filters},
            {"options", {{"impressionShareReportType", c.typeText}}},
            {"timeRange",
             {{"start", c.start}, {"end", "2025-06-10"}, {"timeZone", "UTC"}, {"granularity", c.granularityText}}},
            {"pagination", {{"offset", 0}, {"pageSize", 10000}}},
        };
        EXPECT_EQ(test::ScriptedTransport::bodyJSON(requests[0]), expected);
    }
}

TEST_F(ReportsTest, ImpressionShareChunksArePagedOneAfterTheOther) {
    // 2025-01-01 ... 2025-02-15 daily is two chunks: 30 days, then the rest.
    transport->respondDocument(200, impressionRows(10000, "first"));
    transport->respondDocument(200, impressionRows(3, "first"));
    transport->respondDocument(200, impressionRows(2, "second"));

    auto rows = client.impressionShare("123456", {}, day("2025-01-01"), day("2025-02-15"),
                                       ImpressionShareGranularity::daily, ImpressionShareReportType::firstSlot);

    ASSERT_EQ(rows.size(), 10005u);
    EXPECT_EQ(rows[10002].searchTerm, "first");
    EXPECT_EQ(rows[10003].searchTerm, "second");
    std::vector<std::string> windows;
    for (const auto& body : sentBodies()) {
        windows.push_back(body["timeRange"]["start"].get<std::string>() + ".." +
                          body["timeRange"]["end"].get<std::string>() + "@" + body["pagination"]["offset"].dump());
    }
    EXPECT_EQ(windows, (std::vector<std::string>{"2025-01-01..2025-01-30@0", "2025-01-01..2025-01-30@10000",
                                                 "2025-01-31..2025-02-15@0"}));
}

TEST_F(ReportsTest, ImpressionShareFailuresReturnNothing) {
    EXPECT_THROW(client.impressionShare("1", {}, day("2025-06-05"), day("2025-06-04"),
                                        ImpressionShareGranularity::daily, ImpressionShareReportType::firstSlot),
                 DateRangeError);
    EXPECT_EQ(transport->requestCount(), 0u);

    // The second chunk fails: the first chunk's rows are not returned.
    transport->respondDocument(200, impressionRows(3, "first"));
    transport->respondJSON(500, "");
    EXPECT_THROW(client.impressionShare("1", {}, day("2025-01-01"), day("2025-02-15"),
                                        ImpressionShareGranularity::daily, ImpressionShareReportType::firstSlot),
                 AdsAPIError);
    EXPECT_EQ(transport->requestCount(), 2u);
}

}  // namespace
}  // namespace zentor
