#include "ZentorCore/creation/CreateSheetText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentor {
namespace {

using namespace CreateSheetText;

// A mask that brackets what it is given, so a test sees which texts went through it.
const Mask brackets = [](const std::string& text) { return "[" + text + "]"; };

CreationPlan newCampaignPlan(CreationStatus status) {
    CreationPlan plan;
    plan.campaign = CampaignDraft{"123456", "Brand", {"US"}, Money("50", "USD"), status, {}, {}};
    PlannedAdGroup group;
    group.draft.name = "Main";
    group.draft.defaultBid = Money("1.00", "USD");
    group.draft.status = status;
    plan.adGroups.push_back(group);
    return plan;
}

TEST(CreateSheetTextReview, DropsWarningAndWorstCaseLines) {
    const CreationPlan plan = newCampaignPlan(CreationStatus::enabled);
    bool sawWarning = false;
    for (const std::string& line : plan.summaryLines()) sawWarning |= line.rfind("WARNING", 0) == 0;
    ASSERT_TRUE(sawWarning) << "the fixture must hold the line that is dropped";
    const auto lines = reviewLines(plan, {});
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_NE(line.rfind("WARNING", 0), 0u) << line;
        EXPECT_NE(line.rfind("Worst case", 0), 0u) << line;
    }
}

TEST(CreateSheetTextReview, MaskedLinesLoseTheAppId) {
    const CreationPlan plan = newCampaignPlan(CreationStatus::paused);
    std::vector<std::string> plain = reviewLines(plan, {});
    bool namesApp = false;
    for (const std::string& line : plain) namesApp |= line.find(" for app 123456") != std::string::npos;
    ASSERT_TRUE(namesApp) << "names show: the app id stays";
    const Mask identity = [](const std::string& text) { return text; };
    for (const std::string& line : reviewLines(plan, identity)) {
        EXPECT_EQ(line.find(" for app 123456"), std::string::npos) << line;
    }
    const auto masked = reviewLines(plan, brackets);
    ASSERT_FALSE(masked.empty());
    EXPECT_EQ(masked.front().front(), '[') << "each line went through the scrub";
}

TEST(CreateSheetTextLists, LimitedShowsUpToTheLimitAndCountsTheRest) {
    struct Case {
        std::size_t total, limit;
        Limited expected;
    };
    for (const Case& each : std::vector<Case>{{0, 40, {0, std::nullopt}},
                                              {1, 40, {1, std::nullopt}},
                                              {40, 40, {40, std::nullopt}},
                                              {41, 40, {40, "\u2026 and 1 more"}},
                                              {42, 40, {40, "\u2026 and 2 more"}},
                                              {1040, 40, {40, "\u2026 and 1000 more"}},
                                              {10, 10, {10, std::nullopt}},
                                              {11, 10, {10, "\u2026 and 1 more"}},
                                              {3, 0, {0, "\u2026 and 3 more"}}}) {
        const Limited cut = limited(each.total, each.limit);
        EXPECT_EQ(cut.shown, each.expected.shown) << each.total << "/" << each.limit;
        EXPECT_EQ(cut.more, each.expected.more) << each.total << "/" << each.limit;
    }
}

TEST(CreateSheetTextLists, FirstOfCountsTheRest) {
    struct Case {
        std::size_t entries, limit, shown;
        std::optional<std::string> more;
    };
    for (const Case& each : std::vector<Case>{{30, 30, 30, std::nullopt},
                                              {31, 30, 30, "\u2026 and 1 more"},
                                              {40, 40, 40, std::nullopt},
                                              {41, 40, 40, "\u2026 and 1 more"},
                                              {11, 10, 10, "\u2026 and 1 more"},
                                              {75, 60, 60, "\u2026 and 15 more"},
                                              {0, 60, 0, std::nullopt}}) {
        const Shown shown = firstOf(std::vector<std::string>(each.entries, "x"), each.limit);
        EXPECT_EQ(shown.lines.size(), each.shown) << each.entries << "/" << each.limit;
        EXPECT_EQ(shown.more, each.more) << each.entries << "/" << each.limit;
    }
    EXPECT_EQ(firstOf({"a", ""}, 5, brackets).lines, (std::vector<std::string>{"[a]", ""}))
        << "empty entries are not masked";
}

TEST(CreateSheetTextLists, StatsHeadline) {
    EXPECT_EQ(listStatsHeadline(12, 1, std::nullopt, "", 0), "12 to add, 1 duplicate skipped, 0 lines with problems");
    EXPECT_EQ(listStatsHeadline(0, 0, 3, alreadyWords(std::nullopt, "this ad group"), 2),
              "0 to add, 0 duplicates skipped, 3 already in this ad group, 2 lines with problems");
    EXPECT_EQ(listStatsHeadline(1, 2, 0, alreadyWords(std::string("already negative here"), "x"), 1),
              "1 to add, 2 duplicates skipped, 0 already negative here, 1 line with problems");
}

TEST(CreateSheetTextLists, LinesMaskOnlyTheKeywordTexts) {
    const RejectionParts parts =
        rejectionParts(KeywordRejection{4, "far too long", "Longer than 80 characters."}, brackets);
    EXPECT_EQ(parts.prefix, "Line 4: ");
    EXPECT_EQ(parts.keyword, "[far too long]");
    EXPECT_EQ(parts.suffix, " \u2014 Longer than 80 characters.");
    EXPECT_EQ(skippedLine(SkippedLine{7, "alpha", KeywordMatchType::broad}, brackets), "Line 7: [alpha] (Broad)");
    NegativeConflict conflict{NegativeKeywordDraft{"free", KeywordMatchType::exact}, "free app", "BROAD"};
    EXPECT_EQ(conflictLine(conflict, brackets), "[free] (Exact) \u2192 [free app] (Broad)");
    EXPECT_EQ(conflictLine(conflict, {}), "free (Exact) \u2192 free app (Broad)");
    EXPECT_EQ(capitalised("EXACT"), "Exact");
    EXPECT_EQ(capitalised(""), "");
}

TEST(CreateSheetTextResult, HeadlineByOutcome) {
    CreationReport test;
    test.dryRun = true;
    EXPECT_EQ(resultHeadline(test), "Test run: everything worked, nothing was sent to Apple Ads");
    CreationReport live;
    EXPECT_EQ(resultHeadline(live), "Everything was created");
    CreationReport refused;
    refused.refused = {"Enter a name."};
    refused.dryRun = true;
    EXPECT_EQ(resultHeadline(refused), "Nothing was sent");
    EXPECT_EQ(outcomeOf(refused), Outcome::refused);
    CreationReport partly;
    AdGroupOutcome group;
    group.created = CreatedEntity{1, std::string("Main"), {}, {}};
    CreateItemResult failed{"alpha", KeywordMatchType::exact};
    failed.errorMessage = "no";
    group.keywordResults = {failed};
    partly.adGroups = {group};
    EXPECT_EQ(resultHeadline(partly), "Some things did not work");
}

}  // namespace
}  // namespace zentor
