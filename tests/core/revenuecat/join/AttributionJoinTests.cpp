/*
 * Checks how RevenueCatAttribution::apply lays metrics onto a tree of campaigns, ad groups and
 * keywords. The tests fill its lookup tables by hand, grow a small tree with joinCampaign and read
 * the result from the tree that apply returns. Names are compared without regard to case or
 * surrounding white space. An entry that leaves out a parent name is joined where its own name
 * occurs once among the loaded nodes, and is dropped where it repeats. Metrics from an earlier
 * join do not survive a new one.
 */
#include "ZentorCore/revenuecat/RevenueCatAttribution.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

// Fields not passed stay unset, so a test can tell "not reported" from zero.
AttributedMetrics joinTrials(std::optional<std::int64_t> trials, std::optional<const char*> revenue = std::nullopt,
                             std::optional<std::string> currency = std::nullopt) {
    AttributedMetrics m;
    m.trials = trials;
    if (revenue) m.revenue = Decimal::parse(*revenue);
    m.currency = std::move(currency);
    return m;
}

// Marks the children as loaded even when adGroups is empty, so such a campaign counts as known to
// have none; a test that needs an unloaded one turns the flag off itself. Ids are left alone,
// which leaves the join nothing but names.
CampaignNode joinCampaign(std::string name, std::vector<std::pair<std::string, std::vector<std::string>>> adGroups) {
    CampaignNode campaign;
    campaign.name = std::move(name);
    campaign.childrenLoaded = true;
    for (auto& [groupName, texts] : adGroups) {
        AdGroupNode group;
        group.name = groupName;
        for (auto& text : texts) {
            KeywordNode keyword;
            keyword.text = text;
            group.keywords.push_back(keyword);
        }
        campaign.adGroups.push_back(group);
    }
    return campaign;
}

// Gives nullopt both for a keyword without metrics and for metrics without trials. The at() calls
// throw on a wrong index, so a badly shaped tree fails the test instead of reading past the end.
std::optional<std::int64_t> trialsAt(const std::vector<CampaignNode>& tree, std::size_t c, std::size_t g,
                                     std::size_t k) {
    const auto& attributed = tree.at(c).adGroups.at(g).keywords.at(k).attributed;
    return attributed ? attributed->trials : std::nullopt;
}

TEST(AttributionJoinCampaigns, SumsNamesThatNormalizeAlikeAndMatchAnyCase) {
    RevenueCatAttribution attribution;
    // Both names come down to "brand", so their metrics merge field by field: revenue 1.5 from the
    // first, trials 3 from the second. Purchases are in neither and must stay unset rather than
    // become 0.
    attribution.byCampaign = {{"Brand ", joinTrials(std::nullopt, "1.5", "EUR")}, {"brand", joinTrials(3)}};
    const auto tree =
        attribution.apply({joinCampaign("BRAND", {}), joinCampaign("Brand", {}), joinCampaign("Other", {})});
    ASSERT_TRUE(tree[0].attributed);
    EXPECT_EQ(tree[0].attributed->trials, 3);
    EXPECT_EQ(tree[0].attributed->revenue, Decimal::parse("1.5"));
    EXPECT_FALSE(tree[0].attributed->purchases);
    // A repeated campaign name in the tree does not block the match: both campaigns get the whole
    // sum, not a share of it.
    EXPECT_EQ(tree[1].attributed, tree[0].attributed);
    EXPECT_FALSE(tree[2].attributed);
}

TEST(AttributionJoinCampaigns, NamesCopiedFromAWebPageMatchDespiteUnicodeSpaces) {
    // A no-break space, an ideographic space and a line separator around the name.
    RevenueCatAttribution attribution;
    // The second pair has such characters on both sides of the join, so the tree's names need the
    // same trimming as the reported ones.
    attribution.byCampaign = {{"\u00a0Brand\u3000", joinTrials(2)}, {"Other\u2028", joinTrials(5)}};
    const auto tree = attribution.apply({joinCampaign("brand", {}), joinCampaign("\u2029other\u00a0", {})});
    ASSERT_TRUE(tree[0].attributed);
    EXPECT_EQ(tree[0].attributed->trials, 2);
    ASSERT_TRUE(tree[1].attributed);
    EXPECT_EQ(tree[1].attributed->trials, 5);
}

TEST(AttributionJoinAdGroups, UnscopedNamesNeedToBeUnique) {
    RevenueCatAttribution attribution;
    // The key is campaign, then ad group. "Twice" sits in C1 and C2, so its 2 trials could belong
    // to either and go to neither. "Scoped" also sits in both, but its entry names C1, so C1 gets
    // the 3 and C2 gets nothing.
    attribution.byAdGroup = {{{std::nullopt, "Solo"}, joinTrials(1)},
                             {{std::nullopt, "Twice"}, joinTrials(2)},
                             {{"C1", "Scoped"}, joinTrials(3)}};
    const auto tree = attribution.apply({joinCampaign("C1", {{"solo", {}}, {"Twice", {}}, {"Scoped", {}}}),
                                         joinCampaign("C2", {{"Twice", {}}, {"Scoped", {}}})});
    EXPECT_EQ(tree[0].adGroups[0].attributed->trials, 1);
    EXPECT_FALSE(tree[0].adGroups[1].attributed);
    EXPECT_FALSE(tree[1].adGroups[0].attributed);
    EXPECT_EQ(tree[0].adGroups[2].attributed->trials, 3);
    EXPECT_FALSE(tree[1].adGroups[1].attributed);

    // Only the ad groups whose name RevenueCat reported alone, and that share it, are marked:
    // they lack numbers because the name repeats, not because RevenueCat had none.
    EXPECT_TRUE(tree[0].adGroups[1].revenueNameShared);
    EXPECT_TRUE(tree[1].adGroups[0].revenueNameShared);
    // "Scoped" at {0, 2} and {1, 1} repeats as well, yet stays unmarked because it was reported
    // together with its campaign.
    for (const auto& [c, g] : std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {0, 2}, {1, 1}})
        EXPECT_FALSE(tree[c].adGroups[g].revenueNameShared) << c << " " << g;

    // A join without those numbers clears the mark again.
    EXPECT_FALSE(RevenueCatAttribution().apply(tree)[0].adGroups[1].revenueNameShared);
}

TEST(AttributionJoinKeywords, FallsBackToCampaignThenAppWideOnlyWhenUnique) {
    RevenueCatAttribution attribution;
    attribution.byKeyword = {
        {{"C1", std::nullopt, "once"}, joinTrials(1)},   // C1 holds "once" in one ad group
        {{"C1", std::nullopt, "twice"}, joinTrials(2)},  // C1 holds it in two: falls through, and fails app-wide
        {{std::nullopt, std::nullopt, "lonely"}, joinTrials(3)},
        {{"C1", "G1", "exact"}, joinTrials(4)},
        {{"Nowhere", "G9", "stray"}, joinTrials(5)},
    };
    // "twice" is in G1 and G2 of C1, which makes it ambiguous in the campaign and in the whole
    // app. "lonely" occurs once in the tree, so the entry without any parent reaches it in C2.
    const auto tree = attribution.apply({joinCampaign("C1", {{"G1", {"once", "twice", "exact"}}, {"G2", {"twice"}}}),
                                         joinCampaign("C2", {{"G1", {"lonely", "stray"}}})});
    EXPECT_EQ(trialsAt(tree, 0, 0, 0), 1);
    EXPECT_EQ(trialsAt(tree, 0, 0, 1), std::nullopt);
    EXPECT_EQ(trialsAt(tree, 0, 1, 0), std::nullopt);
    EXPECT_EQ(trialsAt(tree, 0, 0, 2), 4);
    EXPECT_EQ(trialsAt(tree, 1, 0, 0), 3);
    // "stray" is unique too, but its entry names a campaign and ad group that are not in the tree.
    // A full key that finds no home is not widened to an app-wide match.
    EXPECT_EQ(trialsAt(tree, 1, 0, 1), std::nullopt);
}

TEST(AttributionJoinKeywords, OnlyLoadedNodesCountForUniqueness) {
    RevenueCatAttribution attribution;
    attribution.byKeyword = {{{std::nullopt, std::nullopt, "kw"}, joinTrials(7)}};
    // Whether C2 also holds "kw" is unknown while its children are not loaded. That must not hold
    // back the match in C1, whose " KW " is the one loaded keyword of that name.
    CampaignNode unloaded = joinCampaign("C2", {});
    unloaded.childrenLoaded = false;
    const auto tree = attribution.apply({joinCampaign("C1", {{"G", {" KW "}}}), unloaded});
    EXPECT_EQ(trialsAt(tree, 0, 0, 0), 7);
}

TEST(AttributionJoinTree, AnEmptyAttributionClearsEveryNodeAndKeepsTheRest) {
    // Old metrics sit at all three levels, so a level that the join skipped would show up below.
    auto campaign = joinCampaign("C1", {{"G", {"kw"}}});
    campaign.id = 42;
    campaign.attributed = joinTrials(1);
    campaign.adGroups[0].attributed = joinTrials(1);
    campaign.adGroups[0].keywords[0].attributed = joinTrials(1);
    const auto tree = RevenueCatAttribution{}.apply({campaign});
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_FALSE(tree[0].attributed);
    EXPECT_FALSE(tree[0].adGroups[0].attributed);
    EXPECT_FALSE(tree[0].adGroups[0].keywords[0].attributed);
    // Comparing whole campaigns, with nothing but the metrics reset, shows that the id, the names
    // and the loaded flag come through unchanged.
    auto expected = campaign;
    expected.attributed.reset();
    expected.adGroups[0].attributed.reset();
    expected.adGroups[0].keywords[0].attributed.reset();
    EXPECT_EQ(tree[0], expected);
    EXPECT_TRUE(RevenueCatAttribution{}.apply({}).empty());
}

}  // namespace
}  // namespace zentor
