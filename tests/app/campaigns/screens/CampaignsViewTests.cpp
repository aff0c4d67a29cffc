#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTableView>

#include "Zentor/campaigns/CampaignListScreen.h"
#include "Zentor/campaigns/CampaignScreen.h"
#include "Zentor/campaigns/CampaignsView.h"
#include "Zentor/campaigns/DrillTable.h"
#include "Zentor/campaigns/TotalsHeader.h"
#include "app/creation/CreateLooks.h"
#include "tests/app/campaigns/screens/FilterBarFixture.h"

namespace zentor::test {
namespace {

using Content = CampaignsView::Content;

TEST(CampaignsViewContentTest, LoadingBeatsAnOlderErrorAndBothNeedNoResult) {
    struct Case {
        bool result, loading, error;
        Content content;
    };
    const std::vector<Case> cases{
        {false, true, true, Content::loading}, {false, true, false, Content::loading},
        {false, false, true, Content::error},  {false, false, false, Content::clear},
        {true, true, true, Content::screen},   {true, false, true, Content::screen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CampaignsView::contentOf(c.result, c.loading, c.error), c.content)
            << c.result << c.loading << c.error;
}

TEST(CampaignsViewContentTest, SearchNoteNeedsTextAndUnloadedCampaigns) {
    EXPECT_EQ(CampaignListScreen::searchNote("shoes", 5, 2),
              std::optional<std::string>("Keyword search covers loaded campaigns (3 of 5)."));
    EXPECT_EQ(CampaignListScreen::searchNote("   ", 5, 2), std::nullopt);
    EXPECT_EQ(CampaignListScreen::searchNote("shoes", 5, 0), std::nullopt);
}

class CampaignsViewTest : public FilterBarFixture {};

TEST_F(CampaignsViewTest, ShowsTheScreenOfTheLastRouteUnderItsIdentity) {
    EXPECT_EQ(CampaignsView::identityOf(model()), "clear");
    // A path without a result shows the clear view, not a stale screen.
    model().open(DrillRoute::toCampaign(1));
    EXPECT_EQ(CampaignsView::identityOf(model()), "clear");
    model().changeNav([](NavHistory<DrillRoute>& nav) { nav.show({}); });

    fullLoad({summer, winter});
    // `session()` makes the campaigns model of its own; the view reads the session's.
    CampaignsModel& shown = *session().campaigns();
    CampaignsView view(session());
    EXPECT_EQ(view.identity(), CampaignsView::identityOf(shown));

    EXPECT_EQ(CampaignsView::identityOf(model()), "list");
    model().open(DrillRoute::toCampaign(summer.id));
    EXPECT_EQ(CampaignsView::identityOf(model()), "c1");
    model().open(DrillRoute::toAdGroup(summer.id, 10));
    EXPECT_EQ(CampaignsView::identityOf(model()), "a10");
    model().changeNav([](NavHistory<DrillRoute>& nav) { nav.goBack(); });
    EXPECT_EQ(CampaignsView::identityOf(model()), "c1");
}

// Where a widget lies inside `outer`.
QRect placeIn(const QWidget& widget, const QWidget& outer) {
    return QRect(widget.mapTo(&outer, QPoint(0, 0)), widget.size());
}

// The header's padding around its content, as shown inside `outer`: left, top, right, bottom.
QMargins totalsRoom(const TotalsHeader& header, const QWidget& outer) {
    // The classic tiles or the calm and bold cards.
    const QWidget* shown = header.findChild<QWidget*>(
        header.look() == AppLook::classic ? QStringLiteral("classicTotals") : QStringLiteral("lookTotals"));
    if (!shown) return {-1, -1, -1, -1};
    const QRect content = placeIn(*shown, outer);
    const QRect whole = placeIn(header, outer);
    return {content.left() - whole.left(), content.top() - whole.top(), whole.right() - content.right(),
            whole.bottom() - content.bottom()};
}

struct LookPadding {
    AppLook look;
    QMargins totals;
};

const std::vector<LookPadding> lookPaddings{
    {AppLook::classic, {16, 10, 16, 10}},
    {AppLook::calm, {20, 12, 20, 12}},
    {AppLook::bold, {20, 12, 20, 12}},
};

TEST_F(CampaignsViewTest, TheListsTotalsKeepTheirPaddingOnBothSidesInEveryLook) {
    fullLoad({summer, winter}, 5);
    for (const LookPadding& c : lookPaddings) {
        for (int width : {1000, 1300}) {
            const std::string where = AppLooks::rawValue(c.look) + " " + std::to_string(width);
            LookedColumn column(c.look);
            column.content()->layout()->setContentsMargins(0, 0, 0, 0);
            auto* screen = column.add(new CampaignListScreen(model(), session(), column.content()));
            drain();
            screen->renderNow();
            column.window()->resize(width, 800);
            column.show();
            QCoreApplication::processEvents();

            EXPECT_EQ(totalsRoom(*screen->totalsHeader(), *screen), c.totals) << where;
            const QRect header = placeIn(*screen->totalsHeader(), *screen);
            EXPECT_EQ(header.left(), 0) << where;
            EXPECT_EQ(header.right(), screen->width() - 1) << where;
            if (c.look != AppLook::bold) continue;
            // The bold cards line up with the table's card on both sides.
            const QWidget* moneyCard = screen->findChild<QWidget*>("boldMoneyCard");
            const QWidget* funnelCard = screen->findChild<QWidget*>("boldFunnelCard");
            ASSERT_TRUE(moneyCard && funnelCard) << where;
            const QRect money = placeIn(*moneyCard, *screen);
            const QRect funnel = placeIn(*funnelCard, *screen);
            auto* table = qobject_cast<DrillTable*>(screen->content());
            ASSERT_NE(table, nullptr) << where;
            const QRect card = placeIn(*table->view()->parentWidget(), *screen);
            EXPECT_EQ(money.left(), card.left()) << where;
            EXPECT_EQ(funnel.right(), card.right()) << where;
            EXPECT_EQ(screen->width() - 1 - funnel.right(), money.left()) << where;
        }
    }
}

}  // namespace
}  // namespace zentor::test
