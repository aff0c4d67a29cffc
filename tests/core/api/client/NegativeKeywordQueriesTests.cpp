#include "ClientTestSupport.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class NegativeKeywordQueriesTest : public ClientTest {};

constexpr const char* negativeRows = R"({"result": [
    {"id": 1, "campaignId": 7, "text": "free", "matchType": "BROAD"},
    {"id": 2, "campaignId": 7, "adGroupId": 9, "text": "cheap", "matchType": "EXACT"},
    {"id": 3, "campaignId": 7, "text": "old", "matchType": "EXACT", "deleted": true},
    {"id": 4, "text": "gratis", "matchType": "EXACT", "deleted": false}
], "pagination": {"totalCount": 4, "startIndex": 0, "itemsPerPage": 4}})";

TEST_F(NegativeKeywordQueriesTest, CampaignReadKeepsLiveCampaignLevelRows) {
    transport->respondJSON(200, negativeRows);
    const auto rows = client.campaignNegativeKeywords(7);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "free");
    EXPECT_EQ(rows[1].text, "gratis");
    EXPECT_EQ(rows[1].campaignId, std::nullopt);
    ASSERT_EQ(transport->requestCount(), 1u);
    EXPECT_TRUE(sentURLs()[0].ends_with("/negative-keywords/query"));
    const auto body = sentBodies()[0];
    // Apple refuses a negative-keyword query without an ad group condition.
    EXPECT_EQ(body["filters"], nlohmann::json::array({{{"field", "campaignId"}, {"operator", "EQUALS"}, {"value", 7}},
                                                      {{"field", "adGroupId"}, {"operator", "IS_NULL"}}}));
    EXPECT_EQ(body["pagination"]["pageSize"], 1000);
    EXPECT_EQ(body["pagination"]["fetchTotalCount"], true);
}

TEST_F(NegativeKeywordQueriesTest, AdGroupReadFillsMissingIds) {
    transport->respondJSON(200, negativeRows);
    const auto rows = client.adGroupNegativeKeywords(7, 9);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].adGroupId, 9);
    EXPECT_EQ(rows[2].campaignId, 7);
    EXPECT_EQ(rows[2].adGroupId, 9);
    EXPECT_EQ(sentBodies()[0]["filters"][0]["field"], "adGroupId");
    EXPECT_EQ(sentBodies()[0]["filters"][0]["value"], 9);
}

TEST_F(NegativeKeywordQueriesTest, UnreadablePageThrowsDecoding) {
    transport->respondJSON(200, R"({"result": [{"id": 1}]})");
    EXPECT_EQ(expectAdsAPIError([&] { client.campaignNegativeKeywords(7); }).kind(), AdsAPIError::Kind::decoding);
}

}  // namespace
}  // namespace zentor::test
