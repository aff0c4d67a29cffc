/*
 * Checks the colours and row heights chosen for each look, and what applying a look does to a real
 * table view. The colour tests compare goodColor, badColor and levelColor with fixed values for
 * the classic look and with the theme's tones for the others. The style tests read the view's
 * alternating flag and grab a pixel below the rows, where a vivid host colour appears only if the
 * table leaves its background unpainted.
 */
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "Zentor/campaigns/table/DrillTableLooks.h"
#include "Zentor/campaigns/table/LookTableStyle.h"
#include "app/campaigns/totals/TotalsGrab.h"

#include <gtest/gtest.h>

#include <optional>

namespace zentor {
namespace {

using Level = ReturnMetrics::Level;

TEST(DrillTableLooks, ClassicUsesSystemColoursWithATonedDownRed) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        EXPECT_EQ(goodColor(AppLook::classic, scheme), QColor(52, 199, 89));
        // The alpha is part of the comparison, so an opaque red of the same channels would fail.
        // Both schemes must give the same value.
        QColor red(255, 59, 48);
        red.setAlphaF(0.75f);
        EXPECT_EQ(badColor(AppLook::classic, scheme), red);
        EXPECT_EQ(levelColor(Level::partial, AppLook::classic, scheme), QColor(255, 149, 0));
    }
}

TEST(DrillTableLooks, OtherLooksUseTheirTonesTextColours) {
    for (const auto& [look, scheme] : test::everyLookScheme()) {
        if (look == AppLook::classic) continue;
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // argument in two.
        SCOPED_TRACE((test::LookScheme{look, scheme}.name()));
        const LookTheme theme = AppLooks::theme(look, scheme);
        EXPECT_EQ(goodColor(look, scheme), theme.good.text);
        EXPECT_EQ(badColor(look, scheme), theme.bad.text);
        // The see-through red belongs to the classic look; here the colour must be fully opaque.
        EXPECT_EQ(badColor(look, scheme).alphaF(), 1.0f);
        EXPECT_EQ(levelColor(Level::partial, look, scheme), theme.warn.text);
    }
}

TEST(DrillTableLooks, LevelsFollowGoodAndBadAndNoLevelHasNoColour) {
    for (const auto& [look, scheme] : test::everyLookScheme()) {
        SCOPED_TRACE((test::LookScheme{look, scheme}.name()));
        EXPECT_EQ(levelColor(Level::good, look, scheme), goodColor(look, scheme));
        EXPECT_EQ(levelColor(Level::poor, look, scheme), badColor(look, scheme));
        // The result is an optional, and a missing level must come back empty, not as some neutral
        // colour.
        EXPECT_EQ(levelColor(std::nullopt, look, scheme), std::nullopt);
    }
}

TEST(DrillTableLooks, RowHeightGrowsWithTheLook) {
    EXPECT_EQ(rowHeight(AppLook::classic), 28);
    EXPECT_EQ(rowHeight(AppLook::calm), 34);
    EXPECT_EQ(rowHeight(AppLook::bold), 38);
}

// A two-row table made with alternating rows, in a host painted a colour no table uses, so a
// grab shows whether the table's empty area lets the host show through.
struct StyledTable {
    static inline const QColor hostColor{200, 30, 160};
    QWidget host;
    QStandardItemModel model{2, 2};
    // Owned by the host through Qt's parent link, so it is not deleted here.
    QTableView* view = new QTableView(&host);

    StyledTable() {
        QPalette palette = host.palette();
        // Only the Window role changes. The view's viewport fills itself with the Base role, so
        // this colour stays hidden until that fill is gone.
        palette.setColor(QPalette::Window, hostColor);
        host.setPalette(palette);
        host.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&host);
        // Without margins the view covers the whole host. The sampled pixel is 10 above the bottom
        // edge of the 200-high host, so a wider margin would show the host colour under every
        // look.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        view->setFrameShape(QFrame::NoFrame);
        view->setAlternatingRowColors(true);
        view->setModel(&model);
        host.resize(300, 200);
    }

    // A pixel well below the last row.
    QColor emptyArea() {
        const QImage image = host.grab().toImage();
        return image.pixelColor(150, 190);
    }
};

TEST(LookTableStyleTest, ClassicKeepsTheTableCalmDropsAlternatingBoldAlsoItsBackground) {
    struct Case {
        AppLook look;
        bool alternating;
        bool hostShows;
    };
    for (const Case& c :
         {Case{AppLook::classic, true, false}, Case{AppLook::calm, false, false}, Case{AppLook::bold, false, true}}) {
        SCOPED_TRACE(AppLooks::rawValue(c.look));
        StyledTable table;
        applyLookTableStyle(*table.view, c.look);
        EXPECT_EQ(table.view->alternatingRowColors(), c.alternating);
        // Compares the match itself with the expected flag, so the host colour must appear for
        // bold and must not for the other two.
        EXPECT_EQ(table.emptyArea() == StyledTable::hostColor, c.hostShows);
        test::keepGrab(table.host.grab().toImage(), "table-style-" + AppLooks::rawValue(c.look));
    }
}

// Both rounds reuse one view. Bold turns off the alternating rows and the background, so calm must
// bring back the background, and classic must bring back both. A style that only switched things
// off would fail here.
TEST(LookTableStyleTest, ALaterLookUndoesTheEarlierOne) {
    StyledTable table;
    applyLookTableStyle(*table.view, AppLook::bold);
    applyLookTableStyle(*table.view, AppLook::calm);
    EXPECT_FALSE(table.view->alternatingRowColors());
    EXPECT_NE(table.emptyArea(), StyledTable::hostColor);

    applyLookTableStyle(*table.view, AppLook::bold);
    applyLookTableStyle(*table.view, AppLook::classic);
    EXPECT_TRUE(table.view->alternatingRowColors());
    EXPECT_NE(table.emptyArea(), StyledTable::hostColor);
}

}  // namespace
}  // namespace zentor
