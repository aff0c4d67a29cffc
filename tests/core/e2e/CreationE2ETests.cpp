#include <gtest/gtest.h>

#include <algorithm>

#include "tests/core/e2e/E2ESupport.h"
#include "ZentorCore/creation/CreationRunner.h"
#include "ZentorCore/creation/LiveCampaignCreator.h"
#include "tools/ads-sim/SimAccount.h"

namespace zentor::e2e {
namespace {

class CreationE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() { curlGlobalInit(); }
};

CreationPlan creationE2EPlan(SimInstance& sim) {
    const std::string currency = sim.account().orgs.front().currency;
    std::string adamId;
    for (const auto& app : sim.account().apps) {
        if (app.orgId == sim.org()) {
            adamId = app.adamId;
            break;
        }
    }
    CreationPlan plan;
    plan.campaign = CampaignDraft{adamId, "E2E Creation", {"us"}, Money("50.00", currency), CreationStatus::paused, {}, {}};
    plan.campaignNegatives = {{"free", KeywordMatchType::broad}};
    for (const std::string name : {"First", "Second"}) {
        PlannedAdGroup group;
        group.draft.name = name;
        group.draft.defaultBid = Money("1.00", currency);
        group.keywords = {{name + " shoes", KeywordMatchType::exact, {}},
                          {name + " boots", KeywordMatchType::broad, Money("2.00", currency)}};
        group.negativeKeywords = {{"cheap " + name, KeywordMatchType::exact}};
        plan.adGroups.push_back(group);
    }
    return plan;
}

TEST_F(CreationE2E, LiveRunCreatesEverythingTheQueriesThenList) {
    SimInstance sim(91);
    LiveStack stack(sim);
    LiveCampaignCreator creator(*stack.client);
    const auto report = CreationRunner::run(creationE2EPlan(sim), creator, false, sim.account().orgs.front().currency);
    ASSERT_TRUE(report.allSucceeded()) << (report.resultLines().empty() ? "" : report.resultLines().back().title);
    ASSERT_TRUE(report.campaign);
    const std::int64_t campaignId = report.campaign->id;
    EXPECT_GT(campaignId, 0);
    // Sent once each; the test-mode run below looks for the same addresses.
    EXPECT_EQ(stack.transport->sentTo(stack.endpoints.apiBaseURL + "/campaigns"), 1);
    EXPECT_EQ(stack.transport->sentTo(stack.endpoints.apiBaseURL + "/keywords/bulk-create"), 2);

    const auto adGroups = stack.client->adGroups(campaignId);
    EXPECT_EQ(adGroups.size(), 2u);
    const auto keywords = stack.client->keywords(campaignId);
    EXPECT_EQ(keywords.size(), 4u);
    for (const auto& outcome : report.adGroups) {
        for (const auto& result : outcome.keywordResults) {
            EXPECT_TRUE(std::any_of(keywords.begin(), keywords.end(), [&](const Keyword& k) { return k.id == *result.createdId; }))
                << result.text;
        }
    }
    EXPECT_EQ(stack.client->campaignNegativeKeywords(campaignId).size(), 1u);
    EXPECT_EQ(stack.client->adGroupNegativeKeywords(campaignId, report.adGroups[0].created->id).size(), 1u);
}

TEST_F(CreationE2E, TestModeSendsNoCreate) {
    SimInstance sim(92);
    LiveStack stack(sim);
    LiveCampaignCreator creator(*stack.client);
    const auto report = CreationRunner::run(creationE2EPlan(sim), creator, true, std::nullopt);
    EXPECT_TRUE(report.allSucceeded());
    EXPECT_EQ(report.campaign->id, -1);
    EXPECT_EQ(stack.transport->sentTo(stack.endpoints.apiBaseURL + "/campaigns"), 0);
    EXPECT_EQ(stack.transport->sentTo(stack.endpoints.apiBaseURL + "/keywords/bulk-create"), 0);
}

}  // namespace
}  // namespace zentor::e2e
