/*
 * Checks that LegibleStyle makes placeholders, control edges, checked buttons and menu symbols
 * readable on a dark palette while a light one keeps what Fusion draws. Helpers build the two
 * palettes, render real widgets into a QImage without showing them, and sample pixels from it. The
 * tests then hold contrast ratios against a threshold, or compare pixels with plain Fusion drawn
 * the same way. The static repair functions are also asked directly; an invalid QColor from them
 * means that nothing is to be changed. Widgets do not own the style set on them, so each style is
 * created before the widgets that use it.
 */
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include "Zentor/look/Contrast.h"
#include "Zentor/look/LegibleStyle.h"
#include "Zentor/look/Symbols.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

// Fusion's light palette with a dark theme's main colours over it, as a desktop theme that sets
// only some roles leaves it: the placeholder stays at the light default.
QPalette darkOverLightDefaults() {
    // The caller owns what QStyleFactory::create returns. The palette is a value and stays usable
    // after the style is gone.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    QPalette palette = fusion->standardPalette();
    // setColor without a group sets the role for Active, Inactive and Disabled alike, so the tests
    // can go through all three groups.
    palette.setColor(QPalette::Window, QColor(49, 54, 59));
    palette.setColor(QPalette::Button, QColor(49, 54, 59));
    palette.setColor(QPalette::Base, QColor(35, 38, 41));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, QColor(239, 240, 241));
    return palette;
}

QPalette lightDefaults() {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    return fusion->standardPalette();
}

// Blends the placeholder over the background before measuring, because a translucent colour has no
// contrast of its own: it depends on what shows through.
double placeholderContrast(const QPalette& palette, QPalette::ColorGroup group, QPalette::ColorRole background) {
    const QColor back = palette.color(group, background);
    return contrastRatio(composited(palette.color(group, QPalette::PlaceholderText), back), back);
}

TEST(LegibleStyleTest, AnUnreadablePlaceholderIsRepairedAndAThemesOwnIsKept) {
    QPalette subtleDark = darkOverLightDefaults();
    const QColor themeGrey(161, 169, 177);  // a dark theme's own inactive text
    // By the WCAG formula this grey reaches about 6.4:1 on Base and 5.1:1 on Window, above the 4.5
    // asked of a repaired placeholder, so it has to survive.
    subtleDark.setColor(QPalette::PlaceholderText, themeGrey);

    struct Case {
        std::string name;
        QPalette palette;
        bool repaired;
    };
    const std::vector<Case> cases{
        {"dark roles over light defaults", darkOverLightDefaults(), true},
        {"a dark theme's own grey", subtleDark, false},
        {"light defaults", lightDefaults(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The repair works in place, so it gets a copy and c.palette stays as the state to compare
        // with.
        QPalette palette = c.palette;
        LegibleStyle::repairPlaceholder(palette);
        // A palette keeps a colour per role and group. A repair of Active alone would leave the
        // placeholder unreadable in inactive windows and disabled fields.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const bool changed =
                palette.color(group, QPalette::PlaceholderText) != c.palette.color(group, QPalette::PlaceholderText);
            EXPECT_EQ(changed, c.repaired) << "group " << group;
            if (!c.repaired) continue;
            // One colour has to read on both backgrounds, so passing on the darker Base is not
            // enough.
            EXPECT_GE(placeholderContrast(palette, group, QPalette::Base), 4.5);
            EXPECT_GE(placeholderContrast(palette, group, QPalette::Window), 4.5);
        }
    }
}

// Goes through polish(), the hook Qt calls when a style is set on the application, instead of the
// static function. It fails when the repair works but the style does not apply it.
TEST(LegibleStyleTest, TheStylePolishesTheApplicationsPaletteWithTheRepair) {
    LegibleStyle style(QStringLiteral("fusion"));
    QPalette palette = darkOverLightDefaults();
    style.polish(palette);
    EXPECT_GE(placeholderContrast(palette, QPalette::Active, QPalette::Base), 4.5);
}

// The size hint depends on the style, so style and palette are set first; the width is at least
// 80. The render flags leave out the window background, so pixels the control does not paint keep
// the window colour filled in before. The style must outlive the widget.
QImage rendered(QWidget& widget, QStyle& style, const QPalette& palette) {
    widget.setStyle(&style);
    widget.setPalette(palette);
    widget.resize(widget.sizeHint().expandedTo(QSize(80, 0)));
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(palette.color(QPalette::Window));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The colour of an unfocused control's edge as drawn: the middle of its left side.
QColor drawnEdge(const std::string& control, QStyle& style, const QPalette& palette) {
    if (control == "check box") {
        QCheckBox box(QStringLiteral("Start on"));
        const QImage image = rendered(box, style, palette);
        QStyleOptionButton option;
        // initFrom copies the box's rectangle and state into the option, from which the style
        // works out where the indicator sits. This has to follow rendered(), which gives the box
        // its final size.
        option.initFrom(&box);
        const QRect indicator = style.subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        return image.pixelColor(indicator.left(), indicator.center().y());
    }
    // Any name other than "check box" gets a line edit. Its edge is read in column 0 at half the
    // height, away from the corners and left of the placeholder text.
    QLineEdit field;
    field.setPlaceholderText(QStringLiteral("Spring Sale"));
    const QImage image = rendered(field, style, palette);
    return image.pixelColor(0, image.height() / 2);
}

TEST(LegibleStyleTest, FusionsEdgesStandOutOnADarkWindowAndAreLeftAloneOnALightOne) {
    LegibleStyle style(QStringLiteral("fusion"));
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    const QPalette dark = darkOverLightDefaults();
    const QPalette light = lightDefaults();
    ASSERT_TRUE(LegibleStyle::edgeRepair(dark).isValid());
    EXPECT_FALSE(LegibleStyle::edgeRepair(light).isValid());
    for (const std::string control : {"check box", "field"}) {
        SCOPED_TRACE(control);
        // 3:1 is the WCAG minimum for the parts that make a control recognisable, lower than the
        // 4.5:1 for text.
        EXPECT_GE(contrastRatio(drawnEdge(control, style, dark), dark.color(QPalette::Window)), 3.0);
        const QColor ours = drawnEdge(control, style, light);
        // On the light palette the pixel must equal plain Fusion's; a threshold would let a slight
        // change of shade pass.
        EXPECT_EQ(ours, drawnEdge(control, *fusion, light));
    }
}

// The fill of a button without a label, checked or not: its middle.
QColor drawnFill(bool checked, QStyle& style, const QPalette& palette) {
    QPushButton button;
    // Has to come before setChecked, which a button that is not checkable ignores; both fills
    // would then be the same.
    button.setCheckable(true);
    button.setChecked(checked);
    const QImage image = rendered(button, style, palette);
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(LegibleStyleTest, ACheckedSegmentStandsApartOnADarkWindowAndKeepsFusionsShadeOnALightOne) {
    LegibleStyle style(QStringLiteral("fusion"));
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    const QPalette dark = darkOverLightDefaults();
    const QPalette light = lightDefaults();
    ASSERT_TRUE(LegibleStyle::checkedButtonTint(dark).isValid());
    EXPECT_FALSE(LegibleStyle::checkedButtonTint(light).isValid());

    // Fusion's own checked shade on its light palette is the measure of "stands apart".
    const QColor ours = drawnFill(true, style, light);
    EXPECT_EQ(ours, drawnFill(true, *fusion, light));
    const double lightApart = contrastRatio(drawnFill(true, *fusion, light), drawnFill(false, *fusion, light));
    EXPECT_GE(contrastRatio(drawnFill(true, style, dark), drawnFill(false, style, dark)), lightApart);
    // The tint belongs to the checked state: an unchecked button keeps Fusion's fill even on the
    // dark palette.
    EXPECT_EQ(drawnFill(false, style, dark), drawnFill(false, *fusion, dark));
}

// A menu of two presets, the first marked with `mark`, as the style draws it; the first item
// is the active one when `selected`.
struct DrawnMenu {
    QImage image;
    // The first item's rectangle in image pixels. The menu is rendered at its own origin, so the
    // action's geometry needs no shift.
    QRect marked;
};

DrawnMenu drawnMenu(QStyle& style, const QPalette& palette, const QIcon& mark, bool selected) {
    QMenu menu;
    menu.setStyle(&style);
    menu.setPalette(palette);
    QAction* first = menu.addAction(QStringLiteral("Last 7 days"));
    first->setIcon(mark);
    // Overrides an application-wide setting that hides menu icons, under which there would be no
    // mark to measure.
    first->setIconVisibleInMenu(true);
    menu.addAction(QStringLiteral("Last 30 days"));
    if (selected) menu.setActiveAction(first);
    // The menu is never popped up, which would size it, so it gets its size by hand before it is
    // drawn.
    menu.resize(menu.sizeHint());
    QImage image(menu.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    menu.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return {image, menu.actionGeometry(first)};
}

// The strongest contrast of the mark's pixels against the item's background (taken at the
// item's right end, where nothing is drawn); 0 when no pixel differs from the background.
double markContrast(const DrawnMenu& menu, int markSide) {
    const QRect item = menu.marked;
    const QColor back = menu.image.pixelColor(item.right() - 2, item.center().y());
    double strongest = 0;
    // The mark sits in the item's left part, before the text.
    for (int y = item.top() + 1; y < item.bottom(); ++y) {
        // With a mark of 16 and an item starting at x = 0 this scans columns 1 to 27: the mark and
        // some margin around it.
        for (int x = item.left() + 1; x < item.left() + markSide + 12; ++x) {
            const QColor pixel = menu.image.pixelColor(x, y);
            // Equal pixels are skipped because a colour against itself has a contrast of 1; a
            // result of 0 thus tells an absent mark from a faint one.
            if (pixel != back) strongest = std::max(strongest, contrastRatio(pixel, back));
        }
    }
    return strongest;
}

// Two colours side by side: a picture, not a symbol.
QIcon twoColourIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Both halves are dark, so either alone would be hard to read on the dark menu. What keeps the
    // icon from being recoloured is that it has two colours.
    painter.fillRect(0, 0, 8, 16, QColor(40, 40, 40));
    painter.fillRect(8, 0, 8, 16, QColor(60, 30, 30));
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    painter.end();
    return QIcon(pixmap);
}

TEST(LegibleStyleTest, AMenusCheckMarkReadsOnADarkPaletteAndALightOneKeepsItsPixels) {
    LegibleStyle style(QStringLiteral("fusion"));
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    const int side = style.pixelMetric(QStyle::PM_SmallIconSize);
    const QIcon check = Symbols::icon("checkmark");
    ASSERT_FALSE(check.pixmap(side, side).isNull()) << "the theme's check mark must be there to be drawn";

    // readable: Fusion's own mark stays below 3.0 and ours reaches it. asFusion: the whole menu
    // image is identical, not just the mark.
    enum class Expect { readable, asFusion };
    struct Case {
        std::string name;
        QPalette palette;
        QIcon mark;
        bool selected;
        Expect expect;
    };
    const std::vector<Case> cases{
        {"dark", darkOverLightDefaults(), check, false, Expect::readable},
        {"dark, the item under the pointer, where the mark reads on the highlight", darkOverLightDefaults(), check,
         true, Expect::asFusion},
        {"light", lightDefaults(), check, false, Expect::asFusion},
        {"dark, a picture of two dark colours", darkOverLightDefaults(), twoColourIcon(), false, Expect::asFusion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnMenu ours = drawnMenu(style, c.palette, c.mark, c.selected);
        const DrawnMenu theirs = drawnMenu(*fusion, c.palette, c.mark, c.selected);
        if (c.expect == Expect::asFusion) {
            EXPECT_EQ(ours.image, theirs.image);
            continue;
        }
        // Guards the comparison: if Fusion's mark already read here, the check after it would pass
        // without any repair.
        ASSERT_LT(markContrast(theirs, side), 3.0) << "the fixture must show the dark-on-dark mark";
        EXPECT_GE(markContrast(ours, side), 3.0);
    }
}

TEST(LegibleStyleTest, AMenuSymbolTakesTheItemsTextColourOnlyWhereItsOwnDoesNotRead) {
    const QPalette dark = darkOverLightDefaults();
    const QPalette light = lightDefaults();
    const QColor grey(46, 52, 54);  // the theme's symbols
    // By the WCAG formula this grey has only about 1.2:1 on the dark Base, where 1:1 means equal
    // colours. The last argument says whether the item is selected, which decides between Text and
    // HighlightedText as the replacement.
    EXPECT_EQ(LegibleStyle::menuSymbolRepair(grey, dark, false), dark.color(QPalette::Text));
    EXPECT_FALSE(LegibleStyle::menuSymbolRepair(grey, light, false).isValid());
    EXPECT_FALSE(LegibleStyle::menuSymbolRepair(QColor(239, 240, 241), dark, false).isValid())
        << "a theme's light symbols read on its dark menu";
    // Using the highlight itself as the symbol's colour gives 1:1 on a selected item, a case that
    // needs the repair whatever highlight Fusion's palette holds.
    const QColor highlight = dark.color(QPalette::Highlight);
    EXPECT_EQ(LegibleStyle::menuSymbolRepair(highlight, dark, true), dark.color(QPalette::HighlightedText));
}

}  // namespace
}  // namespace zentor::test
