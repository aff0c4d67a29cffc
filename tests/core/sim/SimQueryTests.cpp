#include "SimTestSupport.h"
#include "ZentorCore/api/AdsAPIError.h"
#include "ZentorCore/api/AnswerDecoding.h"
#include "ZentorCore/api/CreatedEntity.h"
#include "ZentorCore/api/ExistingNegativeKeyword.h"
#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/api/Queries.h"
#include "ZentorCore/api/Wire.h"
#include "ZentorCore/platform/Text.h"

#include <set>

namespace zentor::test {
namespace {

class SimQueries : public SimFixture {
protected:
    void SetUp() override {
        sim::SimOptions options;
        options.seed = 5;
        options.sizes = {
            .accounts = 2, .apps = 2, .campaigns = 3, .adGroups = 3, .keywords = 400, .searchTerms = 50, .days = 10};
        startSim(options);
    }
    std::int64_t firstCampaign() const { return sim_->account().campaigns.front().id; }
    // One page of the first campaign's keywords, asked directly.
    HTTPResponse keywordPage(std::int64_t offset, std::int64_t pageSize) {
        return post("/v1/keywords/query",
                    R"({"filters":[{"field":"campaignId","operator":"EQUALS","value":)" + formatInt(firstCampaign()) +
                        R"(}],"pagination":{"offset":)" + formatInt(offset) + R"(,"pageSize":)" + formatInt(pageSize) +
                        R"(,"fetchTotalCount":true}})",
                    firstOrg());
    }
};

TEST_F(SimQueries, AccountCallsNeedATokenButNoAccount) {
    auto acls = client(std::nullopt).acls();
    ASSERT_EQ(acls.size(), 2u);
    EXPECT_EQ(acls[0].adAccount.id, firstOrg());
    EXPECT_EQ(acls[0].adAccount.name, "Sim Org 1");
    EXPECT_EQ(client(std::nullopt).me().userId, sim_->account().userId);
    EXPECT_EQ(get("/v1/me", "wrong-token").status, 401);
    EXPECT_EQ(get("/v1/me", "").status, 401);
}

TEST_F(SimQueries, PagedKeywordQueryReportsTheTotalAndTheClientGetsEveryPage) {
    // 3 ad groups of 400 keywords: more than one page of 1000.
    auto page = keywordPage(1000, 1000);
    ASSERT_EQ(page.status, 200);
    auto envelope = Envelope<std::vector<Keyword>>::fromJson(
        parseJSON(page.body), [](const Json& json) { return readArray(json, Keyword::fromJson); });
    EXPECT_EQ(envelope.result.size(), 200u);
    ASSERT_TRUE(envelope.pagination);
    EXPECT_EQ(envelope.pagination->totalCount, 1200);

    auto keywords = client(firstOrg()).keywords(firstCampaign());
    ASSERT_EQ(keywords.size(), 1200u);
    std::set<std::int64_t> ids;
    for (const Keyword& keyword : keywords) {
        ids.insert(keyword.id);
        EXPECT_EQ(keyword.campaignId, firstCampaign());
    }
    EXPECT_EQ(ids.size(), 1200u);
    EXPECT_EQ(client(firstOrg()).adGroups(firstCampaign()).size(), 3u);
}

TEST_F(SimQueries, CampaignQueryFiltersByAppAndStaysInsideTheAccount) {
    const std::string adamId = sim_->account().apps.front().adamId;
    auto all = client(firstOrg()).campaigns(std::nullopt);
    auto forApp = client(firstOrg()).campaigns(adamId);
    EXPECT_EQ(all.size(), 6u);  // 2 apps of 3 campaigns in the first account
    ASSERT_EQ(forApp.size(), 3u);
    for (const Campaign& campaign : forApp) EXPECT_EQ(campaign.promotedObjectId, adamId);
    // The other account's app is not visible from the first.
    const std::string otherApp = sim_->account().apps.back().adamId;
    EXPECT_TRUE(client(firstOrg()).campaigns(otherApp).empty());
    EXPECT_EQ(client(sim_->account().orgs.back().id).campaigns(otherApp).size(), 3u);
}

TEST_F(SimQueries, AnOversizedPageComesAtTheLargestSizeAndTheClientPagesOn) {
    // A campaign of 1200 keywords asked in pages of 5000: the simulator serves 1000 and says so.
    auto page = keywordPage(0, 5000);
    ASSERT_EQ(page.status, 200);
    const Json body = parseJSON(page.body);
    EXPECT_EQ(body["result"].size(), 1000u);
    EXPECT_EQ(body["pagination"]["pageSize"], 1000);
    EXPECT_EQ(body["pagination"]["totalCount"], 1200);

    const JSONValue::Array filters{condition("campaignId", "EQUALS", firstCampaign())};
    auto keywords = client(firstOrg())
                        .pagedQuery<Keyword>(
                            "/keywords/query", 5000,
                            [&](std::int64_t offset, int pageSize) { return queryBody(offset, pageSize, filters); },
                            PageShape::list);
    std::set<std::int64_t> ids;
    for (const Keyword& keyword : keywords) ids.insert(keyword.id);
    EXPECT_EQ(keywords.size(), 1200u);
    EXPECT_EQ(ids.size(), 1200u);
}

TEST_F(SimQueries, TheAPIAnswersOnlyUnderItsVersionPrefix) {
    struct Case {
        std::string path;
        int status;
    };
    for (const Case& c : std::vector<Case>{{"/v1/campaigns/query", 200},
                                           {"/campaigns/query", 404},
                                           {"/api/v5/campaigns/query", 404},
                                           {"/v2/campaigns/query", 404},
                                           {"/v1/v1/campaigns/query", 404}}) {
        SCOPED_TRACE(c.path);
        auto response = post(c.path, "{}", firstOrg());
        if (c.status == 200) {
            EXPECT_EQ(response.status, 200);
        } else {
            expectAPIError(response, c.status, "NOT_FOUND");
        }
    }
    EXPECT_EQ(get("/v1/acls").status, 200);
    expectAPIError(get("/acls"), 404, "NOT_FOUND");
    expectAPIError(get("/api/v5/me"), 404, "NOT_FOUND");
}

TEST_F(SimQueries, AccountScopedPathsNeedAnAdAccountContext) {
    struct Case {
        std::string name;
        std::optional<std::string> context;
        int status;
    };
    const std::string body = "{\"filters\":[],\"pagination\":{\"offset\":0,\"pageSize\":5}}";
    const std::string org = formatInt(firstOrg());
    for (const Case& c :
         std::vector<Case>{{"missing", std::nullopt, 400},
                           {"not a number", "adAccountId=abc", 400},
                           {"the older API's orgId form", "orgId=" + org, 400},
                           {"unknown account", "adAccountId=12345", 403},
                           {"adAccountId", "adAccountId=" + org, 200},
                           {"adAccountId among other pairs", "orgId=" + org + "; adAccountId=" + org, 200}}) {
        SCOPED_TRACE(c.name);
        HTTPRequest request{sim_->baseUrl() + "/v1/campaigns/query",
                            "POST",
                            {{"Authorization", "Bearer token-1"}, {"Content-Type", "application/json"}},
                            toBytes(body)};
        if (c.context) request.headers["X-AP-Context"] = *c.context;
        auto response = transport_->send(request);
        EXPECT_EQ(response.status, c.status);
        EXPECT_TRUE(response.header("ratelimit-remaining").has_value());
        EXPECT_TRUE(response.header("ratelimit-reset").has_value());
        if (c.status == 400) expectAPIError(response, 400, "INVALID_ARGUMENT");
        if (c.status == 403) expectAPIError(response, 403, "FORBIDDEN");
    }
}

TEST_F(SimQueries, KeywordQueriesNeedTheFiltersTheServiceRequires) {
    const std::string campaign = formatInt(firstCampaign());
    const auto groups = sim_->account().adGroupsOfCampaign(firstCampaign());
    ASSERT_FALSE(groups.empty());
    const std::string group = formatInt(sim_->account().adGroups[groups.front()].id);
    const std::string campaignEquals = R"({"field":"campaignId","operator":"EQUALS","value":)" + campaign + "}";
    const std::string campaignIn = R"({"field":"campaignId","operator":"IN","value":[)" + campaign + "]}";
    const std::string groupEquals = R"({"field":"adGroupId","operator":"EQUALS","value":)" + group + "}";
    const std::string groupIsNull = R"({"field":"adGroupId","operator":"IS_NULL"})";
    struct Case {
        std::string name;
        std::string path;
        std::string filters;
        std::optional<std::string> refusal;  // the detail code of a 400
    };
    for (const Case& c : std::vector<Case>{
             {"keywords of no campaign or ad group", "/v1/keywords/query", "", "MISSING_REQUIRED_FILTER"},
             {"keywords of campaigns IN", "/v1/keywords/query", campaignIn, "INVALID_FIELD"},
             {"keywords of one campaign", "/v1/keywords/query", campaignEquals, std::nullopt},
             {"keywords of one ad group", "/v1/keywords/query", groupEquals, std::nullopt},
             {"negatives without an ad group condition", "/v1/negative-keywords/query", campaignEquals,
              "MISSING_REQUIRED_FILTER"},
             {"negatives of campaigns IN", "/v1/negative-keywords/query", campaignIn + "," + groupIsNull,
              "INVALID_FIELD"},
             {"a campaign's own negatives", "/v1/negative-keywords/query", campaignEquals + "," + groupIsNull,
              std::nullopt},
             {"an ad group's negatives", "/v1/negative-keywords/query", groupEquals, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        auto response =
            post(c.path, R"({"filters":[)" + c.filters + R"(],"pagination":{"offset":0,"pageSize":10}})", firstOrg());
        if (c.refusal) {
            expectAPIError(response, 400, "INVALID_ARGUMENT", c.refusal);
        } else {
            EXPECT_EQ(response.status, 200) << toString(response.body);
            EXPECT_FALSE(parseJSON(response.body)["result"].empty());
        }
    }
}

TEST_F(SimQueries, ACampaignsOwnNegativesAreThoseWithoutAnAdGroup) {
    std::set<std::string> expected;
    for (const sim::SimNegativeKeyword& negative : sim_->account().negativeKeywords)
        if (negative.campaignId == firstCampaign() && !negative.adGroupId) expected.insert(negative.text);
    ASSERT_FALSE(expected.empty());
    std::set<std::string> read;
    for (const auto& negative : client(firstOrg()).campaignNegativeKeywords(firstCampaign())) {
        EXPECT_FALSE(negative.adGroupId.has_value());
        read.insert(negative.text);
    }
    EXPECT_EQ(read, expected);
}

TEST_F(SimQueries, KeywordsOfManyCampaignsAreReadCampaignByCampaign) {
    // The simulator refuses "campaignId IN" on keywords as Apple does; the client then asks each
    // campaign alone: one refused query, then two pages of 1200 keywords for each campaign.
    std::vector<std::int64_t> campaignIds;
    std::size_t expected = 0;
    for (const sim::SimCampaign& campaign : sim_->account().campaigns) {
        if (campaign.orgId != firstOrg()) continue;
        campaignIds.push_back(campaign.id);
        expected += sim_->account().keywordsOfCampaign(campaign.id).size();
    }
    ASSERT_EQ(campaignIds.size(), 6u);
    const std::int64_t before = sim_->requestCount();
    auto keywords = client(firstOrg()).keywords(campaignIds);
    EXPECT_EQ(sim_->requestCount() - before, 1 + 6 * 2);
    EXPECT_EQ(keywords.size(), expected);
    std::set<std::int64_t> campaignsSeen;
    for (const Keyword& keyword : keywords) campaignsSeen.insert(keyword.campaignId.value_or(0));
    EXPECT_EQ(campaignsSeen, std::set<std::int64_t>(campaignIds.begin(), campaignIds.end()));
}

TEST_F(SimQueries, BulkBidUpdateIsReadBackAndRefusesWhatItCannotApply) {
    auto before = client(firstOrg()).keywords(firstCampaign());
    const Keyword& first = before[0];
    const Keyword& second = before[1];
    std::vector<KeywordBidUpdate> updates{
        {first.id, Money("2.35", "USD")},
        {999, Money("1.00", "USD")},        // no such keyword
        {second.id, Money("1.50", "EUR")},  // not the account's currency
        {second.id, Money("0", "USD")},     // not more than zero
    };
    auto results = client(firstOrg()).bulkUpdateKeywordBids(updates, 100);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(results[0].success);
    for (std::size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(results[i].success);
        EXPECT_FALSE(results[i].unknown);
        EXPECT_TRUE(results[i].errorMessage.has_value());
    }
    auto after = client(firstOrg()).keywords(firstCampaign());
    EXPECT_EQ(after[0].bid, Money("2.35", "USD"));
    EXPECT_EQ(after[1].bid, second.bid);
}

TEST_F(SimQueries, CreationsAreReadBack) {
    const sim::SimApp& app = sim_->account().apps.front();
    auto created =
        post("/v1/campaigns",
             "{\"name\":\" New campaign \",\"adAccountId\":" + formatInt(firstOrg()) +
                 ",\"status\":\"PAUSED\",\"promotedObjectType\":\"APPSTORE_APP\",\"promotedObjectId\":\"" + app.adamId +
                 "\",\"dailyBudget\":{\"value\":{\"amount\":\"25\",\"currency\":\"USD\"}},"
                 "\"targeting\":{\"countryOrRegion\":{\"include\":[\"us\",\"GB\"]}}}",
             firstOrg());
    ASSERT_EQ(created.status, 200) << toString(created.body);
    auto campaign = Envelope<CreatedEntity>::fromJson(parseJSON(created.body), CreatedEntity::fromJson).result;
    EXPECT_EQ(campaign.name, "New campaign");
    EXPECT_EQ(campaign.status, "PAUSED");
    auto listed = client(firstOrg()).campaigns(app.adamId);
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed.back().targetCountries, (std::vector<std::string>{"US", "GB"}));

    auto group = post("/v1/adgroups",
                      "{\"name\":\"Group\",\"campaignId\":" + formatInt(campaign.id) +
                          ",\"status\":\"ENABLED\",\"bidStrategy\":{\"bidStrategyType\":\"MANUAL_CPT\",\"bid\":{"
                          "\"amount\":\"1.10\",\"currency\":\"USD\"}}}",
                      firstOrg());
    ASSERT_EQ(group.status, 200) << toString(group.body);
    const std::int64_t groupId =
        Envelope<CreatedEntity>::fromJson(parseJSON(group.body), CreatedEntity::fromJson).result.id;

    auto keywords =
        post("/v1/keywords/bulk-create",
             "{\"allowPartialSuccess\":true,\"items\":["
             "{\"correlationId\":0,\"data\":{\"adGroupId\":" +
                 formatInt(groupId) +
                 ",\"text\":\"chess app\",\"matchType\":\"EXACT\"}},"
                 "{\"correlationId\":1,\"data\":{\"adGroupId\":" +
                 formatInt(groupId) +
                 ",\"text\":\"Chess App\",\"matchType\":\"EXACT\"}},"
                 "{\"correlationId\":2,\"data\":{\"adGroupId\":" +
                 formatInt(groupId) +
                 ",\"text\":\"chess\",\"matchType\":\"BROAD\",\"bid\":{\"amount\":\"0.90\",\"currency\":\"USD\"}}}]}",
             firstOrg());
    ASSERT_EQ(keywords.status, 200);
    auto items = BulkResponse::fromJson(parseJSON(keywords.body)).result.value();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].success, true);
    EXPECT_EQ(items[1].success, false);  // the same keyword in another letter case
    EXPECT_EQ(items[2].success, true);
    EXPECT_EQ(items[2].resultBid, Money("0.90", "USD"));
    EXPECT_EQ(client(firstOrg()).keywords(campaign.id).size(), 2u);

    auto negatives =
        post("/v1/negative-keywords/bulk-create",
             "{\"allowPartialSuccess\":true,\"items\":[{\"correlationId\":0,\"data\":{\"text\":\"free chess\","
             "\"matchType\":\"EXACT\",\"status\":\"ENABLED\",\"adGroupId\":" +
                 formatInt(groupId) + "}}]}",
             firstOrg());
    ASSERT_EQ(negatives.status, 200);
    auto existing =
        post("/v1/negative-keywords/query",
             "{\"filters\":[{\"field\":\"adGroupId\",\"operator\":\"EQUALS\",\"value\":" + formatInt(groupId) +
                 "}],\"pagination\":{\"offset\":0,\"pageSize\":1000,\"fetchTotalCount\":true}}",
             firstOrg());
    auto rows =
        Envelope<std::vector<ExistingNegativeKeyword>>::fromJson(parseJSON(existing.body), [](const Json& json) {
            return readArray(json, ExistingNegativeKeyword::fromJson);
        }).result;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "free chess");
    EXPECT_EQ(rows[0].campaignId, campaign.id);

    // A campaign for an app of another account is refused.
    auto refused = post(
        "/v1/campaigns",
        "{\"name\":\"Other\",\"promotedObjectId\":\"" + sim_->account().apps.back().adamId +
            "\",\"dailyBudget\":{\"value\":{\"amount\":\"25\",\"currency\":\"USD\"}},\"countriesOrRegions\":[\"US\"]}",
        firstOrg());
    EXPECT_EQ(refused.status, 400);
}

TEST_F(SimQueries, AppStoreLookupFindsTheAppOnlyInItsStorefronts) {
    const sim::SimApp& app = sim_->account().apps.front();
    const auto countries = sim_->account().countriesOfApp(app.adamId);
    auto found = get("/lookup?id=" + app.adamId + "&country=" + asciiLowercased(countries.front()), "");
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(parseJSON(found.body)["results"][0]["bundleId"], app.bundleId);
    auto elsewhere = get("/lookup?id=" + app.adamId + "&country=zz", "");
    EXPECT_TRUE(parseJSON(elsewhere.body)["results"].empty());
    EXPECT_EQ(get("/lookup?country=us", "").status, 400);
}

}  // namespace
}  // namespace zentor::test
