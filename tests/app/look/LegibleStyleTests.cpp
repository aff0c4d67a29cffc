#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include "Zentor/look/Contrast.h"
#include "Zentor/look/LegibleStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

// Fusion's light palette with a dark theme's main colours over it, as a desktop theme that sets
// only some roles leaves it: the placeholder stays at the light default.
QPalette darkOverLightDefaults() {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    QPalette palette = fusion->standardPalette();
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

double placeholderContrast(const QPalette& palette, QPalette::ColorGroup group, QPalette::ColorRole background) {
    const QColor back = palette.color(group, background);
    return contrastRatio(composited(palette.color(group, QPalette::PlaceholderText), back), back);
}

TEST(LegibleStyleTest, AnUnreadablePlaceholderIsRepairedAndAThemesOwnIsKept) {
    QPalette subtleDark = darkOverLightDefaults();
    const QColor themeGrey(161, 169, 177);  // a dark theme's own inactive text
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
        QPalette palette = c.palette;
        LegibleStyle::repairPlaceholder(palette);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const bool changed =
                palette.color(group, QPalette::PlaceholderText) != c.palette.color(group, QPalette::PlaceholderText);
            EXPECT_EQ(changed, c.repaired) << "group " << group;
            if (!c.repaired) continue;
            EXPECT_GE(placeholderContrast(palette, group, QPalette::Base), 4.5);
            EXPECT_GE(placeholderContrast(palette, group, QPalette::Window), 4.5);
        }
    }
}

TEST(LegibleStyleTest, TheStylePolishesTheApplicationsPaletteWithTheRepair) {
    LegibleStyle style(QStringLiteral("fusion"));
    QPalette palette = darkOverLightDefaults();
    style.polish(palette);
    EXPECT_GE(placeholderContrast(palette, QPalette::Active, QPalette::Base), 4.5);
}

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
        option.initFrom(&box);
        const QRect indicator = style.subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        return image.pixelColor(indicator.left(), indicator.center().y());
    }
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
        EXPECT_GE(contrastRatio(drawnEdge(control, style, dark), dark.color(QPalette::Window)), 3.0);
        const QColor ours = drawnEdge(control, style, light);
        EXPECT_EQ(ours, drawnEdge(control, *fusion, light));
    }
}

// The fill of a button without a label, checked or not: its middle.
QColor drawnFill(bool checked, QStyle& style, const QPalette& palette) {
    QPushButton button;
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
    EXPECT_EQ(drawnFill(false, style, dark), drawnFill(false, *fusion, dark));
}

}  // namespace
}  // namespace zentor::test
