/*
 * Runs creation plans against a fake creator and checks which calls are made, in what order, and
 * what the report says afterwards. The fake writes each call down as a short text and then passes
 * that text to a hook, which can throw or request a stop at a chosen step. Ids come from one
 * rising counter, so an id in a later call proves which earlier answer it was taken from. The
 * tests cover refusal, dry runs, live order, definite and unknown failures, and cancellation.
 */
#include "ZentorCore/api/AdsAPIError.h"
#include "ZentorCore/creation/CreationRunner.h"
#include "ZentorCore/platform/HTTP.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zentor {
namespace {

// Records every call and answers with made-up ids; a step can be told to throw.
class RecordingCreator : public CampaignCreating {
public:
    // Each entry is the kind of step, a space, and then a name or an id. The space matters when
    // matching: "campaign " does not match "campaignNegatives 100".
    std::vector<std::string> calls;
    // The drafts are kept whole because the call text holds only the name, and a test needs the
    // campaign id that was sent.
    std::vector<AdGroupDraft> adGroupDrafts;
    // Gets the text of the call; throwing from it makes that step fail. The default does nothing,
    // so it can be called without a check.
    std::function<void(const std::string&)> failAt = [](const std::string&) {};
    // Shared by all kinds of objects. For the standard plan the campaign takes 100, its two
    // negatives 101 and 102, and the first ad group 103.
    std::int64_t nextId = 100;

    CreatedEntity createCampaign(const CampaignDraft& draft, std::stop_token) override {
        record("campaign " + draft.name);
        return CreatedEntity{nextId++, draft.name, "PAUSED", {}};
    }
    CreatedEntity createAdGroup(const AdGroupDraft& draft, std::stop_token) override {
        // Stored before the hook runs, so the draft of a failing call is kept as well.
        adGroupDrafts.push_back(draft);
        record("adGroup " + draft.name);
        return CreatedEntity{nextId++, draft.name, "PAUSED", {}};
    }
    std::vector<CreateItemResult> addKeywords(std::int64_t adGroupId, const std::vector<KeywordDraft>& keywords,
                                              std::stop_token) override {
        record("keywords " + std::to_string(adGroupId));
        std::vector<CreateItemResult> results;
        // One successful result per keyword, in the order given; each takes the next id and so
        // moves on the ids of later ad groups.
        for (const auto& keyword : keywords)
            results.push_back({keyword.text, keyword.matchType, nextId++, true, {}, false, false});
        return results;
    }
    std::vector<CreateItemResult> addNegativeKeywords(const NegativeKeywordScope& scope,
                                                      const std::vector<NegativeKeywordDraft>& keywords,
                                                      std::stop_token) override {
        // The scope decides the prefix, so tests can tell campaign negatives from ad group
        // negatives by the text alone.
        record(std::string(scope.kind == NegativeKeywordScope::Kind::campaign ? "campaignNegatives "
                                                                              : "adGroupNegatives ") +
               std::to_string(scope.id));
        std::vector<CreateItemResult> results;
        for (const auto& keyword : keywords)
            results.push_back({keyword.text, keyword.matchType, nextId++, true, {}, false, false});
        return results;
    }

private:
    // The call is listed before the hook runs, so a step that throws still shows up in the list.
    void record(const std::string& call) {
        calls.push_back(call);
        failAt(call);
    }
};

// Built anew on each call, so a test can throw one and compare the report with the description of
// another. The runner treats it as a definite failure, not as an unknown outcome.
AdsAPIError runnerServerError() { return AdsAPIError::api(500, std::nullopt, "Server error."); }

CampaignDraft runnerCampaignDraft() {
    return CampaignDraft{"123", "Camp", {"US"}, Money("50", "USD"), CreationStatus::paused, {}, {}};
}

PlannedAdGroup runnerNewGroup(std::string name, std::vector<std::string> keywords = {}) {
    PlannedAdGroup group;
    group.draft.campaignId = 999;  // whatever the plan holds, the run's campaign id is sent
    group.draft.name = std::move(name);
    group.draft.defaultBid = Money("1.00", "USD");
    // The parameter is the function's own copy, so its texts can be moved out. These keywords have
    // no bid of their own.
    for (auto& text : keywords) group.keywords.push_back({std::move(text), KeywordMatchType::exact, {}});
    return group;
}

// Nine objects in all: the campaign, two negatives, and two ad groups with two keywords each. The
// ids expected in the tests depend on these numbers, so a change here shifts them.
CreationPlan runnerNewCampaignPlan() {
    CreationPlan plan;
    plan.campaign = runnerCampaignDraft();
    plan.campaignNegatives = {{"N1", KeywordMatchType::broad}, {"N2", KeywordMatchType::broad}};
    plan.adGroups = {runnerNewGroup("G1", {"a", "b"}), runnerNewGroup("G2", {"c", "d"})};
    return plan;
}

TEST(CreationRunnerRun, RefusedPlanSendsNothing) {
    RecordingCreator creator;
    // This is a live run, so it is the refusal that keeps the creator from being called. Both
    // reasons are reported together, not just the first.
    const auto report = CreationRunner::run(CreationPlan{}, creator, false, std::nullopt);
    EXPECT_EQ(report.refused,
              (std::vector<std::string>{"There is no campaign to create or add to.", "The plan creates nothing."}));
    EXPECT_TRUE(creator.calls.empty());
    EXPECT_TRUE(report.adGroups.empty());
    EXPECT_FALSE(report.allSucceeded());
}

TEST(CreationRunnerRun, DryRunHandsOutIdsInOrder) {
    RecordingCreator live;
    // The creator is handed over but must stay untouched, because a dry run makes up its own
    // answers.
    const auto report = CreationRunner::run(runnerNewCampaignPlan(), live, true, std::nullopt);
    EXPECT_TRUE(live.calls.empty());
    EXPECT_TRUE(report.dryRun);
    EXPECT_TRUE(report.allSucceeded());
    // Made-up ids count down from -1 in the order of the steps: campaign, its negatives, then each
    // ad group followed by its own keywords, ending at -9.
    EXPECT_EQ(report.campaign->id, -1);
    EXPECT_EQ(report.campaignNegativeResults.at(0).createdId, -2);
    EXPECT_EQ(report.campaignNegativeResults.at(1).createdId, -3);
    ASSERT_EQ(report.adGroups.size(), 2u);
    EXPECT_EQ(report.adGroups[0].created->id, -4);
    EXPECT_EQ(report.adGroups[0].keywordResults.at(0).createdId, -5);
    EXPECT_EQ(report.adGroups[0].keywordResults.at(1).createdId, -6);
    EXPECT_EQ(report.adGroups[1].created->id, -7);
    EXPECT_EQ(report.adGroups[1].keywordResults.at(0).createdId, -8);
    EXPECT_EQ(report.adGroups[1].keywordResults.at(1).createdId, -9);
    // A second test run starts again at -1.
    EXPECT_EQ(CreationRunner::run(runnerNewCampaignPlan(), live, true, std::nullopt).campaign->id, -1);
}

TEST(CreationRunnerRun, LiveRunCallsInOrderWithTheRunsCampaignId) {
    RecordingCreator creator;
    auto plan = runnerNewCampaignPlan();
    PlannedAdGroup existing;
    existing.draft.name = "Old";
    // An existing group needs no call to create it, so its negatives go straight to id 55.
    existing.existingId = 55;
    existing.negativeKeywords = {{"free", KeywordMatchType::exact}};
    plan.adGroups.push_back(existing);
    const auto report = CreationRunner::run(plan, creator, false, std::string("USD"));
    // The ids follow from the counter: G1 gets 103 and its keywords 104 and 105, so G2 gets 106.
    // Each keyword call must carry the id that was just returned for its own group.
    EXPECT_EQ(creator.calls,
              (std::vector<std::string>{"campaign Camp", "campaignNegatives 100", "adGroup G1", "keywords 103",
                                        "adGroup G2", "keywords 106", "adGroupNegatives 55"}));
    // The plan's drafts hold 999, so 100 here can only come from the campaign created in this run.
    for (const auto& draft : creator.adGroupDrafts) EXPECT_EQ(draft.campaignId, 100);
    // For an existing group the entity is filled from the plan's id and name; the status stays
    // empty because nothing was asked.
    EXPECT_EQ(report.adGroups.at(2).created, (CreatedEntity{55, "Old", std::nullopt, {}}));
    EXPECT_TRUE(report.adGroups.at(2).wasExisting);
    EXPECT_TRUE(report.allSucceeded());
}

TEST(CreationRunnerRun, FailedCampaignSkipsEverything) {
    RecordingCreator creator;
    creator.failAt = [](const std::string& call) {
        if (call.starts_with("campaign ")) throw runnerServerError();
    };
    const auto report = CreationRunner::run(runnerNewCampaignPlan(), creator, false, std::nullopt);
    // Everything after the campaign needs its id, so the failed call is the only one made.
    EXPECT_EQ(creator.calls.size(), 1u);
    EXPECT_FALSE(report.campaignUnknown);
    ASSERT_EQ(report.adGroups.size(), 2u);
    // Skipped groups still get an entry with a reason, so the report accounts for the whole plan.
    for (const auto& group : report.adGroups) {
        EXPECT_EQ(group.error, "Skipped because the campaign was not created.");
        EXPECT_FALSE(group.created);
        EXPECT_TRUE(group.keywordResults.empty());
    }
    EXPECT_EQ(report.resultLines().at(0).title, "The campaign was not created");
    EXPECT_FALSE(report.allSucceeded());
}

TEST(CreationRunnerRun, UnknownOutcomesOfContainers) {
    struct Case {
        std::string name;
        std::function<void()> fail;
        bool unknown;
    };
    // The outcome is unknown when the request may have arrived: after a timeout, a lost connection
    // or an unreadable answer, the object may exist. If no connection was made, nothing can have
    // been created, so that is a plain failure.
    const std::vector<Case> cases = {
        {"timed out", [] { throw TransportError(TransportError::Kind::timedOut, "The request timed out.", 28); }, true},
        {"connection lost",
         [] { throw TransportError(TransportError::Kind::connectionLost, "Connection lost (56).", 56); }, true},
        {"unreadable answer", [] { throw AdsAPIError::decoding("The answer could not be read."); }, true},
        {"cannot connect", [] { throw TransportError(TransportError::Kind::cannotConnect, "Cannot connect.", 7); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCreator campaignFails;
        campaignFails.failAt = [&](const std::string& call) {
            if (call.starts_with("campaign ")) c.fail();
        };
        const auto report = CreationRunner::run(runnerNewCampaignPlan(), campaignFails, false, std::nullopt);
        EXPECT_EQ(report.campaignUnknown, c.unknown);
        EXPECT_EQ(report.adGroups.at(0).error, c.unknown ? "Skipped because the campaign may not have been created."
                                                         : "Skipped because the campaign was not created.");
        EXPECT_EQ(report.resultLines().at(0).tone,
                  c.unknown ? CreationResultLine::Tone::unsure : CreationResultLine::Tone::problem);
        EXPECT_FALSE(report.allSucceeded());

        // The same failures again, now at the first ad group. The uncertainty must stay with that
        // group, and the second one is still created.
        RecordingCreator adGroupFails;
        adGroupFails.failAt = [&](const std::string& call) {
            if (call == "adGroup G1") c.fail();
        };
        const auto groups = CreationRunner::run(runnerNewCampaignPlan(), adGroupFails, false, std::nullopt);
        EXPECT_EQ(groups.adGroups.at(0).unknown, c.unknown);
        EXPECT_FALSE(groups.adGroups.at(0).created);
        EXPECT_FALSE(groups.adGroups.at(1).unknown);
        EXPECT_TRUE(groups.adGroups.at(1).created);
        EXPECT_FALSE(groups.allSucceeded());
    }
}

TEST(CreationRunnerRun, LaterStepsGoOnAfterFailures) {
    RecordingCreator creator;
    // Lets only the first keyword call fail, so that the second ad group can show that the run
    // goes on.
    bool keywordsFailed = false;
    creator.failAt = [&](const std::string& call) {
        if (call.starts_with("campaignNegatives")) throw runnerServerError();
        if (call.starts_with("keywords") && !keywordsFailed) {
            keywordsFailed = true;
            throw runnerServerError();
        }
    };
    auto plan = runnerNewCampaignPlan();
    // Gives the first group a step after its keywords, to show that this step is dropped once the
    // keywords fail.
    plan.adGroups[0].negativeKeywords = {{"x", KeywordMatchType::exact}};
    const auto report = CreationRunner::run(plan, creator, false, std::nullopt);
    EXPECT_EQ(report.campaignNegativeError, runnerServerError().description());
    // The group stays marked as created although its error is set: the error belongs to the later
    // step.
    EXPECT_TRUE(report.adGroups[0].created);
    EXPECT_EQ(report.adGroups[0].error, runnerServerError().description());
    EXPECT_TRUE(report.adGroups[0].keywordResults.empty());
    EXPECT_TRUE(report.adGroups[0].negativeResults.empty());
    EXPECT_EQ(report.adGroups[1].keywordResults.size(), 2u);
    // Empty results alone could also mean a failed call, so the list of calls proves that none was
    // made.
    EXPECT_EQ(std::count_if(creator.calls.begin(), creator.calls.end(),
                            [](const std::string& call) { return call.starts_with("adGroupNegatives"); }),
              0);
    EXPECT_FALSE(report.allSucceeded());
}

TEST(CreationRunnerRun, StopEndsTheRunWithCancellation) {
    RecordingCreator creator;
    std::stop_source source;
    creator.failAt = [&](const std::string& call) {
        // The stop arrives during the call, yet the fake still answers normally. The runner itself
        // has to notice it before it sends the keywords.
        if (call == "adGroup G1") source.request_stop();
    };
    // Cancellation leaves as an exception, so the caller gets no report of what had already been
    // created.
    EXPECT_THROW(CreationRunner::run(runnerNewCampaignPlan(), creator, false, std::nullopt, source.get_token()),
                 CancelledError);
    EXPECT_EQ(creator.calls.back(), "adGroup G1");
}

}  // namespace
}  // namespace zentor
