#include "app/campaigns/model/CampaignsFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zentor::test {
namespace {

using CampaignsTestBidsTest = CampaignsFixture;

Money bidOf(const char* amount) { return Money(amount, "USD"); }

// The shown bid of the keyword of a loaded campaign, and whether the rows mark it as a test bid.
std::pair<std::optional<Money>, bool> shownBid(CampaignsModel& model, std::int64_t campaignId) {
    const auto rows = OrderedDrillRows(model.rows()->keywordRows(campaignId, std::nullopt, "", {}, nullptr)).inOrder();
    if (rows.size() != 1) return {std::nullopt, false};
    return {rows[0].bid, rows[0].bidIsTest};
}

TEST_F(CampaignsTestBidsTest, AddingMergesBidsAndKeepsTheBidFromBeforeTheFirst) {
    fullLoad({summer, winter});
    SignalLog changed(model().testBids(), &CampaignsTestBids::testBidsChanged);
    SignalLog published(model().tree(), &CampaignsTree::resultChanged);

    model().testBids()->add({});
    EXPECT_TRUE(model().testBids()->bids().empty());
    EXPECT_EQ(changed.count(), 0) << "an empty map changes nothing";
    EXPECT_EQ(published.count(), 0);

    model().testBids()->add({{100, bidOf("2.00")}});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(published.count(), 1) << "the tree is published with the test bid";
    EXPECT_EQ(shownBid(model(), 1), std::pair(std::optional(bidOf("2.00")), true));
    EXPECT_EQ(shownBid(model(), 2), std::pair(std::optional(bidOf("1.00")), false));

    model().testBids()->add({{100, bidOf("2.50")}, {200, bidOf("3.00")}});
    EXPECT_EQ(model().testBids()->bids(), (std::map<std::int64_t, Money>{{100, bidOf("2.50")}, {200, bidOf("3.00")}}))
        << "a newer bid replaces an older one";
    EXPECT_EQ(model().testBids()->realBids(),
              (CampaignsTestBids::RealBids{{100, {bidOf("1.00"), false}}, {200, {bidOf("1.00"), false}}}))
        << "the own bid is the one from before the first test bid, not the test bid it replaced";
    EXPECT_EQ(shownBid(model(), 1), std::pair(std::optional(bidOf("2.50")), true));
    EXPECT_EQ(shownBid(model(), 2), std::pair(std::optional(bidOf("3.00")), true));
}

TEST_F(CampaignsTestBidsTest, RemovingEndsOnlyTheTestBidsApplePutInPlace) {
    fullLoad({summer, winter});
    model().testBids()->add({{100, bidOf("2.00")}, {200, bidOf("3.00")}});
    SignalLog changed(model().testBids(), &CampaignsTestBids::testBidsChanged);

    model().testBids()->remove({999});
    EXPECT_EQ(changed.count(), 0) << "no test bid ended";

    model().testBids()->remove({100, 999});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model().testBids()->bids(), (std::map<std::int64_t, Money>{{200, bidOf("3.00")}}));
    EXPECT_EQ(model().testBids()->realBids().count(100), 0u);
    EXPECT_EQ(shownBid(model(), 1), std::pair(std::optional(bidOf("2.00")), false))
        << "Apple's bid is now the shown one, and no longer a test bid";
    EXPECT_EQ(shownBid(model(), 2), std::pair(std::optional(bidOf("3.00")), true));
}

TEST_F(CampaignsTestBidsTest, ANewLoadDropsTestBids) {
    fullLoad({summer});
    model().testBids()->add({{100, Money("2.00", "USD")}});
    ASSERT_FALSE(model().testBids()->bids().empty());
    refreshToOverview(true);
    EXPECT_TRUE(model().testBids()->bids().empty());
}

TEST_F(CampaignsTestBidsTest, TheRowsShowTheOwnBidAgainAsSoonAsANewLoadStarts) {
    fullLoad({summer});
    model().testBids()->add({{100, bidOf("2.00")}});
    ASSERT_EQ(shownBid(model(), 1), std::pair(std::optional(bidOf("2.00")), true));
    const std::uint64_t generation = model().tree()->generation();
    SignalLog changed(model().testBids(), &CampaignsTestBids::testBidsChanged);

    refreshToOverview(true);
    EXPECT_GT(model().tree()->generation(), generation);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(model().testBids()->realBids().empty());
    EXPECT_EQ(shownBid(model(), 1), std::pair(std::optional(bidOf("1.00")), false))
        << "the tree shown while the overview loads holds the own bid";
}

TEST_F(CampaignsTestBidsTest, ACampaignReadAgainShowsItsTestBidsAndCanPutTheOwnBack) {
    // The tree is empty: the bid is only remembered until a campaign with the keyword arrives.
    model().testBids()->add({{100, bidOf("2.00")}});
    EXPECT_TRUE(model().testBids()->realBids().empty());

    CampaignNode campaign = loadedNode(summer);
    campaign.adGroups[0].keywords[0].bidInherited = true;
    KeywordNode other = campaign.adGroups[0].keywords[0];
    other.id = 101;
    campaign.adGroups[0].keywords.push_back(other);

    model().testBids()->show(campaign);
    const KeywordNode& shown = campaign.adGroups[0].keywords[0];
    EXPECT_EQ(shown.bid, bidOf("2.00"));
    EXPECT_FALSE(shown.bidInherited);
    EXPECT_EQ(campaign.adGroups[0].keywords[1].bid, bidOf("1.00")) << "a keyword without a test bid";
    EXPECT_TRUE(campaign.adGroups[0].keywords[1].bidInherited);
    EXPECT_EQ(model().testBids()->realBids(), (CampaignsTestBids::RealBids{{100, {bidOf("1.00"), true}}}));

    const CampaignsTestBids::RealBids real = model().testBids()->realBids();
    const std::map<std::int64_t, Money> test = model().testBids()->bids();
    EXPECT_TRUE(CampaignsTestBids::putBackRealBids(campaign, real, test));
    EXPECT_EQ(shown.bid, bidOf("1.00"));
    EXPECT_TRUE(shown.bidInherited);
    EXPECT_FALSE(CampaignsTestBids::putBackRealBids(campaign, real, test)) << "nothing shows a test bid any more";
}

TEST_F(CampaignsTestBidsTest, ABidChangedSinceTheTestBidIsNotPutBack) {
    CampaignNode campaign = loadedNode(summer);
    campaign.adGroups[0].keywords[0].bid = bidOf("4.00");
    const CampaignsTestBids::RealBids real{{100, {bidOf("1.00"), false}}};
    EXPECT_FALSE(CampaignsTestBids::putBackRealBids(campaign, real, {{100, bidOf("2.00")}}));
    EXPECT_EQ(campaign.adGroups[0].keywords[0].bid, bidOf("4.00"));
}

TEST_F(CampaignsTestBidsTest, TestBidsShowInTheRowsButNeverReachTheCache) {
    // Winter comes with "Load the rest".
    loadOnlySummerActive();

    model().testBids()->add({{100, Money("2.50", "USD")}});
    auto rows = OrderedDrillRows(model().rows()->keywordRows(1, std::nullopt, "", {}, nullptr)).inOrder();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].bid, Money("2.50", "USD"));
    EXPECT_TRUE(rows[0].bidIsTest);

    model().tree()->loadAll();
    ASSERT_EQ(loader->childLoads.size(), 2u);
    loader->childLoads[1].onEvent(loaded(winter));
    loader->childLoads[1].finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loadingAll(); }));
    model().tree()->cache().waitForWrites();

    const auto entry = cache().load(cacheKey(), clock.now());
    ASSERT_TRUE(entry);
    for (const CampaignNode& campaign : entry->campaigns) {
        for (const AdGroupNode& adGroup : campaign.adGroups) {
            for (const KeywordNode& keyword : adGroup.keywords) {
                EXPECT_EQ(keyword.bid, Money("1.00", "USD")) << "keyword " << keyword.id;
                EXPECT_FALSE(keyword.bidInherited);
            }
        }
    }
    rows = OrderedDrillRows(model().rows()->keywordRows(1, std::nullopt, "", {}, nullptr)).inOrder();
    EXPECT_EQ(rows[0].bid, Money("2.50", "USD")) << "the tree keeps showing the test bid";

    auto next = makeModel();
    bool found = false;
    next->tree()->restoreFromCache(lastSevenDays(), [&](bool f) { found = f; });
    ASSERT_TRUE(waitFor([&] { return found; }));
    const auto restored = OrderedDrillRows(next->rows()->keywordRows(1, std::nullopt, "", {}, nullptr)).inOrder();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].bid, Money("1.00", "USD"));
    EXPECT_FALSE(restored[0].bidIsTest);
}

}  // namespace
}  // namespace zentor::test
