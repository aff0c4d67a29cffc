#include <QLabel>
#include <QPushButton>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/creation/AddKeywordsSheet.h"
#include "Zentor/creation/AddNegativesSheet.h"
#include "Zentor/creation/CreateShell.h"
#include "Zentor/creation/NewAdGroupSheet.h"
#include "Zentor/creation/NewCampaignSheet.h"
#include "Zentor/creation/model/AddKeywordsSheetModel.h"
#include "Zentor/creation/model/AddNegativesSheetModel.h"
#include "Zentor/creation/model/CreateFlow.h"
#include "Zentor/creation/model/NewAdGroupSheetModel.h"
#include "Zentor/creation/model/NewCampaignSheetModel.h"
#include "Zentor/models/AppModel.h"
#include "ZentorCore/creation/CreateSheetText.h"
#include "app/helpers/QtWait.h"
#include "core/e2e/E2ESupport.h"
#include "helpers/ScopedICULocale.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

namespace zentor::test::create_sheets_e2e {

// The four create sheets against the simulator in this process, behind the real token
// provider, libcurl transport and API client, from the filled form to the result.
class CreateSheetsE2ETest : public SessionFixture {
protected:
    static void SetUpTestSuite() { curlGlobalInit(); }

    CreateSheetsE2ETest()
        : sim(20260401, [this](sim::SimOptions& options) { options.logPath = (folder / "requests.log").string(); }),
          stack(sim) {
        AppModelDependencies modelDeps;
        modelDeps.defaults = std::make_shared<InMemoryDefaults>();
        modelDeps.mask = &mask;
        modelDeps.pool = &pool;
        modelDeps.bidHistoryDirectory = folder / "model-history";
        appModel = std::make_unique<AppModel>(std::move(modelDeps));
        auto deps = dependencies();
        appKey = AppKey{sim.org(), sim.app().adamId};
        deps.bidHistory = histories.history(appKey.adamId);
        sessions.push_back(std::make_unique<AppSession>(appKey, *stack.client, appModel.get(), std::move(deps)));
        reload();
    }
    ~CreateSheetsE2ETest() override {
        sessions.clear();
        pool.waitForDone();
    }

    AppSession& live() { return *sessions.front(); }
    CampaignsModel& campaigns() { return *live().campaigns(); }

    void reload() {
        bool loaded = false;
        campaigns().range()->refresh(true, false, [&loaded] { loaded = true; });
        ASSERT_TRUE(waitFor([&] { return loaded; }, 60000));
        ASSERT_TRUE(campaigns().tree()->result());
    }

    // The first shown campaign.
    const CampaignNode* loadedCampaign() {
        const auto& shown = campaigns().tree()->result()->campaigns;
        return shown.empty() ? nullptr : &shown.front();
    }

    std::vector<std::string> loggedRequests() {
        std::ifstream log(folder / "requests.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }
    bool logged(const std::string& piece, std::size_t from = 0) {
        const auto lines = loggedRequests();
        return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end(),
                           [&](const std::string& line) { return line.find(piece) != std::string::npos; });
    }

    // Review, create, and wait for the run and its reload to end.
    static void createFrom(CreateSheet& sheet) {
        sheet.sheetModel()->recomputeNow();
        CreateShell* shell = sheet.shell();
        ASSERT_TRUE(shell->plan()) << shell->statusLabel()->text().toStdString();
        shell->reviewButton()->click();
        ASSERT_EQ(sheet.flow()->step(), CreateFlow::Step::review);
        ASSERT_TRUE(shell->problems().empty()) << shell->problems().front();
        ASSERT_TRUE(shell->createButton()->isEnabled());
        shell->createButton()->click();
        ASSERT_TRUE(waitFor([&] { return sheet.flow()->report() && !sheet.flow()->running(); }, 60000));
        EXPECT_EQ(sheet.flow()->step(), CreateFlow::Step::result);
    }

    static bool holdsName(const std::vector<CampaignNode>& nodes, const std::string& name) {
        return std::any_of(nodes.begin(), nodes.end(), [&](const CampaignNode& n) { return n.name == name; });
    }

    ScopedICULocale locale{"en_US"};
    e2e::SimInstance sim;
    e2e::LiveStack stack;
    AppKey appKey;
    std::unique_ptr<AppModel> appModel;
};

TEST_F(CreateSheetsE2ETest, NewCampaignTestRunSendsNothingAndReloadsNothing) {
    appModel->setDryRun(true);
    NewCampaignSheet sheet(&live(), &mask);
    sheet.model()->edit([](NewCampaignState& s) {
        s.name = "E2E Spring";
        s.budgetText = "50";
        s.withAdGroup = true;
        s.groupName = "Core";
        s.groupBidText = "1";
        s.keywordText = "alpha e2e\nbeta e2e";
    });
    const std::size_t before = loggedRequests().size();
    createFrom(sheet);
    ASSERT_TRUE(sheet.flow()->report()->dryRun);
    EXPECT_EQ(CreateSheetText::resultHeadline(*sheet.flow()->report()),
              "Test run: everything worked, nothing was sent to Apple Ads");
    EXPECT_FALSE(logged("POST /v1/campaigns ", before));
    EXPECT_FALSE(logged(" /campaigns status", before)) << "nothing created";
    EXPECT_EQ(loggedRequests().size(), before) << "no request at all, no reload";
}

TEST_F(CreateSheetsE2ETest, NewCampaignLiveIsHeldBySimulatorAndShownAfterTheReload) {
    NewCampaignSheet sheet(&live(), &mask);
    sheet.model()->edit([](NewCampaignState& s) {
        s.name = "E2E Summer";
        s.countries = "us, gb";
        s.budgetText = "40";
        s.withAdGroup = true;
        s.groupName = "Core";
        s.groupBidText = "1.20";
        s.keywordText = "gamma e2e";
    });
    createFrom(sheet);
    EXPECT_EQ(CreateSheetText::resultHeadline(*sheet.flow()->report()), "Everything was created");
    const auto held = stack.client->campaigns(appKey.adamId);
    ASSERT_TRUE(std::any_of(held.begin(), held.end(), [](const Campaign& c) { return c.name == "E2E Summer"; }));
    EXPECT_TRUE(holdsName(campaigns().tree()->result()->campaigns, "E2E Summer")) << "the reload shows it";
}

TEST_F(CreateSheetsE2ETest, NewAdGroupLiveIsHeldBySimulator) {
    const CampaignNode* campaign = loadedCampaign();
    ASSERT_NE(campaign, nullptr);
    const std::int64_t campaignId = campaign->id;
    NewAdGroupSheet sheet(CreateRequest::make(CreateKind::adGroup, campaignId), &live(), &mask);
    sheet.model()->edit([](NewAdGroupState& s) {
        s.name = "E2E Group";
        s.bidText = "0.80";
    });
    createFrom(sheet);
    EXPECT_EQ(CreateSheetText::resultHeadline(*sheet.flow()->report()), "Everything was created");
    const auto groups = stack.client->adGroups(campaignId);
    EXPECT_TRUE(std::any_of(groups.begin(), groups.end(), [](const AdGroup& g) { return g.name == "E2E Group"; }));
}

TEST_F(CreateSheetsE2ETest, AddKeywordsLiveAddsThemToTheAdGroup) {
    const CampaignNode* campaign = loadedCampaign();
    ASSERT_NE(campaign, nullptr);
    const std::int64_t campaignId = campaign->id;
    AddKeywordsSheet sheet(CreateRequest::make(CreateKind::keywords, campaignId), &live(), &mask);
    // The sheet asks the campaigns model for the campaign's ad groups and takes the first.
    ASSERT_TRUE(waitFor([&] { return sheet.model()->target().effectiveAdGroupId.has_value(); }, 60000));
    const std::int64_t adGroupId = *sheet.model()->target().effectiveAdGroupId;
    sheet.model()->edit([](AddKeywordsState& s) { s.text = "delta e2e, broad\nepsilon e2e"; });
    createFrom(sheet);
    EXPECT_EQ(CreateSheetText::resultHeadline(*sheet.flow()->report()), "Everything was created");
    const auto keywords = stack.client->keywords(campaignId);
    for (const char* text : {"delta e2e", "epsilon e2e"})
        EXPECT_TRUE(std::any_of(keywords.begin(), keywords.end(), [&](const Keyword& k) {
            return k.text == text && k.adGroupId == adGroupId;
        })) << text;
}

TEST_F(CreateSheetsE2ETest, ANegativeAlreadyAtTheSimulatorCountsAsAlreadyThere) {
    const CampaignNode* campaign = loadedCampaign();
    ASSERT_NE(campaign, nullptr);
    const std::int64_t campaignId = campaign->id;
    {
        AddNegativesSheet first(CreateRequest::make(CreateKind::negatives, campaignId), &live(), &mask);
        ASSERT_TRUE(waitFor([&] { return first.model()->existing().kind == ExistingNegatives::Kind::loaded; }, 60000));
        first.model()->edit([](AddNegativesState& s) { s.text = "free e2e"; });
        createFrom(first);
        EXPECT_EQ(CreateSheetText::resultHeadline(*first.flow()->report()), "Everything was created");
    }
    AddNegativesSheet again(CreateRequest::make(CreateKind::negatives, campaignId), &live(), &mask);
    ASSERT_TRUE(waitFor([&] { return again.model()->existing().kind == ExistingNegatives::Kind::loaded; }, 60000));
    again.model()->edit([](AddNegativesState& s) { s.text = "Free E2E\ncheap e2e"; });
    again.model()->recomputeNow();
    EXPECT_EQ(again.model()->derived().alreadyCount, 1);
    ASSERT_TRUE(again.model()->output().plan);
    EXPECT_EQ(again.model()->output().plan->campaignNegatives,
              (std::vector<NegativeKeywordDraft>{{"cheap e2e", KeywordMatchType::broad}}));
}

}  // namespace zentor::test::create_sheets_e2e
