#include "ZentorCore/creation/CreationRunner.h"
#include "ZentorCore/creation/LiveCampaignCreator.h"
#include "ZentorCore/platform/NumberText.h"
#include "tests/core/e2e/E2ESupport.h"
#include "tools/ads-sim/SimAccount.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        if (request.url == lostURL_)
            throw TransportError(TransportError::Kind::connectionLost, "Connection lost (56).", 56);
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
    plan.campaign =
        CampaignDraft{adamId, "E2E Creation", {"us"}, Money("50.00", currency), CreationStatus::paused, {}, {}};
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

// Where a created item lives in the simulator.
struct ItemPlace {
    std::int64_t campaignId = 0;
    std::optional<std::int64_t> adGroupId;  // none: a campaign-level negative keyword
};

// The highest id the simulator has handed out; every record a run adds has a higher one.
std::int64_t newestId(SimInstance& sim) {
    std::int64_t newest = 0;
    for (const auto& campaign : sim.account().campaigns) newest = std::max(newest, campaign.id);
    for (const auto& group : sim.account().adGroups) newest = std::max(newest, group.id);
    for (const auto& keyword : sim.account().keywords) newest = std::max(newest, keyword.id);
    for (const auto& keyword : sim.account().negativeKeywords) newest = std::max(newest, keyword.id);
    return newest;
}

// The id of the keyword (or negative keyword) that the run added at that place with that
// text and match type.
std::optional<std::int64_t> addedItem(SimInstance& sim, std::int64_t newestBefore, const ItemPlace& place,
                                      const CreateItemResult& result, bool negative) {
    const std::string matchType = rawValue(result.matchType);
    if (negative) {
        for (const sim::SimNegativeKeyword& keyword : sim.account().negativeKeywords) {
            if (keyword.id > newestBefore && keyword.campaignId == place.campaignId &&
                keyword.adGroupId == place.adGroupId && keyword.text == result.text && keyword.matchType == matchType)
                return keyword.id;
        }
        return std::nullopt;
    }
    for (const sim::SimKeyword& keyword : sim.account().keywords) {
        if (keyword.id > newestBefore && keyword.adGroupId == place.adGroupId && keyword.text == result.text &&
            keyword.matchType == matchType)
            return keyword.id;
    }
    return std::nullopt;
}

// A success is only reported for what the run added to the simulator, under the reported
// id; an item reported as refused or not sent was not added. Unknown outcomes may go
// either way.
void expectResultsMatchTheSimulator(SimInstance& sim, std::int64_t newestBefore, const ItemPlace& place,
                                    const std::vector<CreateItemResult>& results, bool negative) {
    for (const CreateItemResult& result : results) {
        SCOPED_TRACE(result.text);
        const std::optional<std::int64_t> added = addedItem(sim, newestBefore, place, result, negative);
        if (result.success) {
            EXPECT_TRUE(added.has_value()) << "reported created, but the simulator lacks it";
            if (added && result.createdId) {
                EXPECT_EQ(*result.createdId, *added);
            }
        } else if (!result.unknown) {
            EXPECT_FALSE(added.has_value()) << "reported as not created, but the simulator holds it";
        }
    }
}

// Every outcome of a run held against the simulator: the campaign, the ad groups, and each
// keyword and negative keyword. `newestBefore` is newestId() before the run.
void expectReportMatchesTheSimulator(SimInstance& sim, std::int64_t newestBefore, const CreationPlan& plan,
                                     const CreationReport& report) {
    if (plan.campaign) {
        const sim::SimCampaign* campaign = nullptr;
        for (const sim::SimCampaign& held : sim.account().campaigns)
            if (held.id > newestBefore && held.name == plan.campaign->name) campaign = &held;
        if (report.campaign) {
            ASSERT_NE(campaign, nullptr) << "the campaign was reported created, but the simulator lacks it";
            EXPECT_EQ(report.campaign->id, campaign->id);
        } else if (!report.campaignUnknown) {
            EXPECT_EQ(campaign, nullptr) << "the campaign was reported as not created, but the simulator holds it";
        }
    }
    if (!report.campaign && !plan.existingCampaign) return;  // nothing below was sent
    const std::int64_t campaignId = plan.existingCampaign ? plan.existingCampaign->id : report.campaign->id;
    expectResultsMatchTheSimulator(sim, newestBefore, {campaignId, std::nullopt}, report.campaignNegativeResults, true);
    for (std::size_t i = 0; i < report.adGroups.size(); ++i) {
        const AdGroupOutcome& outcome = report.adGroups[i];
        SCOPED_TRACE(outcome.name);
        std::optional<std::int64_t> groupId = plan.adGroups.at(i).existingId;
        for (std::size_t index : sim.account().adGroupsOfCampaign(campaignId)) {
            const sim::SimAdGroup& group = sim.account().adGroups[index];
            if (group.id > newestBefore && group.name == outcome.name) groupId = group.id;
        }
        if (!outcome.created) {
            if (!outcome.unknown) {
                EXPECT_EQ(groupId, std::nullopt) << "reported as not created, but the simulator holds it";
            }
            continue;
        }
        ASSERT_TRUE(groupId.has_value()) << "reported created, but the simulator lacks it";
        EXPECT_EQ(outcome.created->id, *groupId);
        expectResultsMatchTheSimulator(sim, newestBefore, {campaignId, *groupId}, outcome.keywordResults, false);
        expectResultsMatchTheSimulator(sim, newestBefore, {campaignId, *groupId}, outcome.negativeResults, true);
    }
}

TEST_F(CreationE2E, LiveRunCreatesEverythingTheQueriesThenList) {
    SimInstance sim(91);
    LiveStack stack(sim);
    const std::int64_t newestBefore = newestId(sim);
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
            EXPECT_TRUE(std::any_of(keywords.begin(), keywords.end(), [&](const Keyword& k) {
                return k.id == *result.createdId;
            })) << result.text;
        }
    }
    EXPECT_EQ(stack.client->campaignNegativeKeywords(campaignId).size(), 1u);
    EXPECT_EQ(stack.client->adGroupNegativeKeywords(campaignId, report.adGroups[0].created->id).size(), 1u);
    expectReportMatchesTheSimulator(sim, newestBefore, creationE2EPlan(sim), report);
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
    LiveCampaignCreator creator(
        AdsAPIClient(losing, stack.tokens, sim.org(), stack.endpoints.apiBaseURL, stack.sleeper.sleeper()));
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
    EXPECT_TRUE(
        std::any_of(campaigns.begin(), campaigns.end(), [](const Campaign& c) { return c.name == "E2E Creation"; }));
}

// Faults on numbered requests: request 1 is the token request; the creates follow one at a
// time in the runner's order.

// 250 keywords for an existing ad group, one of which it already holds, with the connection
// dropped while the second chunk's answer arrives.
TEST_F(CreationE2E, ADuplicateAndADroppedChunkAreEachReportedAsTheyHappened) {
    SimInstance sim(94, [](sim::SimOptions& options) { options.faults.scheduled = {{3, {sim::FaultKind::drop, 0}}}; });
    LiveStack stack(sim);
    // Copies: the run adds to the simulator's lists.
    const sim::SimCampaign campaign = sim.account().campaigns.front();
    const sim::SimAdGroup group = sim.account().adGroups[sim.account().adGroupsOfCampaign(campaign.id).front()];
    const sim::SimKeyword existing = sim.account().keywords[sim.account().keywordsOfCampaign(campaign.id).front()];
    ASSERT_EQ(existing.adGroupId, group.id);

    CreationPlan plan;
    plan.existingCampaign = ExistingCampaignRef{campaign.id, campaign.name, std::nullopt};
    PlannedAdGroup planned;
    planned.draft.name = group.name;
    planned.existingId = group.id;
    planned.existingKeywordCount = static_cast<std::int64_t>(sim.account().keywordsOfCampaign(campaign.id).size());
    constexpr std::size_t duplicateAt = 37;
    for (std::size_t i = 0; i < 250; ++i) {
        if (i == duplicateAt) {
            planned.keywords.push_back({existing.text, *parseKeywordMatchType(existing.matchType), {}});
        } else {
            planned.keywords.push_back(
                {"bulk keyword " + formatInt(static_cast<std::int64_t>(i)), KeywordMatchType::exact, {}});
        }
    }
    plan.adGroups.push_back(planned);
    const std::size_t heldBefore = sim.account().keywords.size();
    const std::int64_t newestBefore = newestId(sim);

    LiveCampaignCreator creator(*stack.client);
    const CreationReport report = CreationRunner::run(plan, creator, false, std::nullopt);
    ASSERT_TRUE(report.refused.empty()) << report.refused.front();
    ASSERT_EQ(report.adGroups.size(), 1u);
    const std::vector<CreateItemResult>& results = report.adGroups[0].keywordResults;
    ASSERT_EQ(results.size(), 250u);
    EXPECT_EQ(stack.transport->sentTo(stack.endpoints.apiBaseURL + "/keywords/bulk-create"), 2);

    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        const CreateItemResult& result = results[i];
        EXPECT_EQ(result.text, planned.keywords[i].text);
        if (i == duplicateAt) {
            EXPECT_FALSE(result.success);
            EXPECT_FALSE(result.unknown);
            EXPECT_EQ(result.errorMessage, "The keyword " + existing.text + " already exists in this ad group");
        } else if (i < 100) {
            EXPECT_TRUE(result.success);
            EXPECT_TRUE(result.createdId.has_value());
        } else if (i < 200) {
            EXPECT_FALSE(result.success);
            EXPECT_TRUE(result.unknown);
            EXPECT_FALSE(result.notSent);
            ASSERT_TRUE(result.errorMessage.has_value());
            EXPECT_TRUE(result.errorMessage->starts_with("Connection lost ("));
            EXPECT_TRUE(
                result.errorMessage->ends_with("); this may or may not have been created. Check before retrying."))
                << *result.errorMessage;
        } else {
            EXPECT_FALSE(result.success);
            EXPECT_TRUE(result.notSent);
            EXPECT_EQ(result.errorMessage, "Not sent because an earlier batch failed.");
        }
    }
    EXPECT_FALSE(report.allSucceeded());
    EXPECT_EQ(report.failedItemCount(), 151u);
    // The dropped chunk did reach the simulator, which is why its outcome is unknown rather
    // than failed; the third chunk never left.
    EXPECT_EQ(sim.account().keywords.size(), heldBefore + 99 + 100);
    expectReportMatchesTheSimulator(sim, newestBefore, plan, report);
}

// A server error on each negative-keyword create: every negative keyword of that request
// fails with the server's own text, and the run goes on.
TEST_F(CreationE2E, AServerErrorOnNegativesFailsEachWithTheServersText) {
    // 2 the campaign, 3 its negatives, 4 and 5 the first ad group and its keywords, 6 its
    // negatives, 7 to 9 the second ad group.
    SimInstance sim(95, [](sim::SimOptions& options) {
        options.faults.scheduled = {{3, {sim::FaultKind::serverError, 500}}, {6, {sim::FaultKind::serverError, 503}}};
    });
    LiveStack stack(sim);
    CreationPlan plan = creationE2EPlan(sim);
    plan.campaignNegatives.push_back({"gratis", KeywordMatchType::exact});
    const std::int64_t newestBefore = newestId(sim);
    LiveCampaignCreator creator(*stack.client);
    const CreationReport report = CreationRunner::run(plan, creator, false, std::nullopt);
    ASSERT_TRUE(report.campaign.has_value()) << report.campaignError.value_or("");

    ASSERT_EQ(report.campaignNegativeResults.size(), 2u);
    for (const CreateItemResult& result : report.campaignNegativeResults) {
        SCOPED_TRACE(result.text);
        EXPECT_FALSE(result.success);
        EXPECT_FALSE(result.unknown);
        EXPECT_FALSE(result.notSent);
        EXPECT_EQ(result.errorMessage, "Apple Ads API error 500 INTERNAL_ERROR: Internal server error");
    }
    ASSERT_EQ(report.adGroups.size(), 2u);
    ASSERT_EQ(report.adGroups[0].negativeResults.size(), 1u);
    const CreateItemResult& groupNegative = report.adGroups[0].negativeResults[0];
    EXPECT_FALSE(groupNegative.success);
    ASSERT_TRUE(groupNegative.errorMessage.has_value());
    EXPECT_TRUE(groupNegative.errorMessage->starts_with("Apple Ads API error 503: ")) << *groupNegative.errorMessage;
    EXPECT_NE(groupNegative.errorMessage->find("503 Service Unavailable"), std::string::npos)
        << *groupNegative.errorMessage;
    // Neither stopped what followed.
    for (const AdGroupOutcome& outcome : report.adGroups) {
        SCOPED_TRACE(outcome.name);
        ASSERT_TRUE(outcome.created.has_value());
        for (const CreateItemResult& result : outcome.keywordResults) EXPECT_TRUE(result.success) << result.text;
    }
    ASSERT_EQ(report.adGroups[1].negativeResults.size(), 1u);
    EXPECT_TRUE(report.adGroups[1].negativeResults[0].success);
    EXPECT_FALSE(report.allSucceeded());
    EXPECT_TRUE(stack.client->campaignNegativeKeywords(report.campaign->id).empty());
    expectReportMatchesTheSimulator(sim, newestBefore, plan, report);
}

// Faults at random rates on every create: whatever the run reports as created is in the
// simulator, and whatever it reports as not created is not.
TEST_F(CreationE2E, RandomFaultsNeverReportASuccessTheSimulatorLacks) {
    int faulted = 0;
    for (std::uint64_t accountSeed : {201u, 202u, 203u, 204u, 205u, 206u, 207u, 208u}) {
        SCOPED_TRACE("seed " + formatInt(static_cast<std::int64_t>(accountSeed)));
        SimInstance sim(accountSeed, [](sim::SimOptions& options) {
            options.faults.rate5xx = 0.15;
            options.faults.dropRate = 0.15;
            options.faults.malformedRate = 0.1;
        });
        LiveStack stack(sim);
        CreationPlan plan = creationE2EPlan(sim);
        for (PlannedAdGroup& group : plan.adGroups) {
            for (int i = 0; i < 120; ++i)
                group.keywords.push_back({group.draft.name + " extra " + formatInt(i), KeywordMatchType::broad, {}});
        }
        const std::int64_t newestBefore = newestId(sim);
        LiveCampaignCreator creator(*stack.client);
        const CreationReport report = CreationRunner::run(plan, creator, false, std::nullopt);
        if (!report.allSucceeded()) ++faulted;
        expectReportMatchesTheSimulator(sim, newestBefore, plan, report);
    }
    // The rates are high enough that most runs meet a fault.
    EXPECT_GT(faulted, 0);
}

}  // namespace
}  // namespace zentor::e2e
