#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/look/LookChoice.h"
#include "Zentor/look/LookRoot.h"
#include "Zentor/rank/RankBoldCards.h"
#include "Zentor/rank/RankFilterBar.h"
#include "Zentor/rank/RankLookTop.h"
#include "Zentor/rank/RankVerdictCards.h"
#include "Zentor/shell/ObservableDefaults.h"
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

}  // namespace
}  // namespace zentor::test
