#include "SimTestSupport.h"

#include <nlohmann/json.hpp>

#include <map>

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
    // Another account's campaign, or none, is refused.
    const std::string noCampaign = "{\"timeRange\":{\"start\":\"2026-03-01\",\"end\":\"2026-03-31\"}}";
    EXPECT_EQ(post("/v1/reports/apps/searchterms/query", noCampaign, firstOrg()).status, 400);
    const std::string unknown =
        "{\"filters\":[{\"field\":\"campaignId\",\"operator\":\"EQUALS\",\"value\":\"77\"}],"
        "\"timeRange\":{\"start\":\"2026-03-01\",\"end\":\"2026-03-31\"}}";
    auto missing = post("/v1/reports/apps/searchterms/query", unknown, firstOrg());
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(AdsAPIError::fromResponse(missing.status, missing.body).message(), "Campaign 77 not found");
    const std::string backwards = "{\"filters\":[{\"field\":\"campaignId\",\"operator\":\"EQUALS\",\"value\":\"" +
                                  formatInt(campaign()) +
                                  "\"}],\"timeRange\":{\"start\":\"2026-03-31\",\"end\":\"2026-03-01\"}}";
    EXPECT_EQ(post("/v1/reports/apps/searchterms/query", backwards, firstOrg()).status, 400);
}

}  // namespace
}  // namespace zentor::test
