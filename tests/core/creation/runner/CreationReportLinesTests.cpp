/*
 * Checks how a creation report is turned into text and figures for the user: one problem text for
 * each item, the ordered result lines, the list of failed items and the map of stamps. The reports
 * are filled by hand, so the tests show which combinations of fields lead to which wording and
 * tone. Items that succeeded are folded into a count, while a failed item gets a line of its own.
 * Containers, meaning the campaign and the ad groups, are reported apart from the items inside
 * them.
 */
#include "ZentorCore/creation/CreationReport.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using ResultTone = CreationResultLine::Tone;
using ResultLineList = std::vector<CreationResultLine>;

// The match type stays at its default, since a success is only counted and never listed by name.
CreateItemResult createdResult(std::string text, std::int64_t id) {
    CreateItemResult result;
    result.text = std::move(text);
    result.createdId = id;
    result.success = true;
    return result;
}

// Success is not set here, so these results rely on it being false by default.
CreateItemResult failedResult(std::string text, KeywordMatchType matchType, std::optional<std::string> message,
                              bool unknown = false, bool notSent = false) {
    CreateItemResult result;
    result.text = std::move(text);
    result.matchType = matchType;
    result.errorMessage = std::move(message);
    result.unknown = unknown;
    result.notSent = notSent;
    return result;
}

TEST(CreationReportProblemText, EachKindOfFailure) {
    const std::string notSent = "Not sent, because an earlier batch failed. Nothing was added; you can try again.";
    const std::string unknown =
        "Unknown: Apple's answer was missing or unreadable, so this may or may not exist. Check in Apple Ads before "
        "trying again.";
    struct Case {
        CreateItemResult result;
        std::optional<std::string> text;
    };
    // The order shows which reason wins. The second case has both flags and a message, and "not
    // sent" beats "unknown"; the third shows that "unknown" beats the message. Only then is the
    // message read, and the duplicate check ignores case, as "DUPLICATE" and "Already Exists"
    // show.
    const std::vector<Case> cases = {
        {createdResult("a", 1), std::nullopt},
        {failedResult("a", KeywordMatchType::exact, "x", true, true), notSent},
        {failedResult("a", KeywordMatchType::exact, "x", true), unknown},
        {failedResult("a", KeywordMatchType::exact, std::nullopt), "Apple said: it was not added"},
        {failedResult("a", KeywordMatchType::exact, "Bid too low"), "Apple said: Bid too low"},
        {failedResult("a", KeywordMatchType::exact, "DUPLICATE keyword"),
         "Already exists at Apple, nothing was added. Apple said: DUPLICATE keyword"},
        {failedResult("a", KeywordMatchType::exact, "It Already Exists"),
         "Already exists at Apple, nothing was added. Apple said: It Already Exists"},
    };
    for (const auto& c : cases) EXPECT_EQ(problemText(c.result), c.text);
    // A missing message must not be taken for a duplicate; such an item gets the plain "it was not
    // added" text.
    EXPECT_FALSE(CreationText::looksLikeDuplicate(std::nullopt));
}

TEST(CreationReportResultLines, RefusedPlan) {
    CreationReport report;
    // A refused plan gives one heading line and then a line for the reason.
    report.refused = {"The plan creates nothing."};
    EXPECT_EQ(report.resultLines(),
              (ResultLineList{{ResultTone::problem, "Nothing was sent", "These problems must be fixed first:"},
                              {ResultTone::problem, "The plan creates nothing."}}));
    EXPECT_FALSE(report.allSucceeded());
    // An empty report counts as a success, so in the check above it is the refusal alone that
    // makes the result false.
    EXPECT_TRUE(CreationReport{}.allSucceeded());
}

TEST(CreationReportResultLines, CampaignAdGroupsAndItems) {
    CreationReport report;
    // Name and status are both missing: the title then shows an empty pair of quotes and the line
    // has no status detail. The text in the last field becomes an unsure line of its own.
    report.campaign = CreatedEntity{1, std::nullopt, std::nullopt, {"Apple created it ENABLED."}};
    report.campaignNegativeResults = {createdResult("free", 2), failedResult("cheap", KeywordMatchType::broad, "Bad")};

    AdGroupOutcome brand;
    brand.name = "Brand";
    brand.created = CreatedEntity{3, "Brand", "PAUSED", {}};
    // Two successes become "2 keywords added", and the third item is listed separately as a
    // duplicate.
    brand.keywordResults = {createdResult("a", 4), createdResult("b", 5),
                            failedResult("c", KeywordMatchType::exact, "Duplicate keyword")};
    AdGroupOutcome existing;
    existing.name = "Old";
    // A created entity together with an error means that the ad group is there but a later step
    // failed. Because wasExisting is set, the title says "Using existing" instead of "created".
    existing.created = CreatedEntity{6, "Old", std::nullopt, {}};
    existing.wasExisting = true;
    existing.error = "Server error";
    // An error without a created entity means that the ad group was not made.
    AdGroupOutcome skipped;
    skipped.name = "Later";
    skipped.error = "Boom";
    AdGroupOutcome unsure;
    unsure.name = "Maybe";
    unsure.error = "The request timed out.";
    // This flag changes the tone from problem to unsure and adds the advice to check before trying
    // again.
    unsure.unknown = true;
    unsure.negativeResults = {failedResult("n", KeywordMatchType::exact, std::nullopt, false, true)};
    report.adGroups = {brand, existing, skipped, unsure};

    // The order is fixed: the campaign, its note, its negatives, then the ad groups in report
    // order, each with its container line before its items.
    EXPECT_EQ(report.resultLines(),
              (ResultLineList{{ResultTone::ok, "Campaign created: \"\""},
                              {ResultTone::unsure, "Apple created it ENABLED."},
                              {ResultTone::ok, "1 negative keyword added to the campaign"},
                              {ResultTone::problem, "cheap (Broad)", "Apple said: Bad"},
                              {ResultTone::ok, "Ad group created: \"Brand\"", "Status PAUSED"},
                              {ResultTone::ok, "2 keywords added to \"Brand\""},
                              {ResultTone::problem, "c (Exact)",
                               "Already exists at Apple, nothing was added. Apple said: Duplicate keyword"},
                              {ResultTone::ok, "Using existing ad group \"Old\""},
                              {ResultTone::problem, "Something after the ad group failed", "Server error"},
                              {ResultTone::problem, "Ad group \"Later\" was not created", "Boom"},
                              {ResultTone::unsure, "Ad group \"Maybe\" may or may not have been created",
                               "The request timed out. Check in Apple Ads before trying again."},
                              {ResultTone::problem, "n (Exact)",
                               "Not sent, because an earlier batch failed. Nothing was added; you can try again."}}));
    // Only failed items are listed, across campaign negatives, keywords and ad group negatives.
    // The match type is in lower case here, unlike the "(Exact)" in the titles.
    EXPECT_EQ(report.failedLinesText(), "cheap, broad\nc, exact\nn, exact");
    // The three are "cheap", "c" and "n"; the errors of "Old", "Later" and "Maybe" belong to
    // containers and are not counted.
    EXPECT_EQ(report.failedItemCount(), 3u);
    EXPECT_FALSE(report.allSucceeded());
}

TEST(CreationReportResultLines, CampaignFailures) {
    CreationReport failed;
    failed.campaignError = "Apple said no.";
    // The campaign and its negatives have separate errors, and each gets its own line.
    failed.campaignNegativeError = "x";
    EXPECT_EQ(failed.resultLines(),
              (ResultLineList{{ResultTone::problem, "The campaign was not created", "Apple said no."},
                              {ResultTone::problem, "Campaign-level negative keywords were not added", "x"}}));
    CreationReport unknown;
    unknown.campaignError = "Connection lost (56).";
    unknown.campaignUnknown = true;
    EXPECT_EQ(unknown.resultLines(),
              (ResultLineList{{ResultTone::unsure, "The campaign may or may not have been created",
                               "Connection lost (56). Check in Apple Ads before trying again."}}));
    EXPECT_FALSE(unknown.allSucceeded());
    // No item failed, so the text is empty and the count is zero although the run did not succeed.
    // A caller must therefore ask allSucceeded and not rely on the count.
    EXPECT_EQ(unknown.failedLinesText(), "");
    EXPECT_EQ(unknown.failedItemCount(), 0u);
}

TEST(CreationReportStamps, CreatedKeywordsWithTheirStampsOnly) {
    auto keyword = [](bool success, std::optional<std::int64_t> id, std::optional<std::string> stamp) {
        CreateItemResult result{"kw", KeywordMatchType::exact};
        result.success = success;
        result.createdId = id;
        result.appleStamp = std::move(stamp);
        return result;
    };
    CreationReport report;
    AdGroupOutcome first;
    // Only the first of these four qualifies: the second failed, the third has no stamp and the
    // fourth has no id to serve as the key.
    first.keywordResults = {keyword(true, 1, "s1"), keyword(false, std::nullopt, std::nullopt),
                            keyword(true, 2, std::nullopt), keyword(true, std::nullopt, "s3")};
    // Negatives are left out even when they have both an id and a stamp, here and at campaign
    // level below.
    first.negativeResults = {keyword(true, 9, "s9")};
    AdGroupOutcome second;
    second.keywordResults = {keyword(true, 4, "s4")};
    report.adGroups = {first, second};
    report.campaignNegativeResults = {keyword(true, 8, "s8")};
    // Keywords from all ad groups end up in one map, so 1 comes from the first group and 4 from
    // the second.
    EXPECT_EQ(report.createdKeywordStamps(), (std::map<std::int64_t, std::string>{{1, "s1"}, {4, "s4"}}));
}

}  // namespace
}  // namespace zentor
