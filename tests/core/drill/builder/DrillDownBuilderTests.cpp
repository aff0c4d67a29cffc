/*
 * Feeds flat lists of campaigns, ad groups, keywords and report rows to the builder and checks the
 * tree that comes out. The builder drops deleted entities, files children under their parents by
 * id, attaches the numbers from the report rows and sorts by spend. A campaign without a row of
 * its own takes the sum of its loaded ad groups. The helpers at the top make entities with just
 * the fields a test needs, so a status, bid or row left out is usually the very case being
 * checked. Hiding paused entities is a separate step on a finished tree.
 */
#include "ZentorCore/drill/DrillDownBuilder.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace zentor;

namespace {

// Holding the locale as a member keeps it in force from before each test body until after it, so
// name sorting does not depend on the machine's settings.
class DrillDownBuilderTest : public ::testing::Test {
    ScopedICULocale locale_{"en_US"};
};

Campaign builderCampaign(std::int64_t id, std::string name, std::optional<std::string> status = std::nullopt,
                         std::optional<std::string> displayStatus = std::nullopt) {
    Campaign c;
    c.id = id;
    c.name = std::move(name);
    c.status = std::move(status);
    c.displayStatus = std::move(displayStatus);
    return c;
}

AdGroup builderAdGroup(std::int64_t id, std::int64_t campaignId, std::string name,
                       std::optional<Money> bid = std::nullopt) {
    AdGroup g;
    g.id = id;
    g.campaignId = campaignId;
    g.name = std::move(name);
    // Without a bid the whole strategy stays unset, not merely its amount, so the group has
    // nothing for its keywords to inherit.
    if (bid) g.bidStrategy = BidStrategy{std::nullopt, std::nullopt, bid};
    return g;
}

Keyword builderKeyword(std::int64_t id, std::optional<std::int64_t> adGroupId, std::string text,
                       std::optional<Money> bid = std::nullopt) {
    Keyword k;
    k.id = id;
    k.adGroupId = adGroupId;
    k.text = std::move(text);
    k.matchType = "EXACT";
    k.bid = std::move(bid);
    return k;
}

ReportMetrics spendOf(const char* amount, const char* currency = "USD", std::int64_t taps = 0) {
    ReportMetrics m;
    m.localSpend = Money(amount, currency);
    m.taps = taps;
    return m;
}

// Both ids and the metrics are optional because each gap means something to the builder: a row can
// be matched by campaign id when its own id is absent, and a row can exist without numbers.
EntityReportRow entityRow(std::optional<std::int64_t> id, std::optional<ReportMetrics> metrics,
                          std::optional<std::int64_t> campaignId = std::nullopt) {
    EntityReportRow row;
    row.metadata = EntityReportRow::Metadata{id, campaignId, std::nullopt};
    row.totalMetrics = std::move(metrics);
    return row;
}

KeywordReportRow keywordRow(std::int64_t id, ReportMetrics metrics) {
    return KeywordReportRow::forKeyword(id, std::nullopt, std::move(metrics));
}

// Covers trees without keywords. The final nullopt means that the children of every campaign count
// as loaded.
std::vector<CampaignNode> buildCampaigns(const std::vector<Campaign>& campaigns,
                                         const std::vector<EntityReportRow>& rows,
                                         const std::vector<AdGroup>& adGroups = {},
                                         const std::vector<EntityReportRow>& adGroupRows = {}) {
    return DrillDownBuilder::build(campaigns, adGroups, {}, rows, adGroupRows, {}, std::nullopt);
}

// Dereferences the parse result directly, so pass only text that is a valid number.
Decimal builderDec(const char* text) { return *Decimal::parse(text); }

}  // namespace

// One deleted entity sits on each level, and the deleted group and keyword belong to parents that
// are kept, so each level has to do its own filtering. The row with 50 of spend does not bring
// campaign 1 back.
TEST_F(DrillDownBuilderTest, DeletedEntitiesAreDroppedEvenWithRows) {
    Campaign gone = builderCampaign(1, "Gone");
    gone.deleted = true;
    AdGroup goneGroup = builderAdGroup(20, 2, "Old");
    goneGroup.deleted = true;
    Keyword goneKeyword = builderKeyword(300, 21, "old");
    goneKeyword.deleted = true;
    auto tree =
        DrillDownBuilder::build({gone, builderCampaign(2, "Kept")}, {goneGroup, builderAdGroup(21, 2, "Live")},
                                {goneKeyword, builderKeyword(301, 21, "live")},
                                {entityRow(1, spendOf("50")), entityRow(2, spendOf("5"))}, {}, {}, std::nullopt);
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0].id, 2);
    ASSERT_EQ(tree[0].adGroups.size(), 1u);
    EXPECT_EQ(tree[0].adGroups[0].id, 21);
    ASSERT_EQ(tree[0].adGroups[0].keywords.size(), 1u);
    EXPECT_EQ(tree[0].adGroups[0].keywords[0].id, 301);
}

TEST_F(DrillDownBuilderTest, CampaignStatuses) {
    struct Case {
        std::optional<std::string> status;
        std::optional<std::string> displayStatus;
        std::string expected;
        bool paused;
        RowState state;
    };
    // The display status wins whenever there is one. Otherwise exactly "ENABLED", or no status at
    // all, is shown as RUNNING, and other text is shown as stored, so "enabled" stays in lower
    // case. The paused flag and the state ignore case, and a campaign on hold counts as paused
    // too.
    const std::vector<Case> cases = {
        {"ENABLED", "ON_HOLD", "ON_HOLD", true, RowState::onHold},
        {"ENABLED", std::nullopt, "RUNNING", false, RowState::running},
        {"enabled", std::nullopt, "enabled", false, RowState::running},
        {std::nullopt, std::nullopt, "RUNNING", false, RowState::running},
        {"paused", std::nullopt, "paused", true, RowState::paused},
        {"ENABLED", "paused", "paused", true, RowState::paused},
    };
    for (const auto& c : cases) {
        auto tree = buildCampaigns({builderCampaign(1, "C", c.status, c.displayStatus)}, {});
        ASSERT_EQ(tree.size(), 1u);
        EXPECT_EQ(tree[0].status, c.expected);
        EXPECT_EQ(tree[0].isPaused, c.paused) << c.expected;
        EXPECT_EQ(tree[0].state(), c.state) << c.expected;
    }
}

TEST_F(DrillDownBuilderTest, ChildrenStatusesAndBids) {
    Money groupBid("1.50", "USD");
    AdGroup group = builderAdGroup(10, 1, "G", groupBid);
    AdGroup paused = builderAdGroup(11, 1, "P");
    paused.status = "PAUSED";
    Keyword own = builderKeyword(100, 10, "own", Money("2.00", "USD"));
    Keyword inherits = builderKeyword(101, 10, "inherits");
    Keyword orphan = builderKeyword(102, std::nullopt, "orphan");
    auto tree = DrillDownBuilder::build({builderCampaign(1, "C")}, {group, paused}, {own, inherits, orphan}, {}, {}, {},
                                        std::nullopt);
    ASSERT_EQ(tree[0].adGroups.size(), 2u);
    const auto& g = tree[0].adGroups[0];
    // A missing status reads as ENABLED on an ad group, whereas a campaign without one shows
    // RUNNING.
    EXPECT_EQ(g.status, "ENABLED");
    EXPECT_FALSE(g.isPaused);
    EXPECT_TRUE(tree[0].adGroups[1].isPaused);
    ASSERT_EQ(g.keywords.size(), 2u);  // the orphan is filed under no ad group of the tree
    for (const auto& keyword : g.keywords) {
        EXPECT_EQ(keyword.status, "ENABLED");
        // Told apart by id, since neither keyword has spend and their position then depends on the
        // sort by name.
        if (keyword.id == 100) {
            EXPECT_EQ(keyword.bid, Money("2.00", "USD"));
            EXPECT_FALSE(keyword.bidInherited);
        } else {
            // The keyword has no bid of its own, so it shows the group's 1.50 and is flagged,
            // which lets a reader of the tree tell it from a bid set on the keyword.
            EXPECT_EQ(keyword.bid, groupBid);
            EXPECT_TRUE(keyword.bidInherited);
        }
    }
}

TEST_F(DrillDownBuilderTest, ReportRowsAddUpByKey) {
    // Campaign 1 has two rows, which add up to 10 + 2.5 = 12.5 in spend and 2 + 3 = 5 taps. The
    // row of 4 has no id and is matched to campaign 2 by its campaign id. The row of 99 has
    // neither and is left out. Campaign 3 has a row without metrics, next to an ad group that
    // spent 7.
    auto tree = buildCampaigns(
        {builderCampaign(1, "A"), builderCampaign(2, "B"), builderCampaign(3, "C")},
        {entityRow(1, spendOf("10", "USD", 2)), entityRow(1, spendOf("2.5", "USD", 3)),
         entityRow(std::nullopt, spendOf("4"), 2), entityRow(std::nullopt, spendOf("99")), entityRow(3, std::nullopt)},
        {builderAdGroup(30, 3, "G")}, {entityRow(30, spendOf("7"))});
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0].id, 1);
    EXPECT_EQ(tree[0].metrics.spend, builderDec("12.5"));
    EXPECT_EQ(tree[0].metrics.taps, 5);
    EXPECT_EQ(tree[1].id, 2);
    EXPECT_EQ(tree[1].metrics.spend, builderDec("4"));
    // A row with the id but no numbers wins over the larger sum of the ad groups.
    EXPECT_EQ(tree[2].id, 3);
    EXPECT_EQ(tree[2].metrics.spend, Decimal(0));
    EXPECT_EQ(tree[2].metrics.currency, "USD");  // the fallback currency
}

TEST_F(DrillDownBuilderTest, CampaignWithoutRowSumsLoadedChildrenOnly) {
    std::vector<Campaign> campaigns = {builderCampaign(1, "Loaded"), builderCampaign(2, "Skeleton")};
    std::vector<AdGroup> groups = {builderAdGroup(10, 1, "a"), builderAdGroup(11, 1, "b"), builderAdGroup(20, 2, "c")};
    std::vector<EntityReportRow> groupRows = {entityRow(10, spendOf("3")), entityRow(11, spendOf("4")),
                                              entityRow(20, spendOf("9"))};
    // No campaign rows are given, so the totals have to come from the ad groups. Only campaign 1
    // is in the loaded set and gets 3 + 4 = 7; the 9 under campaign 2 is not counted, and its ad
    // group is not filed either.
    auto tree = DrillDownBuilder::build(campaigns, groups, {}, {}, groupRows, {}, std::set<std::int64_t>{1});
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].name, "Loaded");
    EXPECT_TRUE(tree[0].childrenLoaded);
    EXPECT_EQ(tree[0].metrics.spend, builderDec("7"));
    EXPECT_FALSE(tree[1].childrenLoaded);
    EXPECT_TRUE(tree[1].adGroups.empty());
    EXPECT_EQ(tree[1].metrics.spend, Decimal(0));

    // An empty set and nullopt are opposites: the first says that no campaign has its children
    // loaded, the second that all of them have. A campaign with no ad groups can therefore still
    // count as loaded.
    auto none = DrillDownBuilder::build(campaigns, groups, {}, {}, groupRows, {}, std::set<std::int64_t>{});
    EXPECT_FALSE(none[0].childrenLoaded);
    EXPECT_FALSE(none[1].childrenLoaded);
    auto all = DrillDownBuilder::build({builderCampaign(5, "Empty")}, {}, {}, {}, {}, {}, std::nullopt);
    EXPECT_TRUE(all[0].childrenLoaded);
}

TEST_F(DrillDownBuilderTest, UnreadableAmountStillGivesItsCurrency) {
    // The amount can't be read and counts as zero, but the currency beside it is still used in
    // place of the fallback.
    auto tree = buildCampaigns({builderCampaign(1, "C")}, {entityRow(1, spendOf("n/a", "EUR"))});
    EXPECT_EQ(tree[0].metrics.spend, Decimal(0));
    EXPECT_EQ(tree[0].metrics.currency, "EUR");
}

TEST_F(DrillDownBuilderTest, KeywordMetricsAndFallbackCurrency) {
    // Only keyword 101 has a row. Its GBP also becomes the currency of keyword 100, which has no
    // numbers, instead of the USD used when no row names a currency.
    auto tree = DrillDownBuilder::build({builderCampaign(1, "C")}, {builderAdGroup(10, 1, "G")},
                                        {builderKeyword(100, 10, "a"), builderKeyword(101, 10, "b")}, {}, {},
                                        {keywordRow(101, spendOf("3", "GBP"))}, std::nullopt);
    const auto& keywords = tree[0].adGroups[0].keywords;
    ASSERT_EQ(keywords.size(), 2u);
    EXPECT_EQ(keywords[0].id, 101);  // higher spend first
    EXPECT_EQ(keywords[1].metrics.currency, "GBP");
    EXPECT_EQ(tree[0].adGroups[0].metrics.currency, "GBP");
}

TEST_F(DrillDownBuilderTest, EqualSpendSortsByNameIgnoringCase) {
    // Only Zed has spend, so it leads and the other three tie at zero. A plain byte comparison
    // would put "Banana" before "apple", because capitals sort first in ASCII.
    auto tree = buildCampaigns({builderCampaign(1, "Banana"), builderCampaign(2, "apple"), builderCampaign(3, "Zed"),
                                builderCampaign(4, "cherry")},
                               {entityRow(3, spendOf("1"))});
    std::vector<std::string> names;
    for (const auto& c : tree) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Zed", "apple", "Banana", "cherry"}));

    // The same nodes go in reversed and come out in the same order, so the result does not depend
    // on how the input was arranged.
    auto resorted = DrillDownBuilder::sortedBySpend({tree[3], tree[2], tree[1], tree[0]});
    EXPECT_EQ(resorted[0].name, "Zed");
    EXPECT_EQ(resorted[1].name, "apple");
}

TEST_F(DrillDownBuilderTest, HidingPausedKeepsParentNumbers) {
    // The paused group lies inside a running campaign, and the other campaign is paused itself, so
    // hiding has to work on both levels.
    AdGroup paused = builderAdGroup(10, 1, "G");
    paused.status = "PAUSED";
    auto tree = buildCampaigns({builderCampaign(1, "C"), builderCampaign(2, "P", "PAUSED")},
                               {entityRow(1, spendOf("8"))}, {paused});
    auto shown = DrillDownBuilder::hidingPaused(tree);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 1);
    EXPECT_TRUE(shown[0].adGroups.empty());
    // The list is empty because its group was hidden, not because it was never loaded, and the
    // flag keeps the two apart. The spend of 8 is likewise left as built, not worked out again
    // from what is still shown.
    EXPECT_TRUE(shown[0].childrenLoaded);
    EXPECT_EQ(shown[0].metrics.spend, builderDec("8"));
}
