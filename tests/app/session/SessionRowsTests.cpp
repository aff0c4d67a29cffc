#include "Zentor/foundation/NameMask.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SessionRows.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

std::vector<std::string> sessionRowIds(AppSession& s) {
    std::vector<std::string> ids;
    for (const auto& row : s.keywordRows()->rows()) ids.push_back(row.id());
    return ids;
}

class SessionRowsTest : public SessionFixture {
protected:
    void showResult(std::vector<KeywordRankStatus> statuses) {
        session().rank()->setResult(checkResult(std::move(statuses)));
    }
};

TEST_F(SessionRowsTest, RowsFollowFilterSortAndResultWithinTheSameBatch) {
    AppSession& s = session();
    showResult({sessionStatus(1, "alpha", RankVerdict::behind(3)), sessionStatus(2, "beta", RankVerdict::leading()),
                sessionStatus(3, "gamma", RankVerdict::lowShare(), "DE")});
    EXPECT_EQ(sessionRowIds(s), (std::vector<std::string>{"1|US", "3|DE"}));

    // A read right after a change sees it, before any event is processed.
    s.screenState()->setFilter(KeywordFilter({VerdictKind::leading, VerdictKind::behind}, {}, ""));
    EXPECT_EQ(sessionRowIds(s), (std::vector<std::string>{"1|US", "2|US"}));
    s.screenState()->setSortOrder({{KeywordSortKey::verdict, true}});
    EXPECT_EQ(sessionRowIds(s), (std::vector<std::string>{"2|US", "1|US"}));

    VerdictCounts counts = s.keywordRows()->verdictCounts();
    EXPECT_EQ(counts.behind, 1);
    EXPECT_EQ(counts.leading, 1);
    EXPECT_EQ(counts.lowShare, 1);
    // Kinds play no part in the counts; the country does.
    s.screenState()->setFilter(KeywordFilter({}, "DE", ""));
    EXPECT_EQ(s.keywordRows()->verdictCounts(), (VerdictCounts{0, 1, 0, 0}));
}

TEST_F(SessionRowsTest, RowsChangedOnceForABatchOfChanges) {
    AppSession& s = session();
    showResult({sessionStatus(1, "alpha", RankVerdict::behind(3))});
    settle();
    SignalLog rowsChanged(s.keywordRows(), &SessionRows::rowsChanged);
    s.screenState()->setFilter(KeywordFilter({VerdictKind::leading}, {}, ""));
    s.screenState()->setSortOrder({{KeywordSortKey::keyword, false}});
    s.parameters()->setIncludePaused(true);
    settle();
    EXPECT_EQ(rowsChanged.count(), 1);
}

TEST_F(SessionRowsTest, TheScreensFilterAndOrderRemakeTheRowsWhileSearchAndSelectionDoNot) {
    AppSession& s = session();
    showResult({sessionStatus(1, "alpha", RankVerdict::behind(3)), sessionStatus(2, "beta", RankVerdict::behind(2))});
    settle();
    struct Case {
        const char* name;
        std::function<void(KeywordScreenState&)> change;
        int rowsChanged;
    };
    const std::vector<Case> cases{
        {"filter", [](auto& state) { state.setFilter(KeywordFilter({VerdictKind::behind}, {}, "beta")); }, 1},
        {"sort order",
         [](auto& state) {
             state.setSortOrder({{KeywordSortKey::keyword, true}});
         },
         1},
        {"show in rank", [](auto& state) { state.showInRank("alpha", std::nullopt); }, 1},
        {"selection", [](auto& state) { state.setSelection({"1|US"}); }, 0},
        {"campaign search", [](auto& state) { state.setCampaignSearch("summer"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = sessionRowIds(s);
        SignalLog rowsChanged(s.keywordRows(), &SessionRows::rowsChanged);
        c.change(*s.screenState());
        settle();
        EXPECT_EQ(rowsChanged.count(), c.rowsChanged);
        if (c.rowsChanged == 0) EXPECT_EQ(sessionRowIds(s), before);
    }
    EXPECT_EQ(sessionRowIds(s), (std::vector<std::string>{"1|US"}));
}

TEST_F(SessionRowsTest, SelectedStatusesIncludeFilteredOutOnesInCheckOrder) {
    AppSession& s = session();
    showResult({sessionStatus(1, "alpha", RankVerdict::leading()), sessionStatus(2, "beta", RankVerdict::behind(2)),
                sessionStatus(3, "gamma", RankVerdict::behind(2))});
    s.screenState()->setSelection({"3|US", "1|US", "9|US"});
    std::vector<std::int64_t> ids;
    for (const auto& status : s.keywordRows()->selectedStatuses()) ids.push_back(status.keywordId);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 3}));
}

TEST_F(SessionRowsTest, HideNamesResortsByPlaceholders) {
    AppSession& s = session();
    std::vector<KeywordRankStatus> statuses;
    // Numbered in this order while names are hidden: "zeta" gets 1, "alpha 2" … "alpha 10".
    for (int i = 0; i < 10; ++i) {
        statuses.push_back(
            sessionStatus(i + 1, i == 0 ? "zeta" : "alpha " + std::to_string(i + 1), RankVerdict::behind(2)));
    }
    std::vector<std::string> keys;
    for (const auto& status : statuses) keys.push_back(status.text);
    mask.registerKeys(MaskKind::keyword, keys);
    showResult(statuses);
    s.screenState()->setSortOrder({{KeywordSortKey::keyword, false}});
    EXPECT_EQ(s.keywordRows()->rows().front().status->text, "alpha 2");

    mask.setEnabled(true);
    EXPECT_EQ(s.keywordRows()->rows().front().status->text, "zeta");
    // "Keyword 2" before "Keyword 10".
    EXPECT_EQ(s.keywordRows()->rows()[1].status->text, "alpha 2");
    EXPECT_EQ(s.keywordRows()->rows().back().status->text, "alpha 10");
    // The placeholder is searchable.
    s.screenState()->setFilter(KeywordFilter({}, {}, "\"Keyword 1\""));
    EXPECT_EQ(s.keywordRows()->rows().size(), 2u);  // "Keyword 1" and "Keyword 10"
}

TEST_F(SessionRowsTest, ShowInRankWithNamesShownSearchesAndKeepsSelection) {
    AppSession& s = session();
    showResult(
        {sessionStatus(1, "alpha", RankVerdict::leading()), sessionStatus(1, "alpha", RankVerdict::leading(), "DE")});
    s.screenState()->setFilter(KeywordFilter({VerdictKind::behind}, "US", "x"));
    s.screenState()->setSelection({"9|US"});
    SignalLog modes(s.screenState(), &KeywordScreenState::modeChanged);
    s.keywordRows()->showInRank("alpha", 1, false);
    EXPECT_EQ(s.screenState()->filter().kinds.size(), 4u);
    EXPECT_FALSE(s.screenState()->filter().country);
    EXPECT_EQ(s.screenState()->filter().search, "alpha");
    EXPECT_EQ(s.screenState()->selection(), (std::set<std::string>{"9|US"}));
    EXPECT_EQ(s.screenState()->mode(), DetailMode::rank);
    EXPECT_EQ(defaults->value("detail.mode"), nlohmann::json("Rank"));
    EXPECT_EQ(sessionRowIds(s), (std::vector<std::string>{"1|US", "1|DE"}));
}

TEST_F(SessionRowsTest, ShowInRankWithNamesHiddenSelectsEveryCountryOfTheKeyword) {
    AppSession& s = session();
    showResult({sessionStatus(1, "alpha", RankVerdict::leading()),
                sessionStatus(1, "alpha", RankVerdict::leading(), "DE"),
                sessionStatus(2, "beta", RankVerdict::leading())});
    mask.setEnabled(true);
    s.screenState()->setFilter(KeywordFilter({}, {}, "something"));
    s.keywordRows()->showInRank("alpha", 1, false);
    EXPECT_EQ(s.screenState()->filter().search, "");
    EXPECT_EQ(s.screenState()->selection(), (std::set<std::string>{"1|US", "1|DE"}));
    EXPECT_EQ(s.screenState()->mode(), DetailMode::rank);

    // Without a result the filter still resets and the selection empties.
    s.rank()->setResult(std::nullopt);
    s.keywordRows()->showInRank("alpha", 1, false);
    EXPECT_TRUE(s.screenState()->selection().empty());
}

TEST_F(SessionRowsTest, EachTriggerRemakesTheRowsOnceAndOnlyScopeChangesReplaceTheStatuses) {
    AppSession& s = session();
    showResult({sessionStatus(1, "alpha", RankVerdict::behind(3)), sessionStatus(2, "beta", RankVerdict::behind(2))});
    settle();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool replacesStatuses;
    };
    const std::vector<Case> cases{
        {"new result",
         [&] {
             showResult(
                 {sessionStatus(1, "alpha", RankVerdict::behind(3)), sessionStatus(2, "beta", RankVerdict::behind(4))});
         },
         true},
        // The check's key and trends are set by its loading; their signals stand for it here.
        {"result key", [&] { emit s.rank()->resultKeyChanged(); }, true},
        {"paused campaigns", [&] { s.parameters()->setIncludePaused(true); }, true},
        {"hide names", [&] { mask.setEnabled(true); }, true},
        {"trends", [&] { emit s.rank()->trendsChanged(); }, false},
        {"bid history", [&] { s.bids()->record({bidResult(1)}, false); }, false},
        {"test bids", [&] { s.bids()->markTestBids({2}); }, false},
        {"filter", [&] { s.screenState()->setFilter(KeywordFilter({VerdictKind::behind}, {}, "")); }, false},
        {"sort order",
         [&] {
             s.screenState()->setSortOrder({{KeywordSortKey::keyword, true}});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeywordRankStatus* before = s.keywordRows()->rows().front().status;
        SignalLog rowsChanged(s.keywordRows(), &SessionRows::rowsChanged);
        SignalLog replaced(s.keywordRows(), &SessionRows::statusesReplaced);
        c.change();
        // Read twice within the batch: the rows are made once and stay the same object.
        const std::vector<KeywordRow>* first = &s.keywordRows()->rows();
        ASSERT_FALSE(first->empty());
        EXPECT_EQ(&s.keywordRows()->rows(), first);
        const bool statusesNew = std::none_of(first->begin(), first->end(),
                                              [before](const KeywordRow& row) { return row.status == before; });
        EXPECT_EQ(statusesNew, c.replacesStatuses);
        settle();
        EXPECT_EQ(rowsChanged.count(), 1);
        EXPECT_EQ(replaced.count(), c.replacesStatuses ? 1 : 0);
    }
}

}  // namespace
}  // namespace zentor::test
