/*
 * Exercises a campaign creator that answers like a real one but hands out made-up negative ids.
 * One counter per creator serves campaigns, ad groups, keywords and negatives, starting at -1 and
 * moving down. Drafts are checked and cancellation is honoured before an id is taken, so a refused
 * call leaves no gap. The tests also cover callers on several threads and the factory that chooses
 * between the live creator and a new dry run.
 */
#include "ZentorCore/creation/DryRunCampaignCreator.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace zentor {
namespace {

CampaignDraft dryRunCampaignDraft() {
    return CampaignDraft{"123", "Brand", {"US"}, Money("50", "EUR"), CreationStatus::enabled, {}, {}};
}

// The status is not set, so the created group reports the draft's default, PAUSED.
AdGroupDraft dryRunAdGroupDraft(std::int64_t campaignId) {
    AdGroupDraft draft;
    draft.campaignId = campaignId;
    draft.name = "Main";
    draft.defaultBid = Money("1.00", "USD");
    return draft;
}

TEST(DryRunCreator, IdsRunDownAcrossEveryOperation) {
    DryRunCampaignCreator creator;
    EXPECT_EQ(creator.createCampaign(dryRunCampaignDraft()), (CreatedEntity{-1, "Brand", "ENABLED", {}}));
    EXPECT_EQ(creator.createAdGroup(dryRunAdGroupDraft(-1)), (CreatedEntity{-2, "Main", "PAUSED", {}}));
    // The campaign took -1 and the group -2, so three keywords take -3 to -5 in list order. Their
    // texts come back unchanged, including the double blank in "a  b".
    const auto results = creator.addKeywords(-2, {{"a  b", KeywordMatchType::exact, {}},
                                                  {"c", KeywordMatchType::broad, {}},
                                                  {"d", KeywordMatchType::exact, {}}});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].text, "a  b");
    EXPECT_EQ(results[0].createdId, -3);
    EXPECT_EQ(results[1].createdId, -4);
    EXPECT_EQ(results[2].createdId, -5);
    for (const auto& result : results) {
        EXPECT_TRUE(result.success);
        EXPECT_FALSE(result.unknown || result.notSent || result.errorMessage);
    }
    // An empty list gives an empty answer and takes no id, which is why the next negative gets -6.
    EXPECT_TRUE(creator.addNegativeKeywords(NegativeKeywordScope::campaign(-1), {}).empty());
    EXPECT_EQ(creator.addNegativeKeywords(NegativeKeywordScope::campaign(-1), {{"free", KeywordMatchType::broad}})[0]
                  .createdId,
              -6);
}

TEST(DryRunCreator, RefusalsTakeNoId) {
    DryRunCampaignCreator creator;
    try {
        // Campaign id 0 means that no campaign was set; a negative id from an earlier dry run is
        // accepted, as the test above relies on.
        creator.createAdGroup(dryRunAdGroupDraft(0));
        FAIL() << "an ad group without a campaign was accepted";
    } catch (const CreationError& error) {
        EXPECT_EQ(error.problems(), std::vector<std::string>{"The ad group has no campaign."});
    }
    try {
        // One blank keyword refuses the whole list. The valid "ok" before it must not take an id
        // either, which the final -1 confirms.
        creator.addKeywords(1, {{"ok", KeywordMatchType::exact, {}}, {"  ", KeywordMatchType::exact, {}}});
        FAIL() << "an empty keyword was accepted";
    } catch (const CreationError& error) {
        EXPECT_EQ(error.problems(), std::vector<std::string>{"A keyword is empty."});
    }
    EXPECT_EQ(creator.createCampaign(dryRunCampaignDraft()).id, -1);
}

TEST(DryRunCreator, StopEndsWithCancellation) {
    DryRunCampaignCreator creator;
    std::stop_source source;
    source.request_stop();
    EXPECT_THROW(creator.createCampaign(dryRunCampaignDraft(), source.get_token()), CancelledError);
    // The stop belongs to the token of one call, so the same creator works again without it and
    // still starts at -1.
    EXPECT_EQ(creator.createCampaign(dryRunCampaignDraft()).id, -1);
}

TEST(DryRunCreator, ConcurrentCallersGetDistinctIds) {
    DryRunCampaignCreator creator;
    // The 50 keywords are identical, and each still gets its own id, as the dry run does not merge
    // repeats.
    const std::vector<KeywordDraft> keywords(50, KeywordDraft{"k", KeywordMatchType::exact, {}});
    // All four slots exist before the threads start, so each thread writes only to its own vector
    // and none of them moves.
    std::vector<std::vector<CreateItemResult>> perThread(4);
    {
        // A jthread joins when destroyed, so the end of this block guarantees that all results are
        // written before they are read.
        std::vector<std::jthread> threads;
        for (auto& results : perThread) threads.emplace_back([&] { results = creator.addKeywords(1, keywords); });
    }
    std::set<std::int64_t> ids;
    for (const auto& results : perThread) {
        for (const auto& result : results) ids.insert(*result.createdId);
    }
    EXPECT_EQ(ids.size(), 200u);
    // Four threads with 50 keywords make 200 ids; all distinct with -200 as the lowest, they show
    // that no number was skipped or given twice.
    EXPECT_EQ(*ids.begin(), -200);
}

TEST(DryRunCreator, FactoryPicksLiveOrFreshDryRun) {
    auto live = std::make_shared<DryRunCampaignCreator>();
    // Uses up -1 on the live creator, so a dry run that shared its counter would answer -2 below.
    live->createCampaign(dryRunCampaignDraft());
    EXPECT_EQ(CampaignCreation::creator(live, false), live);
    auto first = CampaignCreation::creator(live, true);
    auto second = CampaignCreation::creator(live, true);
    EXPECT_NE(first, live);
    EXPECT_EQ(first->createCampaign(dryRunCampaignDraft()).id, -1);
    EXPECT_EQ(second->createCampaign(dryRunCampaignDraft()).id, -1);
}

}  // namespace
}  // namespace zentor
