#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/session/SheetRequests.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace zentor::test {
namespace {

TEST(SessionEnumsTest, RawValuesAreExactAndInOrder) {
    EXPECT_EQ(rawValue(Period::weekly), "Weekly");
    EXPECT_EQ(rawValue(Slot::all), "All positions");
    EXPECT_EQ(rawValue(DetailMode::campaigns), "Campaigns");
    EXPECT_EQ(periodFromRawValue("Daily"), Period::daily);
    EXPECT_EQ(periodFromRawValue("daily"), std::nullopt);
    EXPECT_EQ(slotFromRawValue("First position"), Slot::first);
    EXPECT_EQ(slotFromRawValue("First Position"), std::nullopt);
    EXPECT_EQ(detailModeFromRawValue("Rank"), DetailMode::rank);
    EXPECT_EQ(detailModeFromRawValue("rank"), std::nullopt);
    EXPECT_EQ(allPeriods(), (std::vector<Period>{Period::weekly, Period::daily}));
    EXPECT_EQ(allSlots(), (std::vector<Slot>{Slot::first, Slot::all}));
}

TEST(SessionRangeLabelTest, WeeksAndDays) {
    struct Case {
        Period period;
        std::int64_t days;
        std::string label;
    };
    for (const auto& c : std::vector<Case>{{Period::weekly, 7, "Last week"},
                                           {Period::weekly, 14, "Last 2 weeks"},
                                           {Period::weekly, 30, "Last 5 weeks"},
                                           {Period::daily, 7, "Last 7 days"},
                                           {Period::daily, 1, "Last 1 day"}}) {
        EXPECT_EQ(RankParameters::rangeLabel(c.period, c.days), c.label);
    }
}

TEST(SessionFetchKeyTest, PausedFromEitherFlagAndPartOfIdentity) {
    FetchKey running{Period::weekly, 7, Slot::first, false};
    FetchKey paused = running;
    paused.includePaused = true;
    EXPECT_NE(running, paused);
    std::unordered_set<FetchKey> keys{running, paused, running};
    EXPECT_EQ(keys.size(), 2u);
}

using SessionStateTest = SessionFixture;

TEST_F(SessionStateTest, FreshSessionStartsEmptyWithDefaults) {
    AppSession& s = session();
    EXPECT_FALSE(s.rank()->result());
    EXPECT_FALSE(s.rank()->progress());
    EXPECT_FALSE(s.rank()->error());
    EXPECT_FALSE(s.rank()->refreshNote());
    EXPECT_FALSE(s.rank()->loading());
    EXPECT_EQ(s.screenState()->filter().kinds, KeywordFilter::defaultKinds());
    EXPECT_FALSE(s.screenState()->filter().country);
    EXPECT_EQ(s.screenState()->filter().search, "");
    EXPECT_EQ(s.screenState()->sortOrder(), defaultKeywordSortOrder());
    EXPECT_EQ(s.parameters()->fetchKey(), (FetchKey{Period::weekly, 7, Slot::first, false}));
    EXPECT_EQ(s.screenState()->mode(), DetailMode::campaigns);
    EXPECT_EQ(s.screenState()->rankSource(), RankSource::lastWeek);
    EXPECT_TRUE(s.keywordRows()->rows().empty());
    EXPECT_EQ(s.keywordRows()->verdictCounts(), VerdictCounts{});
    EXPECT_TRUE(s.keywordRows()->selectedStatuses().empty());
}

TEST_F(SessionStateTest, TheNameMaskAndTheBidHistoryMustBeHandedIn) {
    struct Case {
        const char* missing;
        std::function<void(SessionDependencies&)> drop;
    };
    const std::vector<Case> cases{{"name mask", [](SessionDependencies& deps) { deps.mask = nullptr; }},
                                  {"bid history", [](SessionDependencies& deps) { deps.bidHistory.reset(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        SessionDependencies deps = dependencies();
        c.drop(deps);
        EXPECT_THROW(AppSession(key, client(), nullptr, std::move(deps)), std::invalid_argument);
    }
}

TEST_F(SessionStateTest, FetchKeyIncludesPausedWhenKeywordScreensWantThem) {
    AppSession& s = session();
    s.parameters()->setKeywordScreensWantPaused(true);
    EXPECT_TRUE(s.parameters()->fetchKey().includePaused);
    s.parameters()->setKeywordScreensWantPaused(false);
    s.parameters()->setIncludePaused(true);
    EXPECT_TRUE(s.parameters()->fetchKey().includePaused);
}

TEST_F(SessionStateTest, ModeComesFromTheStoredTextExactly) {
    struct Case {
        std::optional<std::string> stored;
        DetailMode mode;
    };
    for (const auto& c : std::vector<Case>{{"Rank", DetailMode::rank},
                                           {"rank", DetailMode::campaigns},
                                           {"Details", DetailMode::campaigns},
                                           {std::nullopt, DetailMode::campaigns}}) {
        InMemoryDefaults store;
        if (c.stored) store.set("detail.mode", *c.stored);
        EXPECT_EQ(KeywordScreenState::modeFromDefaults(store), c.mode) << c.stored.value_or("-");
    }
    defaults->set("detail.mode", "Rank");
    EXPECT_EQ(session().screenState()->mode(), DetailMode::rank);
}

TEST_F(SessionStateTest, ModeAndRankSourceAreWrittenOnEveryAssignment) {
    AppSession& s = session();
    SignalLog modes(s.screenState(), &KeywordScreenState::modeChanged);
    s.screenState()->setMode(DetailMode::campaigns);
    EXPECT_EQ(defaults->value("detail.mode"), nlohmann::json("Campaigns"));
    EXPECT_EQ(modes.count(), 0);
    s.screenState()->setMode(DetailMode::rank);
    EXPECT_EQ(defaults->value("detail.mode"), nlohmann::json("Rank"));
    EXPECT_EQ(modes.count(), 1);

    SignalLog sources(s.screenState(), &KeywordScreenState::rankSourceChanged);
    s.screenState()->setRankSource(RankSource::lastWeek);
    EXPECT_EQ(defaults->value("rank.source"), nlohmann::json("lastWeek"));
    EXPECT_EQ(sources.count(), 0);
    EXPECT_EQ(service->dailyCount(), 0u);
}

TEST_F(SessionStateTest, EqualAssignmentsTellNobodyButResultAndRequestsAlwaysTell) {
    AppSession& s = session();
    SignalLog filters(s.screenState(), &KeywordScreenState::filterChanged);
    SignalLog sorts(s.screenState(), &KeywordScreenState::sortOrderChanged);
    SignalLog selections(s.screenState(), &KeywordScreenState::selectionChanged);
    SignalLog periods(s.parameters(), &RankParameters::periodChanged);
    SignalLog results(s.rank(), &RankRefresh::resultChanged);
    SignalLog changeBids(s.sheets(), &SheetRequests::changeBidRequestChanged);
    SignalLog creates(s.sheets(), &SheetRequests::createRequestChanged);

    s.screenState()->setFilter(s.screenState()->filter());
    s.screenState()->setSortOrder(s.screenState()->sortOrder());
    s.screenState()->setSelection(s.screenState()->selection());
    s.parameters()->setPeriod(Period::weekly);
    EXPECT_EQ(filters.count() + sorts.count() + selections.count() + periods.count(), 0);

    s.screenState()->setFilter(KeywordFilter({VerdictKind::leading}, {}, ""));
    s.screenState()->setSelection({"1|US"});
    s.parameters()->setPeriod(Period::daily);
    EXPECT_EQ(filters.count(), 1);
    EXPECT_EQ(selections.count(), 1);
    EXPECT_EQ(periods.count(), 1);

    s.rank()->setResult(std::nullopt);
    s.rank()->setResult(std::nullopt);
    s.sheets()->setChangeBidRequest(std::nullopt);
    s.sheets()->setCreateRequest(std::nullopt);
    EXPECT_EQ(results.count(), 2);
    EXPECT_EQ(changeBids.count(), 1);
    EXPECT_EQ(creates.count(), 1);
}

}  // namespace
}  // namespace zentor::test
