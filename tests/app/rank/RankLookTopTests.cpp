#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/LookChoice.h"
#include "Zentor/look/LookRoot.h"
#include "Zentor/look/widgets/FittedPicker.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"
#include "Zentor/rank/BoldBehindCard.h"
#include "Zentor/rank/BoldBoardModel.h"
#include "Zentor/rank/BoldCardDelegate.h"
#include "Zentor/rank/BoldCardDisplay.h"
#include "Zentor/rank/BoldSummaryCard.h"
#include "Zentor/rank/BoldVerdictChip.h"
#include "Zentor/rank/KeywordTable.h"
#include "Zentor/rank/RankBoldBoard.h"
#include "Zentor/rank/RankBoldCards.h"
#include "Zentor/rank/RankCalmTable.h"
#include "Zentor/rank/RankFilterBar.h"
#include "Zentor/rank/RankLookTop.h"
#include "Zentor/rank/RankVerdictCards.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class RankLookTopFixture : public SessionFixture {
protected:
    // The top inside a look root, as in the window, so that look changes reach every part.
    RankLookTop& makeTop() {
        auto* top = new RankLookTop(session().keywordScreen(), *session().rank());
        root = std::make_unique<LookRoot>(&choice, top);
        root->resize(1440, 300);
        root->show();
        return *top;
    }

    // As in the app detail view: the Rank area in a stack of modes, and in it the top over the
    // keyword list, which takes the rest of the height. Without `keywords`, a blank stands for
    // the list.
    RankLookTop& placeAsInTheDetailView(KeywordTable** keywords = nullptr) {
        auto* modes = new QStackedWidget;
        auto* area = new QWidget(modes);
        modes->addWidget(area);
        auto* column = new QVBoxLayout(area);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* top = new RankLookTop(session().keywordScreen(), *session().rank(), area);
        column->addWidget(top);
        QWidget* list = keywords ? * keywords = new KeywordTable(session().keywordScreen(), area) : new QWidget(area);
        column->addWidget(list, 1);
        root = std::make_unique<LookRoot>(&choice, modes);
        root->show();
        return *top;
    }

    std::shared_ptr<ObservableDefaults> lookDefaults =
        std::make_shared<ObservableDefaults>(std::make_shared<InMemoryDefaults>());
    LookChoice choice{lookDefaults};
    std::unique_ptr<LookRoot> root;
};

TEST_F(RankLookTopFixture, OnlyTheFilterBarUntilAResultIsShown) {
    RankLookTop& top = makeTop();
    EXPECT_FALSE(top.filterBar()->isHidden());
    EXPECT_TRUE(top.verdictCards()->isHidden());
    // The bar takes the window's look, though it was made before the look root held it.
    EXPECT_FALSE(top.filterBar()->raiseBehindButton()->isHidden());
    EXPECT_TRUE(top.filterBar()->sortButton()->isHidden());

    session().rank()->setResult(checkResult({sessionStatus(1, "shoes", RankVerdict::behind(2), "US"),
                                             sessionStatus(2, "boots", RankVerdict::lowShare(), "US")}));
    settle();
    EXPECT_FALSE(top.verdictCards()->isHidden());
    EXPECT_EQ(top.verdictCards()->card(VerdictKind::behind)->count(), 1);
    EXPECT_EQ(top.findChildren<RankVerdictCards*>().size(), 1);
}

TEST_F(RankLookTopFixture, TheLookSwapsTheCardsAndKeepsTheFilterBar) {
    session().rank()->setResult(checkResult({sessionStatus(1, "shoes", RankVerdict::behind(2), "US")}));
    settle();
    RankLookTop& top = makeTop();
    RankFilterBar* bar = top.filterBar();
    EXPECT_EQ(top.boldCards(), nullptr) << "made only once the bold look shows";

    choice.choose(AppLook::bold);
    ASSERT_NE(top.boldCards(), nullptr);
    RankBoldCards* made = top.boldCards();
    EXPECT_FALSE(top.boldCards()->isHidden());
    EXPECT_TRUE(top.verdictCards()->isHidden());
    EXPECT_EQ(top.filterBar(), bar);
    EXPECT_FALSE(bar->sortButton()->isHidden());
    EXPECT_TRUE(bar->raiseBehindButton()->isHidden());

    choice.choose(AppLook::calm);
    EXPECT_TRUE(top.boldCards()->isHidden());
    EXPECT_FALSE(top.verdictCards()->isHidden());
    choice.choose(AppLook::bold);
    EXPECT_EQ(top.boldCards(), made) << "made once, then shown and hidden";
    EXPECT_EQ(top.findChildren<RankBoldCards*>().size(), 1);

    // Without a result neither set of cards shows.
    session().rank()->setResult(std::nullopt);
    EXPECT_TRUE(top.boldCards()->isHidden());
    EXPECT_TRUE(top.verdictCards()->isHidden());
}

// Each card is at least as tall as its content needs at the width it was given, so no text is
// cut off at its bottom.
void expectTallEnough(const QWidget* card) {
    ASSERT_NE(card, nullptr);
    const QLayout* layout = card->layout();
    const int needed =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(card->width()) : layout->totalMinimumSize().height();
    EXPECT_GE(card->height(), needed) << card->objectName().toStdString();
}

TEST_F(RankLookTopFixture, TheTopIsAsTallAsItsContentAtEveryWidth) {
    std::vector<KeywordRankStatus> statuses;
    for (int i = 1; i <= 35; ++i)
        statuses.push_back(sessionStatus(i, "k" + std::to_string(i), RankVerdict::behind(3), "US"));
    session().rank()->setResult(checkResult(statuses));
    settle();
    choice.choose(AppLook::bold);

    RankLookTop* top = &placeAsInTheDetailView();
    ASSERT_NE(top->boldCards(), nullptr);
    const QWidget* behind = top->boldCards()->findChild<BoldBehindCard*>();
    const QWidget* summary = top->boldCards()->findChild<BoldSummaryCard*>();

    // Widest first, then narrower: a height measured at an earlier width must not linger.
    for (int width : {1400, 900, 740, 1100}) {
        SCOPED_TRACE(width);
        root->resize(width, 900);
        settle();
        const QRect bar = top->filterBar()->geometry();
        const QRect cards = top->boldCards()->geometry();
        EXPECT_EQ(bar.top(), 12) << "no band above the filter bar";
        EXPECT_EQ(cards.top(), bar.bottom() + 1 + 12);
        EXPECT_EQ(top->height(), cards.bottom() + 1 + 12) << "no band under the cards";
        expectTallEnough(behind);
        expectTallEnough(summary);
        EXPECT_GE(summary->width(), summary->minimumSizeHint().width()) << "the summary card fits its width";
        // Every chip keeps its whole name, on a second line if need be, inside the card.
        for (const BoldVerdictChip* chip : summary->findChildren<BoldVerdictChip*>()) {
            EXPECT_EQ(chip->width(), chip->sizeHint().width()) << chip->objectName().toStdString();
            EXPECT_TRUE(summary->rect().contains(chip->geometry())) << chip->objectName().toStdString();
        }
    }
}

// The bold board's keyword rectangle of one row.
QRectF boardKeyword(const RankBoldBoard& board, const std::string& rowId) {
    const int row = board.model()->rowOf(rowId);
    const QRect item = board.view()->visualRect(board.model()->index(row));
    return board.delegate()->partsOf(item, *board.model()->cardAt(row)).keyword;
}

// The narrowest detail area: the smallest window with the sidebar dragged to its widest. What
// names a choice, a keyword or a verdict is shown whole in every look.
TEST_F(RankLookTopFixture, NothingThatNamesSomethingIsCutAtTheNarrowestDetailWidth) {
    constexpr int narrowest = 740;
    // What the smallest window leaves the Rank area under its menus, toolbar and the app's header.
    constexpr int shortest = 520;
    // Of each picker the longest choice.
    session().parameters()->setSlot(Slot::first);
    session().parameters()->setRangeDays(14);
    // A keyword of 14 characters, and each verdict counted so that every card shows.
    // A two-digit behind count makes the behind card's title as long as it gets.
    std::vector<KeywordRankStatus> statuses{sessionStatus(1, "meditation app", RankVerdict::behind(3), "US"),
                                            sessionStatus(2, "boots", RankVerdict::lowShare(), "GB"),
                                            sessionStatus(3, "socks", RankVerdict::leading(), "US"),
                                            sessionStatus(4, "hats", RankVerdict::noData(), "US")};
    for (int i = 5; i <= 61; ++i)
        statuses.push_back(sessionStatus(i, "k" + std::to_string(i), RankVerdict::behind(4), "US"));
    session().rank()->setResult(checkResult(statuses));
    settle();

    KeywordTable* keywords = nullptr;
    RankLookTop* top = &placeAsInTheDetailView(&keywords);

    // The keyword's width where there is room for everything.
    choice.choose(AppLook::bold);
    root->resize(1400, 900);
    settle();
    ASSERT_NE(keywords->boldBoard(), nullptr);
    const double wholeKeyword = boardKeyword(*keywords->boldBoard(), "1|US").width();
    ASSERT_GT(wholeKeyword, 0);

    for (AppLook look : {AppLook::calm, AppLook::bold, AppLook::classic}) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        // The classic look cannot be chosen: it is what a view sees when nothing set one.
        choice.choose(look == AppLook::bold ? AppLook::bold : AppLook::calm);
        if (look == AppLook::classic)
            for (LookWidget* widget : top->parentWidget()->findChildren<LookWidget*>())
                widget->setLook(AppLook::classic);
        root->resize(narrowest, shortest);
        settle();

        RankFilterBar* bar = top->filterBar();
        EXPECT_GE(bar->height(), bar->layout()->totalHeightForWidth(bar->width())) << "every line of the bar shows";
        for (QComboBox* picker : {bar->periodPicker(), bar->rangePicker(), bar->slotPicker(), bar->countryPicker()}) {
            const auto* fitted = qobject_cast<FittedPicker*>(picker);
            ASSERT_NE(fitted, nullptr);
            EXPECT_EQ(fitted->shownText(), fitted->currentText()) << picker->objectName().toStdString();
            EXPECT_GE(picker->width(), picker->sizeHint().width()) << picker->objectName().toStdString();
        }
        // Every control inside the bar, none over another.
        std::vector<const QWidget*> shown;
        for (const QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden() && !child->isWindow()) shown.push_back(child);
        for (const QWidget* child : shown) {
            EXPECT_TRUE(bar->rect().contains(child->geometry())) << child->objectName().toStdString();
            for (const QWidget* other : shown) {
                if (other != child) {
                    EXPECT_FALSE(child->geometry().intersects(other->geometry()))
                        << child->objectName().toStdString() << " over " << other->objectName().toStdString();
                }
            }
        }

        if (look == AppLook::bold) {
            const RankBoldBoard* board = keywords->boldBoard();
            EXPECT_DOUBLE_EQ(boardKeyword(*board, "1|US").width(), wholeKeyword)
                << "the keyword keeps its 14 characters";
            const auto* behind = top->boldCards()->findChild<BoldBehindCard*>();
            const QLabel* title = behind->titleLabel();
            EXPECT_GE(title->height(), title->heightForWidth(title->width())) << "the behind card's title shows whole";
            const QRect raise = behind->raiseButton()->geometry();
            EXPECT_TRUE(behind->rect().contains(raise));
            EXPECT_FALSE(raise.intersects(title->geometry()) || raise.intersects(behind->sentenceLabel()->geometry()));
            const auto* header =
                qobject_cast<const LineLimitedLabel*>(top->boldCards()->findChild<BoldSummaryCard*>()->headerLabel());
            ASSERT_NE(header, nullptr);
            EXPECT_FALSE(header->elided());
        } else {
            for (VerdictKind kind : allVerdictKinds()) {
                const VerdictCard* card = top->verdictCards()->card(kind);
                EXPECT_EQ(card->titleLines().join(QLatin1Char(' ')).toStdString(), title(kind));
                EXPECT_GE(card->height(), card->heightForWidth(card->width())) << title(kind);
            }
            const RankCalmTable* table = keywords->calmTable();
            ASSERT_NE(table, nullptr);
            const QHeaderView* header = table->view()->horizontalHeader();
            const double fourteen = QFontMetricsF(table->view()->font()).averageCharWidth() * 14;
            EXPECT_GE(header->sectionSize(0), fourteen) << "the keyword column keeps room for 14 characters";
        }
    }
}

}  // namespace
}  // namespace zentor::test
