#include <QApplication>
#include <QTest>

#include "Zentor/rank/DailyRankSheet.h"
#include "Zentor/rank/KeywordTableModel.h"
#include "Zentor/rank/RankArea.h"
#include "Zentor/rank/RankCalmTable.h"
#include "Zentor/rank/RankVerdictCards.h"
#include "Zentor/session/DailyNumbers.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/shell/AppDetailSheets.h"
#include "tests/app/e2e/MainWindowE2EFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

// The main window in the Rank mode; the session's clock stands on the simulator's check day.
class RankModeE2ETest : public MainWindowE2ETest {
protected:
    RankModeE2ETest() : MainWindowE2ETest("Rank", e2e::checkDay) {}

    RankCalmTable* shownTable() {
        auto* area = qobject_cast<RankArea*>(detail().rankContent());
        return area ? area->table() : nullptr;
    }

    // What the rank check of the session's parameters gives when asked directly.
    CheckResult expectedCheck(const AppSession& session) {
        e2e::LiveStack stack(sim);
        CheckRequest request;
        request.adamId = sim.app().adamId;
        request.granularity = granularity(session.parameters()->period());
        request.days = static_cast<int>(session.parameters()->rangeDays());
        request.slot = reportType(session.parameters()->slot());
        request.rules = session.rank()->currentRules();
        request.today = e2e::checkDay;
        request.includePaused = session.parameters()->fetchKey().includePaused;
        return ZentorService(*stack.client).check(request);
    }
};

TEST_F(RankModeE2ETest, SelectingAnAppChecksItShowsTheCheckRefreshesAndRestoresFromTheCache) {
    openWindow();
    AppSession& session = selectApp();
    ASSERT_EQ(session.screenState()->mode(), DetailMode::rank);

    // Selecting the app in the Rank mode runs the check; the table shows it row for row.
    ASSERT_TRUE(waitFor([&] { return session.rank()->result() != nullptr && !session.rank()->loading(); }, 30000))
        << session.rank()->error().value_or("no result");
    EXPECT_GT(log->containing("/reports/"), 0);
    const CheckResult expected = expectedCheck(session);
    ASSERT_EQ(session.rank()->result()->statuses.size(), expected.statuses.size());
    for (std::size_t i = 0; i < expected.statuses.size(); ++i) {
        EXPECT_EQ(session.rank()->result()->statuses[i].toJson().dump(), expected.statuses[i].toJson().dump());
        if (session.rank()->result()->statuses[i] != expected.statuses[i]) break;
    }
    ASSERT_FALSE(expected.statuses.empty()) << "the simulator's app has keywords to judge";

    // Every verdict, so that the table holds every visible status.
    KeywordFilter all = session.screenState()->filter();
    all.kinds = std::set<VerdictKind>(allVerdictKinds().begin(), allVerdictKinds().end());
    session.screenState()->setFilter(all);
    ASSERT_TRUE(waitFor([&] { return shownTable() != nullptr && shownTable()->model()->rowCount() > 0; }));
    runEventsFor(20);
    std::map<std::string, VerdictKind> shown;
    for (const CalmRowDisplay* row : shownTable()->model()->rows()) shown[row->rowId] = row->status->verdict.kind();
    std::map<std::string, VerdictKind> checked;
    for (const KeywordRankStatus& status : expected.statuses) checked[status.rowId()] = status.verdict.kind();
    EXPECT_EQ(shown, checked);
    EXPECT_EQ(detail().findChildren<RankVerdictCards*>().size(), 1) << "the cards appear once, above the table";

    // Ctrl+R refreshes from Apple and finds nothing new.
    const int reportsBefore = log->containing("/reports/");
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_R,
                    Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return session.rank()->refreshNote().has_value(); }, 30000));
    EXPECT_EQ(*session.rank()->refreshNote(), "Refreshed \u00B7 no changes");
    EXPECT_GT(log->containing("/reports/"), reportsBefore);
    ASSERT_TRUE(waitFor([&] { return !session.rank()->loading(); }));
    const std::vector<KeywordRankStatus> refreshed = session.rank()->result()->statuses;

    // A new model over the same folders shows the cached check without asking for a report.
    closeWindow();
    openWindow();
    AppSession& restored = selectApp();
    ASSERT_TRUE(waitFor([&] { return restored.rank()->result() != nullptr && !restored.rank()->loading(); }, 30000));
    runEventsFor(50);
    EXPECT_EQ(restored.rank()->result()->statuses, refreshed);
    EXPECT_TRUE(restored.rank()->fromCache());
    EXPECT_EQ(log->containing("/reports/"), 0);
    EXPECT_EQ(log->containing("impression-share"), 0);
}

TEST_F(RankModeE2ETest, ADailyRankRequestOpensTheSheetWithTheSimulatorsDays) {
    openWindow();
    AppSession& session = selectApp();
    ASSERT_TRUE(waitFor([&] { return session.rank()->result() != nullptr && !session.rank()->loading(); }, 30000))
        << session.rank()->error().value_or("no result");

    // The keyword whose daily series the simulator fills most.
    const DailyShareCacheKey week = session.daily()->currentKey(session.parameters()->slot());
    e2e::LiveStack stack(sim);
    const DayRange range(*Days::parse(week.start), *Days::parse(week.end));
    const DailyShareIndex index(stack.client->impressionShare(sim.app().adamId, {}, range.start, range.end,
                                                              ImpressionShareGranularity::daily, week.slot));
    std::optional<DailyRankRequest> request;
    std::optional<DailyKeywordShare> series;
    for (const KeywordRankStatus& status : session.rank()->result()->statuses) {
        std::vector<KeywordRankStatus> statuses;
        for (const KeywordRankStatus& other : session.rank()->result()->statuses)
            if (other.keywordId == status.keywordId) statuses.push_back(other);
        auto found = index.best(statuses);
        if (found && (!series || found->days.size() > series->days.size())) {
            series = found;
            request = DailyRankRequest{status.keywordId, status.text, statuses};
        }
    }
    ASSERT_TRUE(request) << "the simulator reports daily rows for some keyword";

    session.sheets()->setDailyRankRequest(*request);
    auto* sheet = qobject_cast<DailyRankSheet*>(detail().sheets()->dailyRankSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_TRUE(waitFor([&] { return sheet->content() == DailyRankSheet::Content::grid; }, 30000));
    EXPECT_EQ(sheet->lines(), DailyRankText::lines(*series));
    ASSERT_FALSE(sheet->lines().empty());
    EXPECT_EQ(sheet->lines().front().day.empty(), false);
}

}  // namespace
}  // namespace zentor::test
