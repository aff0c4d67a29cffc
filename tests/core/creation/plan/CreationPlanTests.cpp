/*
 * Pins the text summary a creation plan gives of itself: the tests compare the whole list of
 * lines, so wording, order and number of lines all count. Plans are built by hand, starting from
 * either a new campaign or a reference to an existing one, and no runner or creator takes part.
 * The shared constants hold the lines about spend and status that do not depend on the plan's
 * names or amounts. Tests that print an amount first fix the locale, because the currency format
 * follows it.
 */
#include "ZentorCore/creation/CreationPlan.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentor {
namespace {

using SummaryLineList = std::vector<std::string>;

// Expected when the plan creates containers and all of them are paused; one enabled ad group
// replaces it with the warning line.
const std::string pausedLine = "Everything is created PAUSED: nothing spends until you enable it in Apple Ads.";
const std::string warningLine = "WARNING: something is created ENABLED and can start spending at once.";
const std::string unknownSpendLine =
    "Worst case spend per day: limited by the existing campaign's daily budget (not known here).";
const std::string noteLine =
    "NOTE: keywords added to an existing ad group are active at once. If that ad group and its campaign are running, "
    "they can start spending right away (within the campaign daily budget).";
const std::string negativesLine = "Negative keywords take effect at once: your ads stop showing for those searches.";

// Leaving existingId unset is what makes the group count as new. The 1.00 bid returns in the
// expected text as "default bid $1.00".
PlannedAdGroup newPlannedGroup(std::string name, CreationStatus status = CreationStatus::paused) {
    PlannedAdGroup group;
    group.draft.name = std::move(name);
    group.draft.defaultBid = Money("1.00", "USD");
    group.draft.status = status;
    return group;
}

// The id alone turns this into an existing group. Bid and status stay unset because the summary
// prints neither for a group it does not change.
PlannedAdGroup existingPlannedGroup(std::string name, std::int64_t id) {
    PlannedAdGroup group;
    group.draft.name = std::move(name);
    group.existingId = id;
    return group;
}

TEST(CreationPlanSummary, NewPausedCampaignWithOneAdGroup) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    CreationPlan plan;
    // The countries are untidy on purpose: "us" and " US" become one entry after trimming and
    // upper-casing, and the order of first appearance is kept, which gives "US, DE".
    plan.campaign =
        CampaignDraft{"123", "Brand", {"us", " US", "de"}, Money("50", "USD"), CreationStatus::paused, {}, {}};
    auto group = newPlannedGroup("Main");
    // The keyword's own bid is counted in the ad group line but does not affect the worst case,
    // which stays at the campaign's daily budget of 50.
    group.keywords = {{"shoes", KeywordMatchType::exact, Money("2.00", "USD")}};
    plan.adGroups = {group};
    EXPECT_EQ(
        plan.summaryLines(),
        (SummaryLineList{
            "New campaign \"Brand\" for app 123 in US, DE, status PAUSED, daily budget $50.00.",
            "Ad group \"Main\", status PAUSED, default bid $1.00, Search Match off, 1 keyword (1 with their own bid).",
            "Worst case spend per day: $50.00 (the campaign's daily budget).", pausedLine}));
    EXPECT_TRUE(plan.createsNewContainers());
    EXPECT_FALSE(plan.createsEnabledItems());
}

TEST(CreationPlanSummary, ExistingAdGroupAndUnknownBudget) {
    CreationPlan plan;
    // Without a known budget the spend line cannot name an amount, so this test prints no money
    // and needs no fixed locale.
    plan.existingCampaign = ExistingCampaignRef{7, "Old", std::nullopt};
    auto group = existingPlannedGroup("Core", 9);
    // None of the three keywords has a bid, so the ad group line leaves out the part about own
    // bids.
    group.keywords = {
        {"a", KeywordMatchType::broad, {}}, {"b", KeywordMatchType::broad, {}}, {"c", KeywordMatchType::broad, {}}};
    group.negativeKeywords = {{"x", KeywordMatchType::exact}, {"y", KeywordMatchType::exact}};
    plan.adGroups = {group};
    EXPECT_EQ(plan.summaryLines(),
              (SummaryLineList{
                  "Adding to existing campaign \"Old\".",
                  "Existing ad group \"Core\": 3 keywords, 2 negative added; the ad group itself is not changed.",
                  unknownSpendLine, noteLine}));
    EXPECT_EQ(plan.keywordCount(), 3);
    EXPECT_EQ(plan.negativeCount(), 2);
}

TEST(CreationPlanSummary, CampaignNegativesOnly) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    // One and two items cover the singular and the plural wording.
    for (std::size_t count : {1u, 2u}) {
        CreationPlan plan;
        plan.existingCampaign = ExistingCampaignRef{7, "Old", Money("20.00", "EUR")};
        // With a count of 2 the same draft is present twice and the line still says 2: the summary
        // counts entries and does not merge equal ones.
        plan.campaignNegatives.assign(count, NegativeKeywordDraft{"free", KeywordMatchType::broad});
        const std::string countLine =
            count == 1 ? "1 campaign-level negative keyword." : "2 campaign-level negative keywords.";
        EXPECT_EQ(
            plan.summaryLines(),
            (SummaryLineList{"Adding to existing campaign \"Old\".", countLine,
                             "Worst case spend per day: \u20AC20.00 (the campaign's daily budget).", negativesLine}));
    }
}

TEST(CreationPlanSummary, StatusLinesAndEmptyGroups) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    CreationPlan plan;
    plan.existingCampaign = ExistingCampaignRef{7, "Old", std::nullopt};
    auto enabled = newPlannedGroup("New", CreationStatus::enabled);
    // Covers the "Search Match ON" wording; the first test covers "off".
    enabled.draft.searchMatch = true;
    plan.adGroups = {enabled};
    EXPECT_EQ(plan.summaryLines(),
              (SummaryLineList{"Adding to existing campaign \"Old\".",
                               "Ad group \"New\", status ENABLED, default bid $1.00, Search Match ON, 0 keywords.",
                               unknownSpendLine, warningLine}));

    // With no keywords to add and nothing new to create, the paused, warning and keyword notes are
    // all left out.
    plan.adGroups = {existingPlannedGroup("Live", 3)};
    EXPECT_EQ(plan.summaryLines(),
              (SummaryLineList{"Adding to existing campaign \"Old\".",
                               "Existing ad group \"Live\": 0 keywords added; the ad group itself is not changed.",
                               unknownSpendLine}));

    // Even an empty plan yields the spend line, while the amount itself is nullopt and not zero.
    EXPECT_EQ(CreationPlan{}.summaryLines(), (SummaryLineList{unknownSpendLine}));
    EXPECT_EQ(CreationPlan{}.worstCaseDailySpend(), std::nullopt);
}

}  // namespace
}  // namespace zentor
