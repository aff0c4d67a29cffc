#include "ZentorCore/drill/DrillRoute.h"
#include "ZentorCore/drill/DrillSearch.h"
#include "ZentorCore/drill/NavHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zentor;

namespace {

using Routes = std::vector<DrillRoute>;
const DrillRoute navC1 = DrillRoute::toCampaign(1);
const DrillRoute navC2 = DrillRoute::toCampaign(2);
const DrillRoute navA1 = DrillRoute::toAdGroup(1, 10);

KeywordNode searchKeyword(std::int64_t id, std::string text) {
    KeywordNode k;
    k.id = id;
    k.text = std::move(text);
    return k;
}

AdGroupNode searchAdGroup(std::int64_t id, std::string name, std::vector<KeywordNode> keywords) {
    AdGroupNode g;
    g.id = id;
    g.name = std::move(name);
    g.keywords = std::move(keywords);
    return g;
}

CampaignNode searchCampaign(std::int64_t id, std::string name, std::vector<AdGroupNode> adGroups, bool loaded = true) {
    CampaignNode c;
    c.id = id;
    c.name = std::move(name);
    c.adGroups = std::move(adGroups);
    c.childrenLoaded = loaded;
    return c;
}

std::vector<std::int64_t> keywordIds(const std::vector<KeywordSearchHit>& hits) {
    std::vector<std::int64_t> ids;
    for (const auto& hit : hits) ids.push_back(hit.keyword.id);
    return ids;
}

}  // namespace

TEST(DrillRouteTest, OriginRows) {
    EXPECT_EQ(DrillRoute::toCampaign(42).originRow(), (DrillRoute::OriginRow{"campaigns", "c42"}));
    EXPECT_EQ(DrillRoute::toAdGroup(42, 7).originRow(), (DrillRoute::OriginRow{"adgroups-42", "a7"}));
    EXPECT_NE(DrillRoute::toCampaign(7), DrillRoute::toAdGroup(7, 0));
}

TEST(NavHistoryTest, BackAndForward) {
    NavHistory<DrillRoute> history;
    history.push(navC1);
    history.push(navA1);
    history.goBack();
    EXPECT_EQ(history.path, Routes{navC1});
    EXPECT_EQ(history.forward(), Routes{navA1});
    history.sync();  // unchanged path, forward kept
    EXPECT_EQ(history.forward(), Routes{navA1});
    history.goForward();
    EXPECT_EQ(history.path, (Routes{navC1, navA1}));
    EXPECT_TRUE(history.forward().empty());

    history.goBack();
    history.goBack();
    history.goForward();
    EXPECT_EQ(history.forward(), Routes{navA1});

    NavHistory<DrillRoute> empty;
    empty.goBack();
    empty.goForward();
    EXPECT_EQ(empty, NavHistory<DrillRoute>());
}

TEST(NavHistoryTest, ShowAndPushReconcileForward) {
    NavHistory<DrillRoute> history;
    history.show({navC1, navA1});
    EXPECT_TRUE(history.forward().empty());
    history.show({});
    EXPECT_EQ(history.forward(), (Routes{navC1, navA1}));
    EXPECT_FALSE(history.canGoBack());
    EXPECT_TRUE(history.canGoForward());

    NavHistory<DrillRoute> branch = history;
    history.push(navC1);
    EXPECT_EQ(history.forward(), Routes{navA1});
    branch.push(navC2);
    EXPECT_TRUE(branch.forward().empty());

    // A path changed directly to a sibling of the same length drops the forward history.
    history.path = {navC2};
    history.sync();
    EXPECT_TRUE(history.forward().empty());
}

TEST(DrillSearchTest, BlankQueryListsEverything) {
    std::vector<CampaignNode> tree = {searchCampaign(1, "Brand", {searchAdGroup(10, "G", {searchKeyword(100, "x")})})};
    auto results = DrillSearch::campaigns(tree, "  ");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].nameMatches);
    EXPECT_FALSE(results[0].note());
    EXPECT_EQ(DrillSearch::adGroups(tree[0], "").size(), 1u);
    EXPECT_EQ(keywordIds(DrillSearch::keywords(tree[0], 10, "")), std::vector<std::int64_t>{100});
}

TEST(DrillSearchTest, CountsAndNotes) {
    CampaignNode campaign =
        searchCampaign(1, "Brand",
                       {searchAdGroup(10, "Shoes", {searchKeyword(100, "red shoes"), searchKeyword(101, "blue")}),
                        searchAdGroup(11, "Other", {searchKeyword(102, "shoes sale")})});
    auto results = DrillSearch::campaigns({campaign}, "shoes");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].nameMatches);
    EXPECT_EQ(results[0].adGroupMatches, 1);
    EXPECT_EQ(results[0].keywordMatches, 2);
    EXPECT_EQ(results[0].note(), "1 ad group match, 2 keyword matches");

    auto groups = DrillSearch::adGroups(campaign, "shoes");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_TRUE(groups[0].nameMatches);
    EXPECT_EQ(groups[0].note(), "1 keyword match");
    EXPECT_FALSE(groups[1].nameMatches);

    CampaignSearchResult two{campaign, false, 0, 2};
    EXPECT_EQ(two.note(), "2 keyword matches");
}

TEST(DrillSearchTest, TwoTermsFoundOnlyInContext) {
    CampaignNode campaign = searchCampaign(
        1, "Winter", {searchAdGroup(10, "Group", {searchKeyword(100, "boots"), searchKeyword(101, "hat")})});
    auto results = DrillSearch::campaigns({campaign}, "winter boots");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].nameMatches);
    EXPECT_EQ(results[0].adGroupMatches, 0);
    EXPECT_EQ(results[0].keywordMatches, 1);
    EXPECT_EQ(keywordIds(DrillSearch::keywords(campaign, std::nullopt, "winter boots")),
              std::vector<std::int64_t>{100});
    EXPECT_TRUE(DrillSearch::keywords(campaign, 10, "winter boots").empty());
    EXPECT_TRUE(DrillSearch::adGroups(campaign, "winter boots").empty());
}

// Each term may sit in a different text above the keyword (names, aliases, folded accents),
// but every term has to be somewhere, and a term never spans two texts.
TEST(DrillSearchTest, TermsSpreadOverKeywordAdGroupAndCampaignTexts) {
    CampaignNode campaign =
        searchCampaign(1, "Caf\u00C9 Brand",
                       {searchAdGroup(10, "Shoes", {searchKeyword(100, "red"), searchKeyword(101, "blue")}),
                        searchAdGroup(11, "Hats", {searchKeyword(102, "red")})});
    DrillAliases aliases;
    aliases.adGroup = [](const AdGroupNode& a) { return "Ad Group " + std::to_string(a.id); };
    aliases.keyword = [](const KeywordNode& k) { return "Keyword " + k.text; };
    const struct {
        const char* query;
        std::vector<std::int64_t> expected;
    } cases[] = {
        {"cafe red group 10", {100}},
        {"cafe keyword blue shoes", {101}},
        {"red hats brand", {102}},
        {"red group 12", {}},
        {"brand shoes", {100, 101}},
        {"shoes\u00A0red", {100}},
        {"shoesred", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(keywordIds(DrillSearch::keywords(campaign, std::nullopt, c.query, aliases)), c.expected);
        const auto counted = DrillSearch::campaigns({campaign}, c.query, aliases);
        const std::int64_t keywordMatches = counted.empty() ? 0 : counted[0].keywordMatches;
        if (!c.expected.empty() && !counted.empty() && !counted[0].nameMatches && counted[0].adGroupMatches == 0) {
            EXPECT_EQ(keywordMatches, static_cast<std::int64_t>(c.expected.size()));
        }
    }
}

TEST(DrillSearchTest, UnloadedCampaignsMatchByNameOrAlias) {
    std::vector<CampaignNode> tree = {searchCampaign(1, "Brand", {}, false), searchCampaign(2, "Generic", {}, false)};
    DrillAliases aliases;
    aliases.campaign = [](const CampaignNode& c) { return "Campaign " + std::to_string(c.id); };
    auto byAlias = DrillSearch::campaigns(tree, "campaign 2", aliases);
    ASSERT_EQ(byAlias.size(), 1u);
    EXPECT_EQ(byAlias[0].id(), 2);
    EXPECT_TRUE(DrillSearch::campaigns(tree, "campaign 2").empty());
}
