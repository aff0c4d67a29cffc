#include <QItemSelectionModel>
#include <QTableView>

#include "Zentor/rank/KeywordTable.h"
#include "Zentor/rank/KeywordTableModel.h"
#include "Zentor/rank/RankArea.h"
#include "Zentor/rank/RankCalmTable.h"
#include "Zentor/rank/RankVerdictCards.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class RankAreaFixture : public SessionFixture {};

TEST_F(RankAreaFixture, ShowsTheSessionsRowsWithoutCardsOfItsOwn) {
    session().rank()->setResult(checkResult({sessionStatus(1, "shoes", RankVerdict::behind(2), "US"),
                                             sessionStatus(2, "boots", RankVerdict::lowShare(), "US")}));
    settle();
    QWidget host;
    auto* area = new RankArea(session().keywordScreen(), &host);
    host.resize(1440, 800);
    area->resize(1440, 800);
    host.show();
    ASSERT_NE(area->table(), nullptr);
    // The verdict cards belong to the top area above it.
    EXPECT_TRUE(area->findChildren<RankVerdictCards*>().isEmpty());
    EXPECT_EQ(area->table()->model()->rowCount(), 2);
}

TEST_F(RankAreaFixture, SelectionSurvivesAChangeOfLook) {
    session().rank()->setResult(checkResult({sessionStatus(1, "shoes", RankVerdict::behind(2), "US"),
                                             sessionStatus(2, "boots", RankVerdict::lowShare(), "US")}));
    settle();
    KeywordTable keywords(session().keywordScreen());
    session().screenState()->setSelection({"2|US"});
    keywords.setLook(AppLook::bold);
    keywords.setLook(AppLook::calm);
    auto* table = keywords.calmTable();
    const auto selected = table->view()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(table->model()->rowAt(selected.front().row())->rowId, "2|US");
    EXPECT_EQ(session().screenState()->selection(), (std::set<std::string>{"2|US"}));
}

}  // namespace
}  // namespace zentor::test
