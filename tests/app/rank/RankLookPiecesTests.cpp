/*
 * Checks two small pieces used by the rank looks. The tab picker mirrors the session's mode and
 * writes it back on a click, while raiseAllBehind() picks the behind keywords out of the statuses
 * it is given and files them as raise targets with the sheet requests.
 */
#include <QSignalSpy>
#include <QToolButton>

#include "Zentor/rank/RaiseAllBehind.h"
#include "Zentor/rank/RankLookTabPicker.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/session/SheetRequests.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zentor::test {
namespace {

class RankLookPiecesFixture : public SessionFixture {};

TEST_F(RankLookPiecesFixture, TabPickerFollowsAndWritesTheMode) {
    // Starts on campaigns, so a click on segment 1 changes nothing and a click on segment 0 is a
    // real change.
    session().screenState()->setMode(DetailMode::campaigns);
    RankLookTabPicker picker(*session().screenState());
    EXPECT_EQ(picker.segment(0)->text(), "Rank");
    EXPECT_EQ(picker.segment(1)->text(), "Campaigns");
    EXPECT_TRUE(picker.segment(1)->isChecked());

    QSignalSpy modeChanges(session().screenState(), &KeywordScreenState::modeChanged);
    picker.segment(1)->click();
    EXPECT_EQ(modeChanges.count(), 0);
    picker.segment(0)->click();
    EXPECT_EQ(session().screenState()->mode(), DetailMode::rank);
    EXPECT_EQ(defaults->value("detail.mode"), nlohmann::json("Rank"));

    // Changed from outside the picker, so the checked segment has to follow the signal.
    session().screenState()->setMode(DetailMode::campaigns);
    EXPECT_TRUE(picker.segment(1)->isChecked());
}

TEST_F(RankLookPiecesFixture, RaiseAllBehindTakesEveryVisibleBehindKeyword) {
    session().rank()->setResult(
        checkResult({sessionStatus(1, "a", RankVerdict::behind(2)), sessionStatus(2, "b", RankVerdict::leading()),
                     sessionStatus(3, "c", RankVerdict::behind(9), "DE")}));
    settle();
    raiseAllBehind(session().keywordRows()->visibleStatuses(), *session().sheets());
    ASSERT_TRUE(session().sheets()->raiseTargets());
    std::vector<std::int64_t> ids;
    for (const auto& status : *session().sheets()->raiseTargets()) ids.push_back(status.keywordId);
    // Keyword 2 leads and is left out; 1 and 3 stay in order, whatever their country.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 3}));

    session().rank()->setResult(checkResult({sessionStatus(2, "b", RankVerdict::leading())}));
    settle();
    raiseAllBehind(session().keywordRows()->visibleStatuses(), *session().sheets());
    ASSERT_TRUE(session().sheets()->raiseTargets());
    // With nothing behind, the request is still made: an empty list replaces the earlier 1 and 3,
    // so targets being present does not mean there is something to raise.
    EXPECT_TRUE(session().sheets()->raiseTargets()->empty());
}

}  // namespace
}  // namespace zentor::test
