#include "SimTestSupport.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace zentor::test {
namespace {

class SimReports : public SimFixture {
protected:
    void SetUp() override {
        sim::SimOptions options;
        options.seed = 21;
        options.sizes = {
            .accounts = 1, .apps = 1, .campaigns = 3, .adGroups = 2, .keywords = 6, .searchTerms = 200, .days = 60};
        startSim(options);
    }
    const sim::SimApp& app() const { return sim_->account().apps.front(); }
    // The running campaign with keywords that showed in March.
    std::int64_t campaign() const { return sim_->account().campaigns.front().id; }
};

TEST_F(SimReports, ImpressionShareComesInPagesOfTenThousand) {
    const auto countries = sim_->account().countriesOfApp(app().adamId);
    const std::size_t expected = 200 * countries.size() * 31;  // terms x countries x days of March
    ASSERT_GT(expected, 10000u);
    const std::string body = "{\"filters\":[{\"field\":\"promotedObjectId\",\"operator\":\"IN\",\"value\":[\"" +
                             app().adamId +
                             "\"]}],\"options\":{\"impressionShareReportType\":\"FIRST_SLOT\"},"
                             "\"timeRange\":{\"start\":\"2026-03-01\",\"end\":\"2026-03-31\",\"timeZone\":\"UTC\","
                             "\"granularity\":\"DAILY\"},"
                             "\"pagination\":{\"offset\":0,\"pageSize\":10000}}";
    auto first = post("/v1/insights/apps/impression-share/query", body, firstOrg());
    ASSERT_EQ(first.status, 200);
    Json page = parseJSON(first.body);
    EXPECT_EQ(page["result"]["rows"].size(), 10000u);
    EXPECT_EQ(page["pagination"]["totalCount"], expected);
    auto row = ImpressionShareRow::fromJson(page["result"]["rows"][0]);
    EXPECT_EQ(row.day, "2026-03-01");
    EXPECT_EQ(row.promotedObjectId, app().adamId);
    ASSERT_TRUE(row.lowImpressionShare && row.highImpressionShare && row.rank && row.searchPopularity1to5);
    EXPECT_LT(*row.lowImpressionShare, *row.highImpressionShare);

    auto rows = client(firstOrg())
                    .impressionShare(app().adamId, {}, simDay(2026, 3, 1), simDay(2026, 3, 31),
                                     ImpressionShareGranularity::daily, ImpressionShareReportType::allSlots);
    EXPECT_EQ(rows.size(), expected);
}

TEST_F(SimReports, ImpressionShareByWeekAndCountry) {
    const std::string country = sim_->account().countriesOfApp(app().adamId).front();
    // 2026-03-01 is a Sunday: March 1 to 14 is two whole weeks.
    auto rows = client(firstOrg())
                    .impressionShare(app().adamId, {country}, simDay(2026, 3, 1), simDay(2026, 3, 14),
                                     ImpressionShareGranularity::weekly, ImpressionShareReportType::firstSlot);
    ASSERT_EQ(rows.size(), 2u * 200u);
    EXPECT_EQ(rows.front().week, "2026-03-01");
    EXPECT_EQ(rows.back().week, "2026-03-08");
    for (const auto& row : rows) {
        EXPECT_EQ(row.countryOrRegion, country);
        EXPECT_FALSE(row.day.has_value());
    }
    // Granularities other than the two of this report are refused.
    const std::string body =
        "{\"filters\":[{\"field\":\"promotedObjectId\",\"operator\":\"IN\",\"value\":[\"" + app().adamId +
        "\"]}],\"timeRange\":{\"start\":\"2026-03-01\",\"end\":\"2026-03-07\",\"granularity\":\"WEEKLY\"}}";
    EXPECT_EQ(post("/v1/insights/apps/impression-share/query", body, firstOrg()).status, 400);
}

TEST_F(SimReports, CampaignReportsAddUpAndMatchTheKeywordReport) {
    auto api = client(firstOrg());
    const TimePoint start = simDay(2026, 3, 1), end = simDay(2026, 3, 31);
    auto keywordRows = api.keywordReport(campaign(), start, end);
    auto groupRows = api.adGroupReport(campaign(), start, end);
    std::vector<std::int64_t> campaignIds;
    for (const auto& c : api.campaigns(std::nullopt)) campaignIds.push_back(c.id);
    auto campaignRows = api.campaignReport(campaignIds, start, end);
    EXPECT_EQ(keywordRows.size(), 12u);
    EXPECT_EQ(groupRows.size(), 2u);
    EXPECT_EQ(campaignRows.size(), 3u);

    std::int64_t keywordTotal = 0, groupTotal = 0;
    for (const auto& row : keywordRows) {
        keywordTotal += row.totalMetrics.value().impressions.value();
        ASSERT_TRUE(row.insights && row.insights->bidRecommendation);
        EXPECT_GT(row.insights->bidRecommendation->suggestedBidAmount.value(), 0.0);
        EXPECT_EQ(row.metadata.value().campaignId, campaign());
    }
    for (const auto& row : groupRows) groupTotal += row.totalMetrics.value().impressions.value();
    std::optional<std::int64_t> campaignTotal;
    for (const auto& row : campaignRows)
        if (row.metadata.value().id == campaign()) campaignTotal = row.totalMetrics.value().impressions;
    EXPECT_GT(keywordTotal, 0);
    EXPECT_EQ(groupTotal, keywordTotal);
    EXPECT_EQ(campaignTotal, keywordTotal);
}

TEST_F(SimReports, SearchTermReportGroupsByCountry) {
    auto rows = client(firstOrg()).searchTermReport(campaign(), simDay(2026, 3, 1), simDay(2026, 3, 31));
    ASSERT_FALSE(rows.empty());
    const auto& countries = sim_->account().campaigns.front().countries;
    for (const auto& row : rows) {
        ASSERT_TRUE(row.metadata && row.metadata->keyword);
        EXPECT_EQ(row.metadata->campaignId, campaign());
        EXPECT_NE(std::find(countries.begin(), countries.end(), row.metadata->countryOrRegion.value()),
                  countries.end());
        EXPECT_GT(row.totalMetrics.value().impressions.value(), 0);
    }
    // Before the active days there is nothing to report.
    EXPECT_TRUE(client(firstOrg()).searchTermReport(campaign(), simDay(2025, 1, 1), simDay(2025, 1, 31)).empty());
    // Another account's campaign is not found; a range that ends before it starts is refused.
    const std::string unknown =
        "{\"filters\":[{\"field\":\"campaignId\",\"operator\":\"EQUALS\",\"value\":\"77\"}],"
        "\"timeRange\":{\"start\":\"2026-03-01\",\"end\":\"2026-03-31\",\"timeZone\":\"ORTZ\"}}";
    auto missing = post("/v1/reports/apps/searchterms/query", unknown, firstOrg());
    expectAPIError(missing, 404, "NOT_FOUND");
    EXPECT_EQ(AdsAPIError::fromResponse(missing.status, missing.body).message(), "Campaign 77 not found");
    const std::string backwards = "{\"filters\":[{\"field\":\"campaignId\",\"operator\":\"EQUALS\",\"value\":\"" +
                                  formatInt(campaign()) +
                                  "\"}],\"timeRange\":{\"start\":\"2026-03-31\",\"end\":\"2026-03-01\","
                                  "\"timeZone\":\"ORTZ\"}}";
    EXPECT_EQ(post("/v1/reports/apps/searchterms/query", backwards, firstOrg()).status, 400);
}

// A report body over March with the given filters (a JSON list's items) and time zone.
std::string reportBody(const std::string& filters, const std::string& timeZone = "ORTZ") {
    return R"({"filters":[)" + filters + R"(],"timeRange":{"start":"2026-03-01","end":"2026-03-31","timeZone":")" +
           timeZone + R"("},"pagination":{"offset":0,"pageSize":1000}})";
}

TEST_F(SimReports, EveryAppsReportNeedsACampaignFilter) {
    const std::string adGroup = formatInt(sim_->account().adGroups.front().id);
    const std::string byCampaign =
        R"({"field":"campaignId","operator":"EQUALS","value":")" + formatInt(campaign()) + R"("})";
    const std::string byAdGroupOnly = R"({"field":"adGroupId","operator":"EQUALS","value":")" + adGroup + R"("})";
    for (const std::string report : {"campaigns", "adgroups", "keywords", "searchterms"}) {
        const std::string path = "/v1/reports/apps/" + report + "/query";
        SCOPED_TRACE(path);
        expectAPIError(post(path, reportBody(""), firstOrg()), 400, "INVALID_ARGUMENT", "MISSING_REQUIRED_FILTER");
        expectAPIError(post(path, reportBody(byAdGroupOnly), firstOrg()), 400, "INVALID_ARGUMENT",
                       "MISSING_REQUIRED_FILTER");
        auto answered = post(path, reportBody(byCampaign), firstOrg());
        EXPECT_EQ(answered.status, 200) << toString(answered.body);
        EXPECT_FALSE(parseJSON(answered.body)["result"]["rows"].empty());
    }
}

TEST_F(SimReports, TheCampaignsReportAnswersForTheCampaignsItsFilterNames) {
    const auto& campaigns = sim_->account().campaigns;
    ASSERT_EQ(campaigns.size(), 3u);
    const std::string first = formatInt(campaigns[0].id), third = formatInt(campaigns[2].id);
    struct Case {
        std::string name;
        std::string value;
        std::string op;
        std::set<std::int64_t> rows;
    };
    for (const Case& c : std::vector<Case>{
             {"EQUALS a number", first, "EQUALS", {campaigns[0].id}},
             {"EQUALS a string", "\"" + first + "\"", "EQUALS", {campaigns[0].id}},
             {"EQUALS a one-element list", "[\"" + first + "\"]", "EQUALS", {campaigns[0].id}},
             {"IN strings", "[\"" + first + "\",\"" + third + "\"]", "IN", {campaigns[0].id, campaigns[2].id}},
             {"IN numbers", "[" + third + "]", "IN", {campaigns[2].id}},
         }) {
        SCOPED_TRACE(c.name);
        auto answer = post("/v1/reports/apps/campaigns/query",
                           reportBody(R"({"field":"campaignId","operator":")" + c.op + R"(","value":)" + c.value + "}"),
                           firstOrg());
        ASSERT_EQ(answer.status, 200) << toString(answer.body);
        const Json report = parseJSON(answer.body);
        std::set<std::int64_t> ids;
        for (const Json& row : report["result"]["rows"]) ids.insert(row["metadata"]["campaignId"].get<std::int64_t>());
        EXPECT_EQ(ids, c.rows);
    }
}

TEST_F(SimReports, SearchTermReportsTakeOnlyTheORTZTimeZone) {
    const std::string byCampaign =
        R"({"field":"campaignId","operator":"EQUALS","value":")" + formatInt(campaign()) + R"("})";
    EXPECT_EQ(post("/v1/reports/apps/searchterms/query", reportBody(byCampaign, "ORTZ"), firstOrg()).status, 200);
    expectAPIError(post("/v1/reports/apps/searchterms/query", reportBody(byCampaign, "UTC"), firstOrg()), 400,
                   "INVALID_ARGUMENT", "INVALID_FIELD");
    const std::string noTimeZone =
        R"({"filters":[)" + byCampaign + R"(],"timeRange":{"start":"2026-03-01","end":"2026-03-31"}})";
    expectAPIError(post("/v1/reports/apps/searchterms/query", noTimeZone, firstOrg()), 400, "INVALID_ARGUMENT",
                   "INVALID_FIELD");
}

}  // namespace
}  // namespace zentor::test
