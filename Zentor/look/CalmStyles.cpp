/*
 * Turns a theme and a look into style sheets, palettes and fonts set directly on the widgets
 * passed in. Nothing here keeps state or watches for changes, so a new theme or look shows only
 * after the functions are called again.
 */
#include "Zentor/look/CalmStyles.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPushButton>

#include "Zentor/look/ViewParts.h"

namespace zentor {

namespace {

// Writes the colour as #AARRGGBB, which keeps the alpha of a translucent theme colour; the plain
// name would drop it.
QString css(const QColor& color) { return color.name(QColor::HexArgb); }

// Sets both roles because plain widgets fill with Window while item views and text areas fill with
// Base.
void paintCanvas(QWidget* widget, const QColor& canvas) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, canvas);
    palette.setColor(QPalette::Base, canvas);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

namespace CalmChrome {

void apply(QWidget* widget, const LookTheme& theme, AppLook look) {
    if (look != AppLook::bold) return;
    if (theme.canvas) {
        paintCanvas(widget, *theme.canvas);
        // A scroll area's viewport is a widget of its own that covers the area, so it needs the
        // canvas too.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) paintCanvas(area->viewport(), *theme.canvas);
    }
    // Bordered buttons with capsule borders; a button styled on its own keeps its own style.
    widget->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 11px;"
                                         " padding: 4px 14px; min-height: 14px; }"
                                         "QPushButton:pressed { background: %3; }"
                                         "QPushButton:checked { background: %5; color: %6; border-color: %6; }"
                                         "QPushButton:disabled { color: %4; }")
                              .arg(css(theme.card), css(theme.cardBorder), css(theme.track), css(theme.text3),
                                   css(theme.accentSoft), css(theme.accent)));
}

}  // namespace CalmChrome

namespace CalmInputStyle {

void apply(QLineEdit* field, const LookTheme& theme, AppLook look) {
    const bool bold = look == AppLook::bold;
    field->setFrame(false);
    // The palette(base) background is resolved by the style sheet from the field's palette, while
    // the edge colour is fixed to the theme given now.
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: palette(base); border: 1px solid %1; border-radius: %2px;"
                       " padding: %3px 9px; }")
            .arg(css(theme.cardBorder))
            .arg(bold ? 10 : 7)
            .arg(bold ? 7 : 6));
}

}  // namespace CalmInputStyle

namespace CalmPrimaryStyle {

void apply(QPushButton* button, const LookTheme& theme, AppLook look) {
    const bool capsule = look == AppLook::bold;
    QColor pressed = theme.accent.darker(115);
    // Each arg call fills the lowest-numbered markers left, so the values must stay in marker
    // order. The least height is 16 plus twice 6, or 28, and the bold radius of 14 is exactly half
    // of it.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px;"
                       " padding: 6px 16px; min-height: 16px; font-weight: 600; }"
                       "QPushButton:pressed { background: %3; }"
                       "QPushButton:disabled { background: %4; color: %5; }")
            .arg(css(theme.accent))
            .arg(capsule ? 14 : 6)
            .arg(css(pressed), css(theme.track), css(theme.text3)));
}

}  // namespace CalmPrimaryStyle

namespace FormTitle {

void apply(QWidget* widget, double size, AppLook look) {
    // A size of 15 gives 15 semibold, or 16 bold in the bold look.
    widget->setFont(look == AppLook::bold ? pixelFont(size + 1, QFont::Bold) : pixelFont(size, QFont::DemiBold));
}

}  // namespace FormTitle

}  // namespace zentor
