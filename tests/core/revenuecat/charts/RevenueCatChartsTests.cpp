#include "ZentorCore/revenuecat/RevenueCatClient.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "ZentorCore/revenuecat/RevenueCatRateLimiter.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zentor {
namespace {

using test::ScriptedTransport;

// A client with a limiter of its own that never makes it wait.
struct ChartsFixture {
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    RecordingSleeper sleeper;
    std::shared_ptr<RevenueCatRateLimiter> limiter =
        std::make_shared<RevenueCatRateLimiter>(1000, 60, [] { return 0.0; });
    RevenueCatClient client{
        RevenueCatTokenSource::fixed("sk_charts"), transport, "https://rc.test/v2", 3, limiter, sleeper.sleeper()};

    RCChartResult keywordChart(std::vector<RCChartFilter> filters = {}, std::vector<RCChartFilter> soft = {},
                               std::map<std::string, std::string> selectors = {},
                               std::optional<std::string> currency = std::nullopt) {
        return client.chart("proj", "revenue", "2025-03-01", "2025-03-31",
                            std::string(RevenueCatClient::keywordSegment), filters, soft, std::nullopt, currency,
                            selectors);
    }
    std::string url(std::size_t i) const { return transport->requests().at(i).url; }
};

const std::string emptyChart = R"({"segments":[],"values":[]})";

TEST(RevenueCatChartQuery, SendsItemsInOrder) {
    ChartsFixture f;
    f.transport->respondJSON(200, emptyChart);
    f.keywordChart();
    EXPECT_EQ(f.url(0),
              "https://rc.test/v2/projects/proj/charts/revenue?start_date=2025-03-01&end_date=2025-03-31"
              "&resolution=0&realtime=true&segment=apple_search_ads_keyword&limit_num_segments=1000");
}

TEST(RevenueCatChartQuery, EncodesSelectorsAndFiltersWithEveryReservedCharacter) {
    ChartsFixture f;
    f.transport->respondJSON(200, emptyChart);
    f.keywordChart({{"apple_search_ads_campaign", {"Brand+US & more"}}}, {{"country", {"US"}}},
                   {{"revenue_type", "proceeds"}}, "EUR");
    EXPECT_EQ(f.url(0),
              "https://rc.test/v2/projects/proj/charts/revenue?start_date=2025-03-01&end_date=2025-03-31"
              "&resolution=0&realtime=true&segment=apple_search_ads_keyword&limit_num_segments=1000&currency=EUR"
              "&selectors=%7B%22revenue_type%22%3A%22proceeds%22%7D"
              "&filters=%5B%7B%22name%22%3A%22apple_search_ads_campaign%22%2C%22values%22%3A%5B%22Brand%2BUS%20%26%20"
              "more%22%5D%7D%2C%7B%22name%22%3A%22country%22%2C%22values%22%3A%5B%22US%22%5D%7D%5D");
}

TEST(RevenueCatChartFallbacks, SwitchesSegmentThenDropsSoftFilters) {
    ChartsFixture f;
    const std::string supported =
        R"({"message":"Bad segment. Supported segments: country, \"apple_ads_keyword_v2\", store."})";
    f.transport->respondJSON(400, supported).respondJSON(400, supported).respondJSON(200, emptyChart);
    const auto result = f.keywordChart({}, {{"country", {"US"}}, {"store", {"app_store"}}});
    EXPECT_EQ(result.segmentUsed, "apple_ads_keyword_v2");
    EXPECT_EQ(result.droppedFilters, (std::vector<std::string>{"country", "store"}));
    ASSERT_EQ(f.transport->requestCount(), 3u);
    EXPECT_NE(f.url(1).find("segment=apple_ads_keyword_v2"), std::string::npos);
    EXPECT_NE(f.url(1).find("filters="), std::string::npos);
    EXPECT_EQ(f.url(2).find("filters="), std::string::npos);
}

TEST(RevenueCatChartFallbacks, PassesTheLast400OnWhenNothingIsLeftToTry) {
    ChartsFixture f;
    f.transport->respondJSON(400, R"({"message":"Supported segments: apple_search_ads_keyword"})");
    EXPECT_THROW(f.keywordChart(), RevenueCatError);
    EXPECT_EQ(f.transport->requestCount(), 1u);

    f.transport->respondJSON(401, "{}");
    try {
        f.keywordChart({}, {{"country", {"US"}}});
        FAIL();
    } catch (const RevenueCatError& error) {
        EXPECT_EQ(error.kind(), RevenueCatError::Kind::unauthorized);
    }
    EXPECT_EQ(f.transport->requestCount(), 2u);
}

// A body that holds no JSON document is a decoding error of the call, with no fallback tried.
TEST(RevenueCatChartAnswers, AnEmptyOrBrokenBodyIsNotJSON) {
    for (const char* body : {"", " \n", R"({"segments":[{"id":"A"}],"values":[)", "<html>"}) {
        SCOPED_TRACE(body);
        ChartsFixture f;
        f.transport->respond(200, body).respond(200, body);
        // A chart with a soft filter to drop, and the chart's options.
        const std::vector<std::function<void()>> calls{[&] {
                                                           f.keywordChart({}, {{"country", {"US"}}});
                                                       },
                                                       [&] { f.client.options("proj", "revenue"); }};
        for (const auto& call : calls) {
            try {
                call();
                ADD_FAILURE() << "no error";
            } catch (const RevenueCatError& error) {
                EXPECT_EQ(error.kind(), RevenueCatError::Kind::decoding);
                EXPECT_EQ(error.text(), "not JSON");
            }
        }
        EXPECT_EQ(f.transport->requestCount(), 2u);
    }
}

TEST(RevenueCatChartLimiter, EveryRequestWaitsForASlot) {
    ChartsFixture f;
    f.limiter = std::make_shared<RevenueCatRateLimiter>(1, 60, [] { return 0.0; });
    RevenueCatClient client(RevenueCatTokenSource::fixed("sk"), f.transport, "https://rc.test/v2", 3, f.limiter,
                            f.sleeper.sleeper());
    f.transport->respondJSON(400, R"({"message":"nope"})").respondJSON(200, emptyChart);
    client.chart("proj", "revenue", "a", "b", std::nullopt, {}, {{"country", {"US"}}}, std::nullopt, std::nullopt, {});
    EXPECT_EQ(f.sleeper.waits(), (std::vector<double>{60}));
}

TEST(RevenueCatChartOptionsAndPick, ReadsOptionsAndPicksTheAppleAdsEntry) {
    ChartsFixture f;
    f.transport->respondJSON(
        200,
        R"({"segments":["country",{"id":"apple_search_ads_campaign","display_name":"ASA Campaign"},{"x":1}],"filters":5})");
    const auto options = f.client.options("proj", "revenue");
    EXPECT_EQ(options.segments, (std::vector<RCChartOptions::Entry>{{"country", "country"},
                                                                    {"apple_search_ads_campaign", "ASA Campaign"}}));
    EXPECT_TRUE(options.filters.empty());
    EXPECT_EQ(f.url(0), "https://rc.test/v2/projects/proj/charts/revenue/options?realtime=true");

    const std::vector<RCChartOptions::Entry> entries{{"Campaign", "Campaign"},
                                                     {"Apple Search Ads Campaign", "Apple Search Ads Campaign"},
                                                     {"Apple Search Ads Ad Group", "Apple Search Ads Ad Group"}};
    EXPECT_EQ(RevenueCatClient::pick(entries, "campaign")->id, "Apple Search Ads Campaign");
    EXPECT_EQ(RevenueCatClient::pick({{"apple_search_ads_ad_group", "x"}}, "ad group")->id,
              "apple_search_ads_ad_group");
    EXPECT_EQ(RevenueCatClient::pick({{"g", "AdGroup"}}, "ad group")->id, "g");
    EXPECT_FALSE(RevenueCatClient::pick(entries, "keyword"));
}

TEST(RevenueCatChartRows, ClassifiesRowNames) {
    for (const char* name : {" Unspecified\t", "", "none", "(None)", "NULL", "other", "Total", "unknown"})
        EXPECT_TRUE(RevenueCatClient::isUnspecified(name)) << name;
    EXPECT_FALSE(RevenueCatClient::isUnspecified("Organic"));
    EXPECT_TRUE(RevenueCatClient::isOrganic("Total"));
    EXPECT_TRUE(RevenueCatClient::isOrganic("organic "));
    EXPECT_FALSE(RevenueCatClient::isOrganic("Brand"));
    EXPECT_EQ(RevenueCatClient::appFilterName("initial_conversion"), "first_app_id");
    EXPECT_EQ(RevenueCatClient::appFilterName("revenue"), "app_id");
}

}  // namespace
}  // namespace zentor
