/*
 * Checks the rows behind the campaign, ad group and keyword tables: totals, searches, hidden
 * names, ranks and the keyword rows kept between calls. Tests put a tree into the model through
 * the hand-driven loader, then ask for rows with a search and, for keywords, a rank result.
 * Keyword rows are answered as a pick from a kept set, so many tests change one input, such as the
 * tree, the filter, the rank result or the open screen, and ask again. Publishing the result again
 * counts as a new tree and makes the model build its rows anew.
 */
#include <QScopeGuard>
#include <QThreadPool>

#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/drill/DrillRows.h"
#include "ZentorCore/text/NameMasker.h"
#include "app/campaigns/model/CampaignsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace zentor::test {
namespace {

using CampaignsRowsTest = CampaignsFixture;

// The screens may ask before the first load has ended, so each question needs an empty answer
// instead of a failure.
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
    // Without an ad group the count covers the whole campaign; with one it covers that ad group
    // alone.
    EXPECT_EQ(model().rows()->totalCount(DrillScreenKind::keywords, 1, std::nullopt), 1);
    EXPECT_EQ(model().rows()->totalCount(DrillScreenKind::keywords, 1, 10), 1);
    EXPECT_EQ(model().rows()->totalCount(DrillScreenKind::keywords, 1, 99), 0) << "an ad group not in the campaign";
    // Ad groups are counted within a campaign, so without one there is nothing to count.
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
    // Shows both campaigns whatever their status.
    model().filters()->setFilters(DrillFilters(StatusFilter::all, {}));
    // Winter is loaded first although its id is higher, so numbering by arrival would give it the
    // first placeholder.
    fullLoad({winter, summer});

    const auto rows = model().rows()->campaignRows("");
    ASSERT_EQ(rows.size(), 2u);
    const std::string first = NameMasker::title(MaskKind::campaign, 1);
    EXPECT_EQ(mask.campaign(1, "Summer Sale"), first) << "the lowest id is numbered first";
    // While names are hidden a search matches the placeholder the reader sees, and the real name
    // as well, as the search for Winter below shows.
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
    // Starts with running keywords only, so the paused ones added later have no number until the
    // filter lets them through.
    model().filters()->setFilters(DrillFilters(StatusFilter::running, {}));
    fullLoad({summer});
    ASSERT_EQ(model().rows()->keywordRows(1, std::nullopt, "", {}, nullptr).size(), 1u);
    EXPECT_EQ(mask.keyword("keyword 1"), NameMasker::title(MaskKind::keyword, 1));

    // A reload brings keywords listed against their id order, two of them paused.
    CampaignNode node = loadedNode(summer);
    // Listed as 300, 200, 160, 150. Numbering in list order would give zeta a lower number than
    // alpha.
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
    // Forced, since otherwise the shown data would stay and the loader would not be asked for the
    // new tree.
    refreshToOverview(true);
    loader->overviews.back().done(overviewOf({summer}));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 2; }));
    loader->childLoads.back().onEvent(LoadedCampaign{summer, {}, node});
    loader->childLoads.back().finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));

    // Building the rows hands out the numbers. The running keywords are 100, 200 and 300; the
    // first already has number 1, so alpha gets 2 and zeta 3.
    ASSERT_EQ(model().rows()->keywordRows(1, std::nullopt, "", {}, nullptr).size(), 3u);
    EXPECT_EQ(mask.keyword("zeta"), NameMasker::title(MaskKind::keyword, 3)) << "asked first, numbered after alpha";
    EXPECT_EQ(mask.keyword("alpha"), NameMasker::title(MaskKind::keyword, 2));

    model().filters()->setFilters(DrillFilters(StatusFilter::all, {}));
    // The two paused keywords join with the next free numbers, again by id: 150 gets 4 and 160
    // gets 5. Numbers given earlier do not move, although both new ids are lower than 200.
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
    // Asks for the rows as a screen would and returns the rank of the one keyword, or nothing if
    // it has none.
    const auto rankOf = [&](const std::shared_ptr<const CheckResult>& result,
                            const std::shared_ptr<const DailyShareIndex>& daily) {
        const std::vector<DrillRow> rows =
            OrderedDrillRows(model().rows()->keywordRows(1, std::nullopt, "", result, daily)).inOrder();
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
        // Dropping the old result before making the next lets the new one take the same address. A
        // model that compared bare addresses would then show the previous rank.
        first.reset();
        first = rankedIn({{"US", rank}});
        EXPECT_EQ(rankOf(first, nullptr), rank) << "a fresh result, possibly at the freed one's address";
    }

    // A daily rank for the US only; Germany has none.
    ImpressionShareRow day;
    day.day = "2026-03-02";
    day.countryOrRegion = "US";
    day.searchTerm = "keyword 1";
    day.rank = 4;
    const auto daily = std::make_shared<const DailyShareIndex>(std::vector<ImpressionShareRow>{day});
    const auto both = rankedIn({{"US", 5}, {"DE", 2}});
    EXPECT_EQ(rankOf(both, nullptr), 2);
    // The rank check alone gives 2, the better of 5 and 2. With daily numbers the US shows 4, and
    // Germany's 2 no longer counts.
    EXPECT_EQ(rankOf(both, daily), 4) << "the daily numbers of the US status";
    EXPECT_EQ(rankOf(both, nullptr), 2) << "the rank check's own ranks again";
}

// Rows made again on the pool for a new rank result: the kept rows show until the new ones
// are kept, which the screens hear; rows made for a tree no longer shown are never kept.
TEST_F(CampaignsRowsTest, ManyKeywordRowsFollowANewRankResultFromThePool) {
    QThreadPool pool;
    // One worker, so the jobs run one after another.
    pool.setMaxThreadCount(1);
    model_ = makeModel([&](CampaignsDependencies& deps) { deps.pool = &pool; });
    // The pool is local while the model belongs to the fixture, so the model must be let go first,
    // on an early exit too.
    const auto modelGoesFirst = qScopeGuard([&] { model_.reset(); });
    loadOnlySummerActive();
    // Sets the row count from which rows are made on the pool. At 1 the single keyword is enough,
    // while 1000 further down brings the work back to the call itself.
    model().rows()->setKeywordRowsAsideFrom(1);
    SignalLog made(model().rows(), &CampaignsRows::keywordRowsMade);
    const auto rankOf = [&](const std::shared_ptr<const CheckResult>& result) {
        const std::vector<DrillRow> rows =
            OrderedDrillRows(model().rows()->keywordRows(1, std::nullopt, "", result, nullptr)).inOrder();
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? std::optional<std::int64_t>() : rows[0].rank;
    };
    const auto first = rankedIn({{"US", 5}});
    const auto second = rankedIn({{"US", 7}});
    EXPECT_EQ(rankOf(first), 5) << "nothing kept yet: made at once";
    EXPECT_EQ(made.count(), 0);

    EXPECT_EQ(rankOf(second), 5) << "the kept rows while the new ones are made";
    // The signal is the sign that the new rows are kept; until then asking again would still give
    // rank 5.
    ASSERT_TRUE(waitFor([&] { return made.count() == 1; }));
    EXPECT_EQ(rankOf(second), 7);
    const std::vector<DrillRow> fromPool =
        OrderedDrillRows(model().rows()->keywordRows(1, std::nullopt, "", second, nullptr)).inOrder();
    model().rows()->setKeywordRowsAsideFrom(1000);
    // Drops the kept rows. Without it the comparison would set the rows from the pool against
    // themselves.
    model().tree()->publishResult();
    EXPECT_EQ(OrderedDrillRows(model().rows()->keywordRows(1, std::nullopt, "", second, nullptr)).inOrder(), fromPool)
        << "the rows made on the pool are those made at once";

    model().rows()->setKeywordRowsAsideFrom(1);
    const auto third = rankedIn({{"US", 9}});
    // Starts a job for rank 9 and still shows 7, which leaves that job under way when the tree
    // changes.
    EXPECT_EQ(rankOf(third), 7);
    model().tree()->publishResult();  // before the rows made for the old tree arrive
    EXPECT_EQ(rankOf(third), 9) << "another tree: made at once";
    // Finishing the job is not enough: its result reaches the model through the event queue, so
    // the queue is emptied too before the count can prove anything.
    pool.waitForDone();
    drain();
    EXPECT_EQ(made.count(), 1) << "the rows made for the old tree were let go";
    EXPECT_EQ(rankOf(third), 9);
}

// Indexes made with the result where it arrived serve the rows; indexes of other statuses
// are never taken for them.
TEST_F(CampaignsRowsTest, KeywordRowsReadTheIndexesMadeWithTheirResult) {
    loadOnlySummerActive();
    const auto shown = rankedIn({{"US", 5}});
    const auto other = rankedIn({{"US", 9}});
    // Points at the statuses inside the result while sharing ownership of the whole result, so the
    // list cannot go away as long as an index refers to it.
    const auto statusesOf = [](const std::shared_ptr<const CheckResult>& result) {
        return std::shared_ptr<const std::vector<KeywordRankStatus>>(result, &result->statuses);
    };
    const auto rankWith = [&](const KeywordStatusIndexes& indexes) {
        const OrderedDrillRows rows(model().rows()->keywordRows(1, std::nullopt, "", shown, nullptr, indexes));
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? std::optional<std::int64_t>() : rows[0].rank;
    };
    // An index the rows read is recognised by the rank it gives: one made from other statuses
    // but handed out as the shown result's.
    KeywordStatusIndexes handed = KeywordStatusIndexes::of(statusesOf(other));
    // The contents still come from the other result, with rank 9, but the statuses they claim to
    // describe are now the shown ones. That claim is what the model goes by.
    handed.statuses = statusesOf(shown);
    EXPECT_EQ(rankWith(handed), 9) << "the handed index is read, not made again";
    model().tree()->publishResult();  // new rows
    // Here the claim is honest and names another result, so the model makes its own index from the
    // shown statuses and finds 5, not 9.
    EXPECT_EQ(rankWith(KeywordStatusIndexes::of(statusesOf(other))), 5) << "indexes of another result";
    model().tree()->publishResult();
    EXPECT_EQ(rankWith(KeywordStatusIndexes::of(statusesOf(shown))), 5);
}

// Each search and status filter picks from the kept rows: it must show exactly the rows made
// afresh from the filtered campaign, and the same question again gets the same rows.
TEST_F(CampaignsRowsTest, KeptKeywordRowsPickWhatFreshRowsWouldShow) {
    // Builds two ad groups. The active one holds keyword 1, photo editor and a paused photo
    // keyword; the paused one, named Quiet, holds an active photo quiet and a paused video. That
    // makes five keywords.
    CampaignNode node = loadedNode(summer);
    const auto keyword = [](std::int64_t id, std::string text, std::string status) {
        KeywordNode made;
        made.id = id;
        made.text = std::move(text);
        made.matchType = "BROAD";
        made.status = std::move(status);
        return made;
    };
    node.adGroups[0].keywords.push_back(keyword(200, "photo editor", "ACTIVE"));
    node.adGroups[0].keywords.push_back(keyword(300, "photo paused", "PAUSED"));
    AdGroupNode pausedGroup;
    pausedGroup.id = 20;
    pausedGroup.name = "Quiet";
    pausedGroup.status = "PAUSED";
    pausedGroup.keywords.push_back(keyword(400, "photo quiet", "ACTIVE"));
    pausedGroup.keywords.push_back(keyword(500, "video", "PAUSED"));
    node.adGroups.push_back(pausedGroup);
    refreshToOverview();
    loader->overviews.back().done(overviewOf({summer}));
    ASSERT_TRUE(waitFor([&] { return !loader->childLoads.empty(); }));
    loader->childLoads.back().onEvent(LoadedCampaign{summer, {}, node});
    loader->childLoads.back().finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));

    const auto ids = [](const std::vector<DrillRow>& rows) {
        std::vector<std::string> made;
        for (const DrillRow& row : rows) made.push_back(row.id);
        return made;
    };
    const std::vector<KeywordRankStatus> noStatuses;
    // Each case names a question and the number of rows it must give. Searching for quiet finds
    // two, because video matches through the name of its ad group. The paused filter leaves only
    // video: the paused photo keyword sits in an active ad group, which the filter removes with
    // everything in it.
    const struct {
        std::string search;
        StatusFilter status;
        std::optional<std::int64_t> adGroupId;
        std::size_t expected;
    } cases[] = {
        {"", StatusFilter::all, std::nullopt, 5},
        {"photo", StatusFilter::all, std::nullopt, 3},
        {"quiet", StatusFilter::all, std::nullopt, 2},
        {"photo", StatusFilter::running, std::nullopt, 1},  // the paused group's keywords go with it
        {"", StatusFilter::paused, std::nullopt, 1},        // only in a paused group
        {"photo", StatusFilter::paused, std::nullopt, 0},
        {"nothing", StatusFilter::all, std::nullopt, 0},
        {"", StatusFilter::all, 20, 2},
        {"photo", StatusFilter::all, 20, 1},
        {"", StatusFilter::running, 20, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.search + "|" + rawValue(test.status) + "|" + std::to_string(test.adGroupId.value_or(0)));
        model().filters()->setFilters(DrillFilters(test.status, {}));
        const PickedDrillRows picked = model().rows()->keywordRows(1, test.adGroupId, test.search, {}, nullptr);
        const std::vector<DrillRow> rows = OrderedDrillRows(picked).inOrder();
        // The comparison takes the long way: it filters the whole campaign first, then builds rows
        // from what is left, with no kept rows involved.
        const CampaignNode filtered = DrillRows::statusFiltered(node, DrillFilters(test.status, {}));
        const std::vector<DrillRow> fresh = DrillRows::keywordRows(
            filtered, test.adGroupId, test.search, {noStatuses, nullptr, model().testBids()->bids()}, std::nullopt);
        EXPECT_EQ(ids(rows), ids(fresh));
        // Whole rows are compared, so a kept row with an outdated value would fail here even where
        // the ids agree.
        EXPECT_EQ(rows, fresh);
        EXPECT_EQ(rows.size(), test.expected);
        // The same question must give an equal pick, so that asking again does not look like a
        // change.
        EXPECT_EQ(model().rows()->keywordRows(1, test.adGroupId, test.search, {}, nullptr), picked);
    }
}

// The kept keyword rows live only while their screen is the open one; coming back makes the
// same rows again from the same tree.
TEST_F(CampaignsRowsTest, KeptKeywordRowsGoWhenTheirScreenClosesAndComeBackTheSame) {
    fullLoad({summer, winter});
    CampaignsNavigation& navigation = *model().navigation();
    using Segment = CampaignsNavigation::Segment;
    // Replaces the open path; an empty one is the campaign list.
    const auto show = [&](std::vector<DrillRoute> path) {
        navigation.changeNav([&](NavHistory<DrillRoute>& nav) { nav.show(path); });
    };
    const DrillRoute summerScreen = DrillRoute::toCampaign(1);
    const DrillRoute summerGroup = DrillRoute::toAdGroup(1, 10);
    // Each case opens a screen, makes its keyword rows, then changes one thing. The rows stay
    // while that screen still shows them. An ad group's screen has only its own path to depend on,
    // so switching the campaign's table does not affect it.
    const struct {
        const char* name;
        std::vector<DrillRoute> open;  // the screen the rows are made for
        std::optional<std::int64_t> adGroupId;
        std::function<void()> change;
        bool kept;
    } cases[] = {
        {"another campaign's table changes",
         {summerScreen},
         std::nullopt,
         [&] { navigation.setSegment(2, Segment::keywords); },
         true},
        {"a row is selected",
         {summerScreen},
         std::nullopt,
         [&] { navigation.setSelection({"k100"}, "keywords-1"); },
         true},
        {"the campaign shows its ad groups",
         {summerScreen},
         std::nullopt,
         [&] { navigation.setSegment(1, Segment::adGroups); },
         false},
        {"back to the campaign list", {summerScreen}, std::nullopt, [&] { show({}); }, false},
        {"another campaign opens", {summerScreen}, std::nullopt, [&] { show({DrillRoute::toCampaign(2)}); }, false},
        {"one of its ad groups opens",
         {summerScreen},
         std::nullopt,
         [&] {
             show({summerScreen, summerGroup});
         },
         false},
        {"the ad group's own screen stays",
         {summerScreen, summerGroup},
         10,
         [&] { navigation.setSegment(1, Segment::adGroups); },
         true},
        {"back from the ad group", {summerScreen, summerGroup}, 10, [&] { show({summerScreen}); }, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        show(test.open);
        // Set again for each case, because some of them leave the campaign on its ad groups table,
        // where keyword rows are not kept.
        navigation.setSegment(1, Segment::keywords);
        const auto rowsNow = [&] { return model().rows()->keywordRows(1, test.adGroupId, "", {}, nullptr); };
        PickedDrillRows made = rowsNow();
        ASSERT_EQ(made.size(), 1u);
        // A copy of the rows themselves, so the comparison still works after the kept ones are
        // gone.
        const std::vector<DrillRow> content = OrderedDrillRows(made).inOrder();
        // Watches the kept rows without owning them.
        const std::weak_ptr<const std::vector<DrillRow>> kept = made.kept;
        // Gives up the test's own share. While it was held the rows could not expire, and the
        // cases that expect them to go would fail.
        made = {};

        test.change();
        EXPECT_EQ(!kept.expired(), test.kept);

        show(test.open);
        navigation.setSegment(1, Segment::keywords);
        const PickedDrillRows again = rowsNow();
        EXPECT_EQ(OrderedDrillRows(again).inOrder(), content);
        // If the rows were dropped, lock gives null while the new pick has rows of its own, so the
        // two differ. If they stayed, both point to the same set.
        EXPECT_EQ(again.kept == kept.lock(), test.kept) << "the kept rows themselves, or rows made anew";
    }
}

TEST_F(CampaignsRowsTest, CoverageNoteNeedsLoadedChildren) {
    refreshToOverview();
    loader->overviews[0].done(overviewOf({summer}));
    // The request for the children stays unanswered. The campaign is already in the tree, yet
    // nothing can be said about its coverage until they arrive.
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    EXPECT_EQ(model().rows()->coverageNote(1), std::nullopt);
}

}  // namespace
}  // namespace zentor::test
