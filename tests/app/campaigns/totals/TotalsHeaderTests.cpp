#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "Zentor/campaigns/totals/LoadingValue.h"
#include "Zentor/campaigns/totals/LookTotalsView.h"
#include "Zentor/campaigns/totals/Tile.h"
#include "Zentor/campaigns/totals/TileGroup.h"
#include "Zentor/campaigns/totals/TotalsHeader.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/Symbols.h"
#include "helpers/TotalsInputs.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using LookPainting::withOpacity;

using test::totalsWithFunnel;

QStringList groupTitles(const QWidget& header) {
    QStringList titles;
    for (const TileGroup* group : header.findChildren<TileGroup*>()) titles << group->title();
    return titles;
}

QPushButton* funnelButton(const QWidget& header) {
    return header.findChild<QPushButton*>(QStringLiteral("funnelButton"));
}

TEST(TileTest, ColoursFollowTheTone) {
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(10, 10, 10));
    palette.setColor(QPalette::PlaceholderText, QColor(120, 120, 120));
    const QColor secondary(120, 120, 120);
    using Tone = TotalsTile::Tone;
    const LookTheme classic = AppLooks::theme(AppLook::classic, colorSchemeOf(palette));
    struct Case {
        Tone tone;
        bool large;
        Tile::Colors colors;
    };
    const Case cases[] = {
        {Tone::neutral, true, {QColor(10, 10, 10), withOpacity(secondary, 0.10)}},
        {Tone::neutral, false, {QColor(10, 10, 10), withOpacity(secondary, 0.07)}},
        {Tone::muted, true, {secondary, withOpacity(secondary, 0.10)}},
        {Tone::good, false, {classic.good.fill, withOpacity(classic.good.fill, 0.13)}},
        {Tone::warn, true, {classic.warn.fill, withOpacity(classic.warn.fill, 0.13)}},
        {Tone::bad, true, {lossRed(), withOpacity(lossRed(), 0.13)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tile::colors(c.tone, c.large, palette), c.colors) << static_cast<int>(c.tone) << c.large;
    }
    EXPECT_EQ(lossRed(), withOpacity(PlainColors::red(), 0.75));
}

TEST(TileTest, PlaceholderKeepsTheValueRoomUnderALoadingIndicator) {
    const TotalsTile tile = TotalsTile::placeholders(TotalsTile::Group::money).front();
    Tile shown(tile, true);
    const auto* value = shown.findChild<QLabel*>(QStringLiteral("value"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), "$0.00");
    EXPECT_EQ(value->palette().color(QPalette::WindowText).alpha(), 0);
    EXPECT_NE(shown.findChild<LoadingValue*>(), nullptr);
    EXPECT_EQ(shown.toolTip(), "Loading\u2026");
    EXPECT_GE(shown.sizeHint().width(), 96);

    TotalsTile number{
        "spend", "Spend", "$20.00", "Money spent in this period", TotalsTile::Tone::bad, TotalsTile::Group::money,
        false};
    Tile small(number, false);
    EXPECT_EQ(small.findChild<LoadingValue*>(), nullptr);
    EXPECT_EQ(small.findChild<QLabel*>(QStringLiteral("value"))->palette().color(QPalette::WindowText), lossRed());
    EXPECT_EQ(small.findChild<QLabel*>(QStringLiteral("label"))->text(), "Spend");
    EXPECT_GE(small.sizeHint().width(), 62);
}

TEST(TileGroupTest, UpperCaseTitleAndTilesAsTallAsTheTallest) {
    std::vector<TotalsTile> tiles = TotalsTile::placeholders(TotalsTile::Group::funnel);
    tiles.front().isPlaceholder = false;
    TileGroup group("Funnel", tiles, false);
    group.resize(group.sizeHint());
    group.show();
    QApplication::processEvents();
    EXPECT_EQ(group.title(), "FUNNEL");
    ASSERT_EQ(group.tiles().size(), 8u);
    for (const Tile* tile : group.tiles()) EXPECT_EQ(tile->height(), group.tiles().front()->height());
}

TEST(TotalsHeaderTest, WideShowsBothGroupsAndNarrowShowsTheFunnelButton) {
    TotalsHeader header(700);
    header.setLook(AppLook::classic);
    header.setInput(totalsWithFunnel());
    EXPECT_EQ(header.measuredWidth(), 900) << "wide until measured";
    EXPECT_EQ(groupTitles(header), (QStringList{"MONEY", "FUNNEL"}));
    EXPECT_EQ(funnelButton(header), nullptr);

    header.measure(699.5);
    QApplication::processEvents();
    EXPECT_TRUE(header.isNarrow());
    EXPECT_EQ(groupTitles(header), (QStringList{"MONEY"}));
    QPushButton* button = funnelButton(header);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Funnel");
    EXPECT_EQ(button->toolTip(), "Impressions, taps, installs, CPI and the rest of the funnel");
    EXPECT_EQ(button->property(Symbols::property).toString(), "chevron.right");
    EXPECT_EQ(header.findChild<QWidget*>(QStringLiteral("openFunnel")), nullptr);

    button->click();
    QApplication::processEvents();
    EXPECT_TRUE(header.isFunnelOpen());
    const QWidget* open = header.findChild<QWidget*>(QStringLiteral("openFunnel"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->findChildren<Tile*>().size(), totalsWithFunnel().totals.funnelTiles().size());
    EXPECT_EQ(funnelButton(header)->property(Symbols::property).toString(), "chevron.down");

    // Wider again: the funnel group is back and the button is gone; the open state stays.
    header.measure(700);
    QApplication::processEvents();
    EXPECT_EQ(groupTitles(header), (QStringList{"MONEY", "FUNNEL"}));
    EXPECT_EQ(funnelButton(header), nullptr);
    EXPECT_EQ(header.findChild<QWidget*>(QStringLiteral("openFunnel")), nullptr);
    EXPECT_TRUE(header.isFunnelOpen());
}

TEST(TotalsHeaderTest, ResizingMeasuresTheWidth) {
    TotalsHeader header(700);
    header.setLook(AppLook::classic);
    header.setInput(totalsWithFunnel());
    header.resize(650, 200);
    header.show();
    QApplication::processEvents();
    EXPECT_EQ(header.measuredWidth(), 650);
    EXPECT_NE(funnelButton(header), nullptr);
}

TEST(TotalsHeaderTest, CaptionAndPlaceholders) {
    TotalsHeader header(700);
    header.setLook(AppLook::classic);
    TotalsViewInput input;
    input.placeholder = true;
    input.filteredCaption = true;
    header.setInput(input);
    QApplication::processEvents();
    const auto* caption = header.findChild<QLabel*>(QStringLiteral("filteredCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Filtered: totals of the rows shown");
    EXPECT_EQ(header.findChildren<Tile*>().size(), 13);
    EXPECT_EQ(header.findChildren<LoadingValue*>().size(), 13);

    input.filteredCaption = false;
    header.setInput(input);
    QApplication::processEvents();
    EXPECT_EQ(header.findChild<QLabel*>(QStringLiteral("filteredCaption")), nullptr);
}

TEST(TotalsHeaderTest, CalmAndBoldHandOverToTheLookTotalsView) {
    TotalsHeader header(700);
    header.setLook(AppLook::calm);
    header.setInput(totalsWithFunnel());
    QApplication::processEvents();
    EXPECT_TRUE(header.findChildren<Tile*>().isEmpty());
    auto* look = header.findChild<LookTotalsView*>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->inputs(), header.input());
    header.setLook(AppLook::classic);
    QApplication::processEvents();
    EXPECT_FALSE(header.findChildren<Tile*>().isEmpty());
    EXPECT_EQ(header.findChild<LookTotalsView*>(), nullptr);
}

TEST(TotalsHeaderTest, APaddedHeaderKeepsItsLooksRoomAndMeasuresInsideIt) {
    struct Case {
        AppLook look;
        bool padded;
        QMargins room;
    };
    const std::vector<Case> cases{
        {AppLook::classic, true, {16, 10, 16, 10}},
        {AppLook::calm, true, {20, 12, 20, 12}},
        {AppLook::bold, true, {20, 12, 20, 12}},
        {AppLook::bold, false, {}},
    };
    for (const Case& c : cases) {
        const std::string where = AppLooks::rawValue(c.look) + (c.padded ? " padded" : "");
        TotalsHeader header(700);
        header.setLook(c.look);
        header.setPadded(c.padded);
        header.setInput(totalsWithFunnel());
        header.resize(1000, 300);
        header.show();
        QApplication::processEvents();
        const QWidget* content = c.look == AppLook::classic
                                     ? header.findChild<QWidget*>(QStringLiteral("classicTotals"))
                                     : header.findChild<LookTotalsView*>();
        ASSERT_NE(content, nullptr) << where;
        EXPECT_EQ(content->geometry(), header.rect().marginsRemoved(c.room)) << where;
    }

    // The classic tiles fold the funnel by the width inside the padding.
    TotalsHeader header(700);
    header.setLook(AppLook::classic);
    header.setPadded(true);
    header.setInput(totalsWithFunnel());
    header.resize(730, 200);
    header.show();
    QApplication::processEvents();
    EXPECT_EQ(header.measuredWidth(), 698);
    EXPECT_TRUE(header.isNarrow());
    header.setLook(AppLook::calm);
    EXPECT_EQ(header.measuredWidth(), 690) << "the calm look keeps more room";
}

}  // namespace
}  // namespace zentor
