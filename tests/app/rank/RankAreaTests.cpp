#include <gtest/gtest.h>

#include "Zentor/rank/KeywordTableModel.h"
#include "Zentor/rank/RankArea.h"
#include "Zentor/rank/RankCalmTable.h"
#include "Zentor/rank/RankVerdictCards.h"
#include "tests/app/session/SessionFixture.h"

namespace zentor::test {
namespace {

class RankAreaFixture : public SessionFixture {};

TEST_F(RankAreaFixture, ShowsTheCardsOverTheSessionsRows) {
    session().setResult(checkResult({sessionStatus(1, "shoes", RankVerdict::behind(2), "US"),
                                     sessionStatus(2, "boots", RankVerdict::lowShare(), "US")}));
    settle();
    QWidget host;
    auto* area = new RankArea(session(), &host);
    host.resize(1440, 800);
    area->resize(1440, 800);
    host.show();
    ASSERT_NE(area->cards(), nullptr);
    ASSERT_NE(area->table(), nullptr);
    EXPECT_EQ(area->cards()->card(VerdictKind::behind)->count(), 1);
    EXPECT_EQ(area->table()->model()->rowCount(), 2);
}

}  // namespace
}  // namespace zentor::test
