#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/text/NameMasker.h"
#include "app/campaigns/model/CampaignsFixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace zentor::test {
namespace {

using CampaignsRowsTest = CampaignsFixture;

TEST_F(CampaignsRowsTest, WithoutAResultEverythingIsEmpty) {
    EXPECT_TRUE(model().rows()->campaignRows("").empty());
    EXPECT_TRUE(model().rows()->adGroupRows(1, "").empty());
    EXPECT_TRUE(model().rows()->keywordRows(1, std::nullopt, "", {}, nullptr).empty());
    EXPECT_EQ(model().rows()->totalCount(DrillScreenKind::campaigns, std::nullopt, std::nullopt), 0);
    EXPECT_EQ(model().rows()->coverageNote(1), std::nullopt);
}

TEST_F(CampaignsRowsTest, TotalsCountTheShownTreeBeforeFilters) {
    fullLoad({summer, winter});
    EXPECT_EQ(model().rows()->totalCount(DrillScreenKind::campaigns, std::nullopt, std::nullopt), 2);
    EXPECT_EQ(model().rows()->totalCount(DrillScreenKind::adGroups, 1, std::nullopt), 1);
    EXPECT_EQ(model().rows()->totalCount(DrillScreenKind::keywords, 1, std::nullopt), 1);
    EXPECT_EQ(model().rows()->totalCount(DrillScreenKind::keywords, 1, 10), 1);
    EXPECT_EQ(model().rows()->totalCount(DrillScreenKind::keywords, 1, 99), 0) << "an ad group not in the campaign";
    EXPECT_EQ(model().rows()->totalCount(DrillScreenKind::adGroups, std::nullopt, std::nullopt), 0);
}

TEST_F(CampaignsRowsTest, HideNamesNumbersCampaignsByIdAndFindsPlaceholders) {
    auto maskDefaults = std::make_shared<InMemoryDefaults>();
    NameMask mask(maskDefaults, LaunchOptions{true, false}, std::chrono::milliseconds(20));
    mask.setEnabled(true);
    CampaignsDependencies deps;
    deps.mask = &mask;
    deps.loader = loader;
    deps.cacheDirectory = dir.path();
    deps.clock = clock.clock();
    deps.calendar = ZonedCalendar{"UTC"};
    deps.adamId = adamId;
    deps.adAccountId = 77;
    model_ = std::make_unique<CampaignsModel>(deps);
    model().filters()->setFilters(DrillFilters(StatusFilter::all, {}));
    fullLoad({winter, summer});

    const auto rows = model().rows()->campaignRows("");
    ASSERT_EQ(rows.size(), 2u);
    const std::string first = NameMasker::title(MaskKind::campaign, 1);
    EXPECT_EQ(mask.campaign(1, "Summer Sale"), first) << "the lowest id is numbered first";
    const auto byPlaceholder = model().rows()->campaignRows(first);
    ASSERT_EQ(byPlaceholder.size(), 1u);
    EXPECT_EQ(byPlaceholder[0].entityId, 1);
    const auto byName = model().rows()->campaignRows("Winter");
    ASSERT_EQ(byName.size(), 1u);
    EXPECT_EQ(byName[0].entityId, 2);
    ASSERT_TRUE(model().rows()->rowMask());
    EXPECT_EQ(rows[0].idText(model().rows()->rowMask()), rows[0].idText(model().rows()->rowMask()));
}

// The keyword placeholders of a campaign follow ascending ids however often its rows are
// built: each new tree, and each filter that lets other keywords through, numbers the
// keywords it brings in id order before anything asks for one of them.
TEST_F(CampaignsRowsTest, HideNamesNumbersTheKeywordsOfEachShownTreeByIdOrder) {
    auto maskDefaults = std::make_shared<InMemoryDefaults>();
    NameMask mask(maskDefaults, LaunchOptions{true, false}, std::chrono::milliseconds(20));
    mask.setEnabled(true);
    model_ = makeModel([&](CampaignsDependencies& deps) { deps.mask = &mask; });
    model().filters()->setFilters(DrillFilters(StatusFilter::running, {}));
    fullLoad({summer});
    ASSERT_EQ(model().rows()->keywordRows(1, std::nullopt, "", {}, nullptr).size(), 1u);
    EXPECT_EQ(mask.keyword("keyword 1"), NameMasker::title(MaskKind::keyword, 1));

    // A reload brings keywords listed against their id order, two of them paused.
    CampaignNode node = loadedNode(summer);
    for (auto [id, text, status] :
         std::vector<std::tuple<std::int64_t, std::string, std::string>>{{300, "zeta", "ACTIVE"},
                                                                         {200, "alpha", "ACTIVE"},
                                                                         {160, "paused z", "PAUSED"},
                                                                         {150, "paused a", "PAUSED"}}) {
        KeywordNode keyword;
        keyword.id = id;
        keyword.text = text;
        keyword.status = status;
        node.adGroups[0].keywords.push_back(keyword);
    }
    refreshToOverview(true);
    loader->overviews.back().done(overviewOf({summer}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 2; }));
    loader->childLoads.back().onEvent(LoadedCampaign{summer, {}, node});
    loader->childLoads.back().finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->loading(); }));

    ASSERT_EQ(model().rows()->keywordRows(1, std::nullopt, "", {}, nullptr).size(), 3u);
    EXPECT_EQ(mask.keyword("zeta"), NameMasker::title(MaskKind::keyword, 3)) << "asked first, numbered after alpha";
    EXPECT_EQ(mask.keyword("alpha"), NameMasker::title(MaskKind::keyword, 2));

    model().filters()->setFilters(DrillFilters(StatusFilter::all, {}));
    ASSERT_EQ(model().rows()->keywordRows(1, std::nullopt, "", {}, nullptr).size(), 5u);
    EXPECT_EQ(mask.keyword("paused z"), NameMasker::title(MaskKind::keyword, 5));
    EXPECT_EQ(mask.keyword("paused a"), NameMasker::title(MaskKind::keyword, 4));
}

// Summer's one keyword (id 100, "keyword 1", exact) ranked in each of the given countries.
std::shared_ptr<const CheckResult> rankedIn(const std::vector<std::pair<std::string, std::int64_t>>& ranks) {
    auto result = std::make_shared<CheckResult>();
    for (const auto& [country, rank] : ranks) {
        KeywordRankStatus status;
        status.keywordId = 100;
        status.text = "keyword 1";
        status.matchType = "EXACT";
        status.country = country;
        status.rank = rank;
        result->statuses.push_back(status);
    }
    return result;
}

TEST_F(CampaignsRowsTest, KeywordRowsFollowEveryRankResultAndDailySwitch) {
    // The model keeps the statuses indexed between calls: each change of result must still
    // reach the rows, including a new result made where a freed one lived.
    loadOnlySummerActive();
    const auto rankOf = [&](const std::shared_ptr<const CheckResult>& result, const DailyShareIndex* daily) {
        const std::vector<DrillRow> rows = model().rows()->keywordRows(1, std::nullopt, "", result, daily);
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? std::optional<std::int64_t>() : rows[0].rank;
    };
    auto first = rankedIn({{"US", 5}, {"DE", 3}});
    const auto second = rankedIn({{"US", 7}});
    EXPECT_EQ(rankOf(first, nullptr), 3) << "the best rank of the keyword's countries";
    EXPECT_EQ(rankOf(first, nullptr), 3) << "the same result again";
    EXPECT_EQ(rankOf(second, nullptr), 7);
    EXPECT_EQ(rankOf(first, nullptr), 3) << "back to a result still alive";
    EXPECT_EQ(rankOf(nullptr, nullptr), std::nullopt);

    for (std::int64_t rank : {9, 11, 13}) {
        first.reset();
        first = rankedIn({{"US", rank}});
        EXPECT_EQ(rankOf(first, nullptr), rank) << "a fresh result, possibly at the freed one's address";
    }

    ImpressionShareRow day;
    day.day = "2026-03-02";
    day.countryOrRegion = "US";
    day.searchTerm = "keyword 1";
    day.rank = 4;
    const DailyShareIndex daily({day});
    const auto both = rankedIn({{"US", 5}, {"DE", 2}});
    EXPECT_EQ(rankOf(both, nullptr), 2);
    EXPECT_EQ(rankOf(both, &daily), 4) << "the daily numbers of the US status";
    EXPECT_EQ(rankOf(both, nullptr), 2) << "the rank check's own ranks again";
}

TEST_F(CampaignsRowsTest, CoverageNoteNeedsLoadedChildren) {
    refreshToOverview();
    loader->overviews[0].done(overviewOf({summer}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    EXPECT_EQ(model().rows()->coverageNote(1), std::nullopt);
}

}  // namespace
}  // namespace zentor::test
