/*
 * Checks the status chip both as static functions for colours, size and painting, and as a widget
 * built on them. The state picks the symbol and the colours, while the label depends on the state
 * together with the raw status. Since painting and sizing need no widget, a table can draw the
 * same chip into its cells.
 */
#include <QImage>
#include <QPainter>

#include "Zentor/campaigns/screens/StatusChip.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/Symbols.h"
#include "app/look/LookGrab.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using LookPainting::withOpacity;

TEST(StatusChipTest, ClassicColoursAreTheSystemColoursOnTheirPaleCapsule) {
    const LookTheme theme = AppLooks::theme(AppLook::classic, ColorScheme::light);
    const QColor green = theme.good.fill;
    const QColor gray = theme.neutral.fill;
    const QColor orange = theme.warn.fill;
    EXPECT_EQ(StatusChip::colors(AppLook::classic, RowState::running, theme),
              (StatusChipColors{green, withOpacity(green, 0.15), withOpacity(green, 0.35)}));
    // Paused is the odd one out: its text takes the secondary text colour, while its capsule and
    // border still derive from the gray fill.
    EXPECT_EQ(StatusChip::colors(AppLook::classic, RowState::paused, theme),
              (StatusChipColors{theme.text2, withOpacity(gray, 0.15), withOpacity(gray, 0.35)}));
    EXPECT_EQ(StatusChip::colors(AppLook::classic, RowState::onHold, theme),
              (StatusChipColors{orange, withOpacity(orange, 0.15), withOpacity(orange, 0.35)}));
}

TEST(StatusChipTest, CalmAndBoldColoursAreTheVerdictTones) {
    for (AppLook look : {AppLook::calm, AppLook::bold}) {
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const LookTheme theme = AppLooks::theme(look, scheme);
            const std::pair<RowState, VerdictTone> tones[] = {
                {RowState::running, theme.good}, {RowState::paused, theme.neutral}, {RowState::onHold, theme.warn}};
            for (const auto& [state, tone] : tones) {
                // The three colours are text, capsule fill and border. Here the capsule uses the
                // tone's ready-made soft colour, where the classic look thins the fill to 15%; the
                // border is the fill at 35% in both.
                EXPECT_EQ(StatusChip::colors(look, state, theme),
                          (StatusChipColors{tone.text, tone.soft, withOpacity(tone.fill, 0.35)}))
                    << AppLooks::rawValue(look) << " " << rawValue(state);
            }
        }
    }
}

TEST(StatusChipTest, WidgetShowsTheLabelAndSymbolOfItsState) {
    StatusChip chip(RowState::paused, "ENABLED");
    EXPECT_EQ(chip.label(), "Paused");
    EXPECT_EQ(chip.accessibleName(), "Paused");
    EXPECT_EQ(chip.property(Symbols::property).toString(), "pause.fill");

    // State and status disagree on purpose: the symbol follows the running state while the label
    // spells out the status.
    chip.setStatus(RowState::running, "CAMPAIGN_ON_HOLD");
    EXPECT_EQ(chip.label(), "Campaign On Hold");
    EXPECT_EQ(chip.property(Symbols::property).toString(), "play.fill");
    EXPECT_EQ(chip.sizeHint(), StatusChip::sizeFor("Campaign On Hold"));

    // An empty status gives an empty label, not a default word. The width is then 9 + 9 + 9 = 27,
    // with no gap kept for the absent text.
    chip.setStatus(RowState::onHold, "");
    EXPECT_EQ(chip.label(), "");
    EXPECT_EQ(chip.property(Symbols::property).toString(), "exclamationmark.triangle.fill");
    // Padding 9 on each side of the 9-point symbol; padding 3 above and below.
    EXPECT_EQ(chip.sizeHint().width(), 27);
}

TEST(StatusChipTest, LongerLabelsMakeWiderChips) {
    EXPECT_LT(StatusChip::sizeFor("On hold").width(), StatusChip::sizeFor("Campaign On Hold").width());
    // The height must not depend on the label, or chips in neighbouring rows would differ.
    EXPECT_EQ(StatusChip::sizeFor("On hold").height(), StatusChip::sizeFor("Campaign On Hold").height());
}

TEST(StatusChipTest, PaintFillsTheCapsuleWithoutAWidget) {
    // A table delegate paints the chip into a cell: the capsule's fill shows between its
    // border and its symbol, and nothing is drawn past its width.
    const StatusChipColors colors{QColor(Qt::darkGreen), QColor(0, 0, 255), QColor(255, 0, 0)};
    const QSize size = StatusChip::sizeFor("Running");
    // The image is 40 wider than the chip, so x = 5 falls in the left padding of 9 and width + 20
    // falls in the middle of the spare part. Row 15 is halfway down the 30 pixels.
    QImage image(size.width() + 40, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        StatusChip::paint(painter, QRect(0, 0, image.width(), image.height()), RowState::running, "Running", colors);
    }
    EXPECT_TRUE(test::colorsNear(image.pixelColor(5, 15), QColor(0, 0, 255), 8))
        << image.pixelColor(5, 15).name().toStdString();
    EXPECT_EQ(image.pixelColor(size.width() + 20, 15), QColor(Qt::white));
}

}  // namespace
}  // namespace zentor
