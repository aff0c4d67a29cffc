#include "ClientTestSupport.h"
#include "ZentorCore/platform/NumberText.h"

#include <gtest/gtest.h>

#include <set>

namespace zentor {
namespace {

using test::ClientTest;
using test::expectAdsAPIError;
using test::ScriptedTransport;
using Json = nlohmann::json;

std::vector<std::int64_t> idsFrom(std::int64_t first, std::int64_t count) {
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 0; i < count; ++i) ids.push_back(first + i);
    return ids;
}

// A fake Apple for ad-group queries: each campaign has one ad group with id campaign * 10.
// Batches ("IN") whose first campaign id is in `refusedBatches` are refused with 400;
// single-campaign queries ("EQUALS") answer without campaign ids unless the campaign is in
// `singlesWithCampaignId`, and fail with `singleFailure` for the campaign in `failingSingle`.
struct FakeAdGroups {
    std::set<std::int64_t> refusedBatches;
    std::set<std::int64_t> singlesWithCampaignId;
    std::optional<std::int64_t> failingSingle;
    int singleFailure = 400;

    HTTPResponse operator()(const HTTPRequest& request) const {
        Json body = ScriptedTransport::bodyJSON(request);
        const Json& filter = body["filters"][0];
        Json result = Json::array();
        if (filter["operator"] == "IN") {
            if (refusedBatches.contains(filter["value"][0].get<std::int64_t>())) {
                return ScriptedTransport::jsonResponse(400, R"({"error": {"message": "IN not allowed"}})");
            }
            for (const auto& id : filter["value"])
                result.push_back({{"id", id.get<std::int64_t>() * 10}, {"campaignId", id}});
        } else {
            auto id = filter["value"].get<std::int64_t>();
            if (failingSingle == id) return ScriptedTransport::jsonResponse(singleFailure, "");
            Json group = {{"id", id * 10}};
            if (singlesWithCampaignId.contains(id)) group["campaignId"] = 999;
            result.push_back(group);
        }
        return ScriptedTransport::jsonResponse(200, Json{{"result", result}}.dump());
    }
};

class BatchedQueriesTest : public ClientTest {
protected:
    // "IN:<first id>x<count>" for a batch, "EQ:<id>" for a single query, per request.
    std::vector<std::string> sentSelectors() const {
        std::vector<std::string> out;
        for (const auto& body : sentBodies()) {
            const Json& filter = body["filters"][0];
            if (filter["operator"] == "IN") {
                out.push_back("IN:" + filter["value"][0].dump() + "x" + formatInt(filter["value"].size()) + "@" +
                              body["pagination"]["offset"].dump());
            } else {
                out.push_back("EQ:" + filter["value"].dump());
            }
        }
        return out;
    }
};

TEST_F(BatchedQueriesTest, NoIdsSendNothing) {
    EXPECT_TRUE(client.keywords(std::vector<std::int64_t>{}).empty());
    EXPECT_TRUE(client.adGroups(std::vector<std::int64_t>{}).empty());
    EXPECT_EQ(transport->requestCount(), 0u);
}

TEST_F(BatchedQueriesTest, IdsGoInBatchesOfFiftyAsNumbers) {
    transport->setFallback(FakeAdGroups{});

    auto groups = client.adGroups(idsFrom(1, 101));

    EXPECT_EQ(sentSelectors(), (std::vector<std::string>{"IN:1x50@0", "IN:51x50@0", "IN:101x1@0"}));
    auto first = sentBodies().at(0);
    EXPECT_EQ(first["filters"][0]["value"], Json(idsFrom(1, 50)));
    EXPECT_EQ(first["pagination"]["fetchTotalCount"], true);
    EXPECT_EQ(transport->requests().at(0).url, "https://ads.example.test/v1/adgroups/query");
    ASSERT_EQ(groups.size(), 101u);
    EXPECT_EQ(groups.front().id, 10);
    EXPECT_EQ(groups.back().id, 1010);
}

TEST_F(BatchedQueriesTest, RefusedBatchIsLoadedCampaignByCampaign) {
    FakeAdGroups fake;
    fake.refusedBatches = {51};
    fake.singlesWithCampaignId = {53};
    transport->setFallback(fake);

    auto groups = client.adGroups(idsFrom(1, 103));

    std::vector<std::string> expected{"IN:1x50@0", "IN:51x50@0"};
    for (int id = 51; id <= 100; ++id) expected.push_back("EQ:" + formatInt(id));
    expected.push_back("IN:101x3@0");
    EXPECT_EQ(sentSelectors(), expected);
    ASSERT_EQ(groups.size(), 103u);
    EXPECT_EQ(groups[50].id, 510);
    EXPECT_EQ(groups[50].campaignId, 51) << "the id asked for fills a missing campaign id";
    EXPECT_EQ(groups[52].campaignId, 999) << "a campaign id Apple gave is kept";
    EXPECT_EQ(groups[100].campaignId, 101);
}

TEST_F(BatchedQueriesTest, BatchRefusedOnItsSecondPageKeepsOnlyTheSingleQueries) {
    Json fullPage = Json::array();
    for (int i = 0; i < 1000; ++i) fullPage.push_back({{"id", 5000 + i}, {"campaignId", 1}});
    transport->respondDocument(200, {{"result", fullPage}});
    transport->respondJSON(400, R"({"error": {"message": "page refused"}})");
    transport->setFallback(FakeAdGroups{});

    auto groups = client.adGroups(std::vector<std::int64_t>{1, 2});

    EXPECT_EQ(sentSelectors(), (std::vector<std::string>{"IN:1x2@0", "IN:1x2@1000", "EQ:1", "EQ:2"}));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].id, 10);
    EXPECT_EQ(groups[1].id, 20);
}

TEST_F(BatchedQueriesTest, OtherFailuresFailTheWholeCall) {
    struct Case {
        const char* name;
        std::function<void(ScriptedTransport&)> script;
        int status;
    };
    const std::vector<Case> cases{
        {"500 on the third batch",
         [](ScriptedTransport& t) {
             FakeAdGroups ok;
             t.answer(ok).answer(ok).respondJSON(500, R"({"error": {"message": "down"}})");
         },
         500},
        {"400 from a single query inside the fallback",
         [](ScriptedTransport& t) {
             FakeAdGroups fake;
             fake.refusedBatches = {1};
             fake.failingSingle = 3;
             t.setFallback(fake);
         },
         400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = std::make_shared<ScriptedTransport>();
        AdsAPIClient client(transport, tokens, 42, test::testBaseURL, sleeper.sleeper());
        c.script(*transport);

        AdsAPIError error = expectAdsAPIError([&] { client.adGroups(idsFrom(1, 120)); });

        EXPECT_EQ(error.statusCode(), c.status);
    }
}

TEST_F(BatchedQueriesTest, KeywordsUseTheirOwnPathAndSingleQuery) {
    transport->respondJSON(400, R"({"error": {"message": "no"}})");
    transport->respondJSON(200, R"({"result": [{"id": 7, "text": "maps", "matchType": "EXACT"}]})");

    auto keywords = client.keywords(std::vector<std::int64_t>{12});

    EXPECT_EQ(sentURLs(), (std::vector<std::string>{"https://ads.example.test/v1/keywords/query",
                                                    "https://ads.example.test/v1/keywords/query"}));
    EXPECT_EQ(sentSelectors(), (std::vector<std::string>{"IN:12x1@0", "EQ:12"}));
    ASSERT_EQ(keywords.size(), 1u);
    EXPECT_EQ(keywords[0].campaignId, 12);
}

}  // namespace
}  // namespace zentor
