#include "Zentor/creation/model/CreateShellText.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

using Step = CreateFlow::Step;

CreateItemResult failedItem(std::string text) {
    CreateItemResult result{std::move(text), KeywordMatchType::exact};
    result.errorMessage = "Apple said no";
    return result;
}

TEST(CreateShellFooter, StatusByStep) {
    CreationReport test;
    test.dryRun = true;
    CreationReport live;
    CreationReport twoFailed;
    AdGroupOutcome group;
    group.created = CreatedEntity{1, std::string("Main"), {}, {}};
    group.keywordResults = {failedItem("alpha"), failedItem("beta")};
    twoFailed.adGroups = {group};
    CreationReport groupFailed;
    AdGroupOutcome failedGroup;
    failedGroup.name = "Main";
    failedGroup.error = "no";
    groupFailed.adGroups = {failedGroup};
    CreationReport refused;
    refused.refused = {"Enter a name."};

    struct Case {
        const char* name;
        Step step;
        bool plan;
        std::size_t problems;
        std::optional<CreationReport> report;
        CreateShellText::Status expected;
    };
    const std::vector<Case> cases{
        {"form without plan", Step::form, false, 0, std::nullopt, {"Enter a name", false}},
        {"form with plan, even with problems",
         Step::form,
         true,
         2,
         std::nullopt,
         {"Next: review what will be created. Nothing is sent yet.", false}},
        {"review, no problems", Step::review, true, 0, std::nullopt, {"", false}},
        {"review, one problem", Step::review, true, 1, std::nullopt, {"1 problem to fix", true}},
        {"review, 31 problems", Step::review, true, 31, std::nullopt, {"31 problems to fix", true}},
        {"result, no report", Step::result, true, 0, std::nullopt, {"", false}},
        {"result, test run", Step::result, true, 0, test, {"Test run finished: nothing was sent.", false}},
        {"result, live", Step::result, true, 0, live, {"Done.", false}},
        {"result, two failed items", Step::result, true, 0, twoFailed, {"2 items did not work.", false}},
        {"result, failed ad group only", Step::result, true, 0, groupFailed, {"Not everything worked.", false}},
        {"result, refused", Step::result, true, 0, refused, {"Not everything worked.", false}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(CreateShellText::footerStatus(each.step, each.plan, "Enter a name", each.problems, each.report),
                  each.expected)
            << each.name;
    }
    EXPECT_TRUE(CreateShellText::offersCopyFailedLines(twoFailed));
    EXPECT_FALSE(CreateShellText::offersCopyFailedLines(groupFailed));
    EXPECT_FALSE(CreateShellText::offersCopyFailedLines(std::nullopt));
}

TEST(CreateShellWorstCase, MoneyInTheUsersFormOrTheUnknownLine) {
    CreationPlan plan;
    plan.campaign = CampaignDraft{"1", "Brand", {"US"}, Money("50", "USD"), CreationStatus::paused, {}, {}};
    EXPECT_EQ(CreateShellText::worstCaseLine(plan), "Worst case spend per day: " + formatMoney("50", "USD"));
    CreationPlan existing;
    existing.existingCampaign = ExistingCampaignRef{1, "Brand", std::nullopt};
    PlannedAdGroup group;
    group.existingId = 2;
    group.keywords = {KeywordDraft{"alpha", KeywordMatchType::exact, {}}};
    existing.adGroups = {group};
    EXPECT_EQ(CreateShellText::worstCaseLine(existing), CreateShellText::unknownWorstCase);
}

TEST(CreateShellMask, ReviewLinesScrubOnlyWhileNamesAreHidden) {
    NameMask mask(std::make_shared<InMemoryDefaults>(), LaunchOptions{});
    EXPECT_FALSE(CreateShellText::scrub(&mask)) << "names show: nothing is scrubbed or removed";
    mask.setEnabled(true);
    EXPECT_EQ(mask.campaign(7, "Known Campaign"), mask.campaign(7, "Known Campaign"));
    const std::string placeholder = mask.campaign(7, "Known Campaign");
    ASSERT_NE(placeholder, "Known Campaign");
    const auto scrub = CreateShellText::scrub(&mask);
    ASSERT_TRUE(scrub);
    EXPECT_EQ(scrub("Add to Known Campaign"), "Add to " + placeholder);
    EXPECT_EQ(scrub("Typed for the first time"), "Typed for the first time");
}

TEST(CreateCampaignChoices, NamesAsTheMaskShowsThemAndPausedMarked) {
    CampaignNode brand;
    brand.id = 5;
    brand.name = "Brand";
    brand.isPaused = true;
    CampaignNode generic;
    generic.id = 6;
    generic.name = "Generic";
    EXPECT_EQ(CreateShellText::campaignChoices({brand, generic}, nullptr),
              (std::vector<std::pair<std::int64_t, std::string>>{{5, "Brand (paused)"}, {6, "Generic"}}));
    NameMask mask(std::make_shared<InMemoryDefaults>(), LaunchOptions{});
    mask.setEnabled(true);
    const auto masked = CreateShellText::campaignChoices({brand}, &mask);
    ASSERT_EQ(masked.size(), 1u);
    EXPECT_EQ(masked[0].second, mask.campaign(5, "Brand") + " (paused)");
    EXPECT_EQ(masked[0].second.find("Brand"), std::string::npos);
}

}  // namespace
}  // namespace zentor::test
