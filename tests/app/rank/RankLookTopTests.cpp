#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/look/LookChoice.h"
#include "Zentor/look/LookRoot.h"
#include "Zentor/rank/BoldBehindCard.h"
#include "Zentor/rank/BoldSummaryCard.h"
#include "Zentor/rank/BoldVerdictChip.h"
#include "Zentor/rank/RankBoldCards.h"
#include "Zentor/rank/RankFilterBar.h"
#include "Zentor/rank/RankLookTop.h"
#include "Zentor/rank/RankVerdictCards.h"
#include "Zentor/foundation/ObservableDefaults.h"
#include "tests/app/session/SessionFixture.h"

namespace zentor::test {
namespace {

class RankLookTopFixture : public SessionFixture {
protected:
    // The top inside a look root, as in the window, so that look changes reach every part.
    RankLookTop& makeTop() {
        auto* top = new RankLookTop(session());
        root = std::make_unique<LookRoot>(&choice, top);
        root->resize(1440, 300);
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

    session().setResult(checkResult({sessionStatus(1, "shoes", RankVerdict::behind(2), "US"),
                                     sessionStatus(2, "boots", RankVerdict::lowShare(), "US")}));
    settle();
    EXPECT_FALSE(top.verdictCards()->isHidden());
    EXPECT_EQ(top.verdictCards()->card(VerdictKind::behind)->count(), 1);
    EXPECT_EQ(top.findChildren<RankVerdictCards*>().size(), 1);
}

TEST_F(RankLookTopFixture, TheLookSwapsTheCardsAndKeepsTheFilterBar) {
    session().setResult(checkResult({sessionStatus(1, "shoes", RankVerdict::behind(2), "US")}));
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
    session().setResult(std::nullopt);
    EXPECT_TRUE(top.boldCards()->isHidden());
    EXPECT_TRUE(top.verdictCards()->isHidden());
}

// Each card is at least as tall as its content needs at the width it was given, so no text is
// cut off at its bottom.
void expectTallEnough(const QWidget* card) {
    ASSERT_NE(card, nullptr);
    const QLayout* layout = card->layout();
    const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(card->width())
                                                   : layout->totalMinimumSize().height();
    EXPECT_GE(card->height(), needed) << card->objectName().toStdString();
}

TEST_F(RankLookTopFixture, TheTopIsAsTallAsItsContentAtEveryWidth) {
    std::vector<KeywordRankStatus> statuses;
    for (int i = 1; i <= 35; ++i) statuses.push_back(sessionStatus(i, "k" + std::to_string(i), RankVerdict::behind(3), "US"));
    session().setResult(checkResult(statuses));
    settle();
    choice.choose(AppLook::bold);

    // As in the app detail view: the Rank area in a stack of modes, and in it the top over the
    // keyword list, which takes the rest of the height.
    auto* modes = new QStackedWidget;
    auto* area = new QWidget(modes);
    modes->addWidget(area);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new RankLookTop(session(), area);
    column->addWidget(top);
    column->addWidget(new QWidget(area), 1);
    root = std::make_unique<LookRoot>(&choice, modes);
    root->show();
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

}  // namespace
}  // namespace zentor::test
