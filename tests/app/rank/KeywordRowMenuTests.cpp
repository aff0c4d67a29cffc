#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTableView>

#include "Zentor/rank/KeywordRowMenu.h"
#include "Zentor/rank/KeywordTableModel.h"
#include "Zentor/rank/RankCalmTable.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/support/model/NotesModel.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "tests/app/notes/LoadedNotes.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentor::test {
namespace {

class RowMenuFixture : public SessionFixture {
protected:
    void showMenuRows() {
        std::vector<KeywordRankStatus> statuses;
        for (const char* country : {"US", "DE", "FR"}) {
            auto s = sessionStatus(1, "run\tshoes", RankVerdict::behind(2), std::string(country));
            s.currentBid = Money{"1.50", "USD"};
            s.bidInherited = true;
            s.rank = 2;
            statuses.push_back(s);
        }
        statuses.push_back(sessionStatus(2, "boots", RankVerdict::lowShare(), "US"));
        session().rank()->setResult(checkResult(statuses));
        settle();
    }

    QAction* menuAction(QMenu& menu, const char* name) { return menu.findChild<QAction*>(QString::fromUtf8(name)); }
};

TEST_F(RowMenuFixture, OneKeywordInThreeCountries) {
    showMenuRows();
    KeywordRowMenu menu(session().keywordScreen(), session().keywordRows()->rows(), {"1|US", "1|DE", "1|FR"}, mask);
    ASSERT_NE(menuAction(menu, "changeBid"), nullptr);
    EXPECT_EQ(menuAction(menu, "changeBid")->text(), QString::fromUtf8("Change Bid\u2026"));
    EXPECT_EQ(menu.copyKeyword(), "run shoes");
    EXPECT_EQ(menu.copyId(), "1");
    EXPECT_EQ(menu.copyCountry(), "US\nDE\nFR");
    EXPECT_EQ(menu.copyMatchType(), "Exact\nExact\nExact");
    const std::string bid = formatMoney("1.50", "USD");
    EXPECT_EQ(menu.copyBid(), bid + "\n" + bid + "\n" + bid);

    QGuiApplication::clipboard()->setText("before");
    menuAction(menu, "copyKeyword")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "run shoes");

    menuAction(menu, "changeBid")->trigger();
    ASSERT_TRUE(session().sheets()->changeBidRequest());
    EXPECT_EQ(session().sheets()->changeBidRequest()->targets.size(), 3u);
    menuAction(menu, "raiseBid")->trigger();
    ASSERT_TRUE(session().sheets()->raiseTargets());
    EXPECT_EQ(session().sheets()->raiseTargets()->size(), 3u);
}

TEST_F(RowMenuFixture, TwoKeywordsRowsWithHeadersAndBidless) {
    showMenuRows();
    KeywordRowMenu menu(session().keywordScreen(), session().keywordRows()->rows(), {"1|US", "2|US"}, mask);
    EXPECT_EQ(menuAction(menu, "changeBid")->text(), QString::fromUtf8("Change Bid for 2 Keywords\u2026"));
    const std::string table = menu.copyRow(true);
    const auto lineBreak = table.find('\n');
    ASSERT_NE(lineBreak, std::string::npos);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 2);
    const std::string firstRow = table.substr(lineBreak + 1, table.find('\n', lineBreak + 1) - lineBreak - 1);
    EXPECT_EQ(std::count(firstRow.begin(), firstRow.end(), '\t'), 14);
    EXPECT_EQ(table.substr(0, lineBreak),
              "Keyword\tMatch\tCountry\tRank\tShare\tPopularity\tImpressions\tTaps\tInstalls\tSpend\tBid\tSuggested\t"
              "Verdict\tCampaign\tAd group");
    EXPECT_EQ(firstRow.rfind("run shoes\tExact\tUS\t#2\t", 0), 0u) << firstRow;

    KeywordRowMenu bidless(session().keywordScreen(), session().keywordRows()->rows(), {"2|US"}, mask);
    QGuiApplication::clipboard()->setText("before");
    menuAction(bidless, "copyBid")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST_F(RowMenuFixture, HiddenNamesCopyLabels) {
    showMenuRows();
    mask.setEnabled(true);
    settle();
    KeywordRowMenu menu(session().keywordScreen(), session().keywordRows()->rows(), {"2|US"}, mask);
    EXPECT_EQ(menu.copyKeyword(), mask.keyword("boots"));
    EXPECT_NE(menu.copyKeyword(), "boots");
    EXPECT_EQ(menu.copyId().rfind("ID ", 0), 0u) << menu.copyId();
    const std::string campaign = mask.campaign(100, "Campaign");
    EXPECT_NE(campaign, "Campaign");
    EXPECT_NE(menu.copyRow(false).find("\t" + campaign + "\t"), std::string::npos) << menu.copyRow(false);
}

TEST_F(RowMenuFixture, RightClickActsOnSelectionOrRowAndNothingOnEmptySpace) {
    showMenuRows();
    RankCalmTable table(session().keywordScreen(), &mask);
    EXPECT_EQ(table.menuFor(QModelIndex()), nullptr);
    KeywordRowMenu empty(session().keywordScreen(), session().keywordRows()->rows(), {}, mask);
    EXPECT_TRUE(empty.actions().isEmpty());

    session().screenState()->setSelection({"1|US", "1|DE"});
    auto* model = table.model();
    auto* onSelected = table.menuFor(model->index(model->rowOf("1|US"), 0));
    ASSERT_NE(onSelected, nullptr);
    EXPECT_EQ(onSelected->copyCountry(), "US\nDE");
    auto* onOther = table.menuFor(model->index(model->rowOf("2|US"), 0));
    ASSERT_NE(onOther, nullptr);
    EXPECT_EQ(onOther->copyKeyword(), "boots");
}

TEST_F(RowMenuFixture, ActsOnItsRowsAfterACheckLandsWhileItIsOpen) {
    showMenuRows();
    LoadedNotes notes{folder / "notes" / "notes.json", clock.clock()};
    KeywordScreenParts parts = session().keywordScreen();
    parts.notes = notes.get();
    const NoteKey key{parts.adAccountId, parts.adamId, NoteKind::keyword, 1};
    notes->set("ask about the price", key);
    RankCalmTable table(parts, &mask);
    session().screenState()->setSelection({"1|US", "1|DE"});
    settle();
    auto* model = table.model();
    QPointer<KeywordRowMenu> menu = table.menuFor(model->index(model->rowOf("1|US"), 0));
    ASSERT_TRUE(menu);
    menu->popup(QPoint(0, 0));

    // The check lands: the statuses the session's rows pointed into are made anew and freed.
    session().rank()->setResult(checkResult({sessionStatus(5, "sandals", RankVerdict::behind(4))}));
    settle();
    ASSERT_EQ(session().keywordRows()->rows().size(), 1u);
    ASSERT_TRUE(menu) << "the menu stays open";

    const std::string bid = formatMoney("1.50", "USD");
    const struct {
        const char* action;
        std::string copied;
    } copies[] = {
        {"copyKeyword", "run shoes"},  {"copyId", "1"}, {"copyCountry", "US\nDE"}, {"copyMatchType", "Exact\nExact"},
        {"copyBid", bid + "\n" + bid}, {"copyRow", ""},
    };
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.action);
        QGuiApplication::clipboard()->setText("before");
        QAction* action = menuAction(*menu, copy.action);
        ASSERT_NE(action, nullptr);
        action->trigger();
        const std::string copied = QGuiApplication::clipboard()->text().toStdString();
        if (copy.copied.empty())
            EXPECT_EQ(copied.rfind("run shoes\tExact\tUS\t#2\t", 0), 0u) << copied;
        else
            EXPECT_EQ(copied, copy.copied);
    }

    menuAction(*menu, "editNote")->trigger();
    ASSERT_TRUE(notes->editing());
    EXPECT_EQ(notes->editing()->key, key);
    EXPECT_EQ(notes->editing()->name, "run\tshoes");
    menuAction(*menu, "removeNote")->trigger();
    EXPECT_EQ(notes->note(key), nullptr);

    // Raise and change act on the statuses the menu was opened for.
    menuAction(*menu, "raiseBid")->trigger();
    ASSERT_TRUE(session().sheets()->raiseTargets());
    ASSERT_EQ(session().sheets()->raiseTargets()->size(), 2u);
    EXPECT_EQ(session().sheets()->raiseTargets()->front().keywordId, 1);
    menuAction(*menu, "changeBid")->trigger();
    ASSERT_TRUE(session().sheets()->changeBidRequest());
    ASSERT_EQ(session().sheets()->changeBidRequest()->targets.size(), 2u);
    EXPECT_EQ(session().sheets()->changeBidRequest()->targets.front().current, Money("1.50", "USD"));
    menu->close();
}

}  // namespace
}  // namespace zentor::test
