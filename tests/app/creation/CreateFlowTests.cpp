#include <QPointer>

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/creation/model/CreateFlow.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/SessionBids.h"
#include "ZentorCore/bids/BidHistoryText.h"
#include "ZentorCore/creation/CampaignCreating.h"
#include "app/models/AppModelFixture.h"
#include "tests/app/creation/CreateFixture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

// A creator that answers every call as told and counts the calls.
class FakeCreator : public CampaignCreating {
public:
    struct Script {
        bool campaignFails = false;
        bool keywordsFail = false;
        bool negativesFailWhole = false;
        WorkerGate* gate = nullptr;
        const char* createdStatus = "PAUSED";  // of the campaign and the ad group, as Apple spells it
    };
    // The modification time Apple's answer gives every created keyword.
    static constexpr const char* keywordStamp = "2026-03-10T09:00:00.000";
    explicit FakeCreator(Script script, int* calls) : script_(script), calls_(calls) {}

    CreatedEntity createCampaign(const CampaignDraft& draft, std::stop_token) override {
        count();
        if (script_.campaignFails) throw std::runtime_error("Apple said no");
        return CreatedEntity{901, draft.name, script_.createdStatus, {}};
    }
    CreatedEntity createAdGroup(const AdGroupDraft& draft, std::stop_token) override {
        count();
        return CreatedEntity{902, draft.name, script_.createdStatus, {}};
    }
    std::vector<CreateItemResult> addKeywords(std::int64_t, const std::vector<KeywordDraft>& keywords,
                                              std::stop_token) override {
        count();
        std::vector<CreateItemResult> results;
        for (const KeywordDraft& keyword : keywords) {
            CreateItemResult result{keyword.text, keyword.matchType};
            result.success = !script_.keywordsFail;
            if (script_.keywordsFail)
                result.errorMessage = "bad keyword";
            else {
                result.createdId = 5;
                result.appleStamp = keywordStamp;
            }
            results.push_back(result);
        }
        return results;
    }
    std::vector<CreateItemResult> addNegativeKeywords(const NegativeKeywordScope&,
                                                      const std::vector<NegativeKeywordDraft>& keywords,
                                                      std::stop_token) override {
        count();
        if (script_.negativesFailWhole) throw std::runtime_error("The whole call failed");
        std::vector<CreateItemResult> results;
        for (const NegativeKeywordDraft& keyword : keywords) {
            CreateItemResult result{keyword.text, keyword.matchType};
            result.success = true;
            result.createdId = 6;
            results.push_back(result);
        }
        return results;
    }

private:
    void count() {
        if (script_.gate) script_.gate->pass();
        ++*calls_;
    }
    Script script_;
    int* calls_;
};

CreationPlan newCampaignPlan() {
    CreationPlan plan;
    plan.campaign = CampaignDraft{"123456", "Brand", {"US"}, Money("50", "USD"), CreationStatus::paused, {}, {}};
    PlannedAdGroup group;
    group.draft.name = "Main";
    group.draft.defaultBid = Money("1.00", "USD");
    group.keywords.push_back(KeywordDraft{"alpha", KeywordMatchType::exact, {}});
    plan.adGroups.push_back(group);
    return plan;
}

CreationPlan keywordsPlan() {
    CreationPlan plan;
    plan.existingCampaign = ExistingCampaignRef{100, "Brand", Money("50", "USD")};
    PlannedAdGroup group;
    group.draft.name = "Main";
    group.draft.campaignId = 100;
    group.existingId = 200;
    group.keywords.push_back(KeywordDraft{"alpha", KeywordMatchType::exact, Money("1.00", "USD")});
    group.keywords.push_back(KeywordDraft{"beta", KeywordMatchType::broad, Money("1.00", "USD")});
    plan.adGroups.push_back(group);
    return plan;
}

CreationPlan campaignNegativesPlan() {
    CreationPlan plan;
    plan.existingCampaign = ExistingCampaignRef{100, "Brand", Money("50", "USD")};
    plan.campaignNegatives.push_back(NegativeKeywordDraft{"free", KeywordMatchType::exact});
    return plan;
}

// Flows whose live runs go through a fake creator.
class CreateFlowTest : public CreateFixture {
protected:
    ~CreateFlowTest() override { creatorGate.open(); }

    // A flow on the review step whose live runs go through a FakeCreator.
    CreateFlow* reviewFlow(FakeCreator::Script script = {}) {
        auto* flow = new CreateFlow(&session());
        flow->setCreatorFactory(
            [this, script](const AdsAPIClient&) { return std::make_unique<FakeCreator>(script, &creatorCalls); });
        flow->setStep(CreateFlow::Step::review);
        return flow;
    }

    // Runs to the end (report in and running over) and lets every reload finish.
    void runToEnd(CreateFlow* flow, const CreationPlan& plan, bool testMode) {
        appModel().setDryRun(testMode);
        flow->run(plan, &session(), &appModel(), "USD");
        ASSERT_TRUE(waitFor([&] { return !flow->running(); }));
        settle();
    }

    WorkerGate creatorGate;
    int creatorCalls = 0;
};

TEST(CreateFlowStep, OnlyZeroOneTwoMakeASteps) {
    EXPECT_EQ(CreateFlow::stepFromRaw(0), CreateFlow::Step::form);
    EXPECT_EQ(CreateFlow::stepFromRaw(1), CreateFlow::Step::review);
    EXPECT_EQ(CreateFlow::stepFromRaw(2), CreateFlow::Step::result);
    EXPECT_EQ(CreateFlow::stepFromRaw(3), std::nullopt);
    EXPECT_EQ(CreateFlow::stepFromRaw(-1), std::nullopt);
}

TEST_F(CreateFlowTest, StartsOnTheFormAndTellsOnlyAboutChanges) {
    CreateFlow flow;
    EXPECT_EQ(flow.step(), CreateFlow::Step::form);
    EXPECT_FALSE(flow.running());
    EXPECT_FALSE(flow.report());
    SignalLog steps(&flow, &CreateFlow::stepChanged);
    flow.setStep(CreateFlow::Step::form);
    flow.setStep(CreateFlow::Step::review);
    flow.setStep(CreateFlow::Step::review);
    EXPECT_EQ(steps.count(), 1);
}

TEST_F(CreateFlowTest, RunOffTheReviewStepDoesNothing) {
    CreateFlow* flow = reviewFlow();
    flow->setStep(CreateFlow::Step::form);
    SignalLog running(flow, &CreateFlow::runningChanged);
    flow->run(newCampaignPlan(), &session(), &appModel(), "USD");
    settle();
    EXPECT_EQ(running.count(), 0);
    EXPECT_FALSE(flow->report());
    EXPECT_EQ(flow->step(), CreateFlow::Step::form);
    EXPECT_EQ(creatorCalls, 0);
}

TEST_F(CreateFlowTest, SecondPressWhileRunningIsIgnored) {
    creatorGate.close();
    CreateFlow* flow = reviewFlow({false, false, false, &creatorGate});
    flow->run(newCampaignPlan(), &session(), &appModel(), "USD");
    EXPECT_TRUE(flow->running());
    ASSERT_TRUE(waitFor([&] { return creatorGate.someoneWaits(); }));
    flow->run(keywordsPlan(), &session(), &appModel(), "USD");
    creatorGate.open();
    ASSERT_TRUE(waitFor([&] { return !flow->running(); }));
    settle();
    ASSERT_TRUE(flow->report());
    ASSERT_TRUE(flow->report()->campaign);
    EXPECT_EQ(flow->report()->campaign->name, "Brand") << "the first press's plan ran";
    EXPECT_EQ(creatorCalls, 3) << "campaign, ad group, keywords: once";
}

TEST_F(CreateFlowTest, TestRunShowsTheResultAndNeverReloads) {
    CreateFlow* flow = reviewFlow();
    runToEnd(flow, newCampaignPlan(), true);
    ASSERT_TRUE(flow->report());
    EXPECT_TRUE(flow->report()->dryRun);
    EXPECT_EQ(flow->step(), CreateFlow::Step::result);
    EXPECT_EQ(creatorCalls, 0) << "nothing went to the live creator";
    EXPECT_EQ(reloads(), 0u);
}

TEST_F(CreateFlowTest, TestModeIsReadOnceAtTheStart) {
    creatorGate.close();
    CreateFlow* flow = reviewFlow({false, false, false, &creatorGate});
    appModel().setDryRun(false);
    flow->run(keywordsPlan(), &session(), &appModel(), "USD");
    ASSERT_TRUE(waitFor([&] { return creatorGate.someoneWaits(); }));
    appModel().setDryRun(true);
    creatorGate.open();
    ASSERT_TRUE(waitFor([&] { return !flow->running(); }));
    settle();
    ASSERT_TRUE(flow->report());
    EXPECT_FALSE(flow->report()->dryRun) << "turning test mode on mid-run changes nothing";
    EXPECT_GE(reloads(), 1u);
}

TEST_F(CreateFlowTest, RunningHoldsUntilTheReloadEndsWhileTheResultShows) {
    reloadGate.close();
    CreateFlow* flow = reviewFlow();
    appModel().setDryRun(false);
    flow->run(newCampaignPlan(), &session(), &appModel(), "USD");
    ASSERT_TRUE(waitFor([&] { return reloadGate.someoneWaits(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(flow->step(), CreateFlow::Step::result) << "the result shows during the reload";
    ASSERT_TRUE(flow->report());
    EXPECT_TRUE(flow->report()->campaign);
    EXPECT_TRUE(flow->running());
    EXPECT_TRUE(session().campaigns()->tree()->status()->loading());
    reloadGate.open();
    ASSERT_TRUE(waitFor([&] { return !flow->running(); }));
}

TEST_F(CreateFlowTest, WhichLiveRunsReload) {
    struct Case {
        const char* name;
        CreationPlan plan;
        FakeCreator::Script script;
        bool reloads;
    };
    const std::vector<Case> cases{
        {"new campaign", newCampaignPlan(), {}, true},
        {"campaign create failed", newCampaignPlan(), {true, false, false, nullptr}, false},
        {"keywords only, every one failed", keywordsPlan(), {false, true, false, nullptr}, true},
        {"campaign negatives with item results", campaignNegativesPlan(), {}, true},
        {"campaign negatives, whole call failed", campaignNegativesPlan(), {false, false, true, nullptr}, false},
    };
    for (const Case& each : cases) {
        const std::size_t before = reloads();
        CreateFlow* flow = reviewFlow(each.script);
        runToEnd(flow, each.plan, false);
        ASSERT_TRUE(flow->report()) << each.name;
        EXPECT_EQ(reloads() > before, each.reloads) << each.name;
        EXPECT_EQ(flow->step(), CreateFlow::Step::result) << each.name;
        flow->release();
    }
}

TEST_F(CreateFlowTest, RefusedPlanShowsTheResultWithoutSendingOrReloading) {
    CreateFlow* flow = reviewFlow();
    CreationPlan plan = newCampaignPlan();
    plan.campaign->dailyBudget = Money("50", "EUR");
    runToEnd(flow, plan, false);
    ASSERT_TRUE(flow->report());
    EXPECT_FALSE(flow->report()->refused.empty());
    EXPECT_EQ(flow->step(), CreateFlow::Step::result);
    EXPECT_EQ(creatorCalls, 0);
    EXPECT_EQ(reloads(), 0u);
}

TEST_F(CreateFlowTest, ClosedSheetStillGetsItsReportAndReload) {
    creatorGate.close();
    QPointer<CreateFlow> flow = reviewFlow({false, false, false, &creatorGate});
    appModel().setDryRun(false);
    SignalLog reports(flow.data(), &CreateFlow::reportChanged);
    flow->run(newCampaignPlan(), &session(), &appModel(), "USD");
    ASSERT_TRUE(waitFor([&] { return creatorGate.someoneWaits(); }));
    flow->release();
    QCoreApplication::processEvents();
    ASSERT_TRUE(flow) << "a running flow outlives its sheet";
    creatorGate.open();
    ASSERT_TRUE(waitFor([&] { return flow.isNull(); }));
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(creatorCalls, 3);
    EXPECT_GE(reloads(), 1u) << "the campaigns were read again";
}

TEST_F(CreateFlowTest, KeywordsCreatedLiveNeverReadAsEditedOutside) {
    // Apple's creation time lies weeks before the modification time its answer carries.
    const std::optional<std::string> createdAt = std::string("2026-01-20T08:00:00.000");
    const TimePoint now = *parseIsoSeconds("2026-03-10T10:00:00Z");
    auto note = [&](const std::string& modifiedAt) {
        return BidHistoryText::note(session().bids()->history(), 5, modifiedAt, createdAt, now, ZonedCalendar{"UTC"},
                                    [](const Money& bid) { return bid.amount; });
    };

    runToEnd(reviewFlow(), keywordsPlan(), true);
    EXPECT_TRUE(session().bids()->history().created.empty()) << "a test run created nothing at Apple";

    runToEnd(reviewFlow(), keywordsPlan(), false);
    EXPECT_EQ(session().bids()->history().createdStamp(5), FakeCreator::keywordStamp);
    EXPECT_FALSE(note(FakeCreator::keywordStamp).has_value());
    const auto later = note("2026-03-10T09:30:00.000");
    ASSERT_TRUE(later.has_value()) << "an edit after the creation still shows";
    EXPECT_EQ(later->kind, BidNote::Kind::external);

    // The stamps reach the app's history file, which every session of the app shares.
    session().bids()->flush();
    EXPECT_EQ(histories.history(session().key().adamId)->snapshot().createdStamp(5), FakeCreator::keywordStamp);
}

TEST_F(CreateFlowTest, AStatusFilterThatWouldHideTheCreatedCampaignOpensToAll) {
    struct Case {
        const char* name;
        StatusFilter before;
        const char* created;
        bool testMode;
        StatusFilter after;
    };
    const std::vector<Case> cases{
        {"paused campaign while Running shows", StatusFilter::running, "PAUSED", false, StatusFilter::all},
        {"paused campaign while Paused shows", StatusFilter::paused, "PAUSED", false, StatusFilter::paused},
        {"running campaign while Running shows", StatusFilter::running, "ENABLED", false, StatusFilter::running},
        {"running campaign while On hold shows", StatusFilter::onHold, "ENABLED", false, StatusFilter::all},
        {"a test run creates nothing to show", StatusFilter::running, "PAUSED", true, StatusFilter::running},
    };
    for (const Case& c : cases) {
        CampaignsModel& campaigns = *session().campaigns();
        campaigns.filters()->setFilters(DrillFilters(c.before, {"US"}));
        FakeCreator::Script script;
        script.createdStatus = c.created;
        CreateFlow* flow = reviewFlow(script);
        runToEnd(flow, newCampaignPlan(), c.testMode);
        EXPECT_EQ(campaigns.filters()->filters().status(), c.after) << c.name;
        EXPECT_EQ(campaigns.filters()->filters().countries(), std::set<std::string>{"US"}) << c.name;
        flow->release();
    }
}

// A root model with credentials over fake services, whose sessions create through a FakeCreator.
class CreateFlowSidebarTest : public AppModelTest {
protected:
    const AccountItem::State& stateOf(std::int64_t accountId) const { return account(accountId)->state; }

    std::int64_t campaignCount(std::int64_t accountId) const {
        const AccountItem::State& state = stateOf(accountId);
        if (state.kind() != AccountItem::State::Kind::ready || state.entries().empty()) return -1;
        return state.entries().front().campaignCount;
    }

    void runLive(const CreationPlan& plan, bool testMode) {
        AppSession* session = model->sessions()->session(AppKey{11, "123456"});
        ASSERT_NE(session, nullptr);
        auto* flow = new CreateFlow(session);
        flow->setCreatorFactory(
            [this](const AdsAPIClient&) { return std::make_unique<FakeCreator>(FakeCreator::Script{}, &calls); });
        flow->setStep(CreateFlow::Step::review);
        model->setDryRun(testMode);
        flow->run(plan, session, model.get(), "USD");
        ASSERT_TRUE(waitFor([&] { return !flow->running(); }));
        flow->release();
    }

    int calls = 0;
};

TEST_F(CreateFlowSidebarTest, ALiveNewCampaignCountsForItsAppAtOnce) {
    store->setStored(sampleCredentials());
    services.setAccounts({{11, std::string("Acme Ads")}});
    services.setCampaigns(11, {{101, "123456"}});
    makeModel();
    startAndWait();
    ASSERT_EQ(campaignCount(11), 1);
    // From now on Apple lists the campaign the run creates.
    services.setCampaigns(11, {{101, "123456"}, {901, "123456"}});

    runLive(newCampaignPlan(), true);
    runLive(keywordsPlan(), false);
    // Neither a test run nor keywords for a campaign Apple holds change the count.
    while (!pool.waitForDone(10)) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(campaignCount(11), 1);

    runLive(newCampaignPlan(), false);
    EXPECT_TRUE(waitFor([&] { return campaignCount(11) == 2; }));
}

TEST_F(CreateFlowTest, IdleFlowGoesWhenReleased) {
    QPointer<CreateFlow> flow = reviewFlow();
    flow->release();
    ASSERT_TRUE(waitFor([&] { return flow.isNull(); }));
}

}  // namespace
}  // namespace zentor::test
