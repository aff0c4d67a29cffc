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

// Delivers every request, but loses the answer of those sent to one address.
class AnswerLosingTransport : public HTTPTransport {
public:
    AnswerLosingTransport(std::shared_ptr<HTTPTransport> inner, std::string lostURL)
        : inner_(std::move(inner)), lostURL_(std::move(lostURL)) {}

    HTTPResponse send(const HTTPRequest& request, std::stop_token stop = {}) override {
        HTTPResponse response = inner_->send(request, stop);
        if (request.url == lostURL_) throw TransportError(TransportError::Kind::connectionLost, "Connection lost (56).", 56);
        return response;
    }

private:
    std::shared_ptr<HTTPTransport> inner_;
    std::string lostURL_;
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

TEST_F(CreationE2E, ALostCampaignAnswerIsReportedAsUnsure) {
    SimInstance sim(93);
    LiveStack stack(sim);
    auto losing = std::make_shared<AnswerLosingTransport>(stack.transport, stack.endpoints.apiBaseURL + "/campaigns");
    LiveCampaignCreator creator(AdsAPIClient(losing, stack.tokens, sim.org(), stack.endpoints.apiBaseURL, stack.sleeper.sleeper()));
    const auto report = CreationRunner::run(creationE2EPlan(sim), creator, false, std::nullopt);

    EXPECT_TRUE(report.campaignUnknown);
    EXPECT_FALSE(report.allSucceeded());
    const auto lines = report.resultLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].tone, CreationResultLine::Tone::unsure);
    EXPECT_EQ(lines[0].title, "The campaign may or may not have been created");
    EXPECT_EQ(stack.transport->sentTo(stack.endpoints.apiBaseURL + "/campaigns"), 1);
    EXPECT_EQ(report.adGroups.at(0).error, "Skipped because the campaign may not have been created.");
    // The simulator does hold it, which is why the report must not say it was not created.
    const auto campaigns = stack.client->campaigns(std::nullopt);
    EXPECT_TRUE(std::any_of(campaigns.begin(), campaigns.end(), [](const Campaign& c) { return c.name == "E2E Creation"; }));
}

}  // namespace
}  // namespace zentor::e2e
