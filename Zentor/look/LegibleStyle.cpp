#include "Zentor/look/LegibleStyle.h"

#include <QPainter>
#include <QPalette>
#include <QStyleOption>

#include "Zentor/look/Contrast.h"

#include <algorithm>

namespace zentor {
namespace {

// Below this the colour is taken as unset rather than chosen: a theme's subtle grey is kept.
constexpr double unreadable = 3.0;
// What a repaired placeholder reaches: it also carries the screens' secondary text.
constexpr double placeholderTarget = 4.5;
// Fusion's outline on its own light palette stands 2.1:1 off the window and 2.3:1 off a
// field, and reads well; below this against both it has vanished.
constexpr double vanishedEdge = 1.5;
// A repaired edge against what surrounds it.
constexpr double edgeTarget = 3.0;
// Fusion marks a checked button by a shade darker: 1.2:1 to its neighbours on a light palette,
// which reads, but 1.07:1 on a dark one, where a chosen segment looks like the others.
constexpr double vanishedShade = 1.15;
// How much of the selection colour a repaired checked button takes.
constexpr int checkedTintAlpha = 110;

// The same colour as `color`, readable on both backgrounds (the fields' and the window's).
QColor readableOn(QColor color, const QColor& base, const QColor& window, double target) {
    color = withContrast(color, base, target);
    return withContrast(color, window, target);
}

}  // namespace

LegibleStyle::LegibleStyle(const QString& baseKey) : QProxyStyle(baseKey) {
    drawsFusion_ = baseStyle()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
}

void LegibleStyle::polish(QPalette& palette) {
    QProxyStyle::polish(palette);
    repairPlaceholder(palette);
}

void LegibleStyle::repairPlaceholder(QPalette& palette) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor base = palette.color(group, QPalette::Base);
        const QColor window = palette.color(group, QPalette::Window);
        const QColor shown = composited(palette.color(group, QPalette::PlaceholderText), base);
        if (contrastRatio(shown, base) >= unreadable && contrastRatio(shown, window) >= unreadable) continue;
        palette.setColor(group, QPalette::PlaceholderText, readableOn(shown, base, window, placeholderTarget));
    }
}

QColor LegibleStyle::edgeRepair(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor base = palette.color(QPalette::Base);
    // Fusion draws the edges of fields and check boxes in its outline colour, a darker shade
    // of the window's.
    const QColor outline = window.darker(140);
    if (std::max(contrastRatio(outline, window), contrastRatio(outline, base)) >= vanishedEdge) return {};
    return readableOn(outline, base, window, edgeTarget);
}

QColor LegibleStyle::checkedButtonTint(const QPalette& palette) {
    const QColor button = palette.color(QPalette::Button);
    // Fusion's shade for a checked or pressed button.
    if (contrastRatio(button.darker(110), button) >= vanishedShade) return {};
    QColor tint = palette.color(QPalette::Highlight);
    tint.setAlpha(checkedTintAlpha);
    return tint;
}

void LegibleStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (!drawsFusion_) return;
    if (element == PE_PanelButtonCommand) {
        if (!(option->state & State_On)) return;
        const QColor tint = checkedButtonTint(option->palette);
        if (!tint.isValid()) return;
        // Inside Fusion's frame, under the label drawn next.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
        painter->restore();
        return;
    }
    if (element != PE_IndicatorCheckBox && element != PE_FrameLineEdit) return;
    // Focus keeps Fusion's highlighted edge: a field shows it whenever it has focus, a check
    // box only when the focus came by keyboard.
    const bool highlighted = (option->state & State_HasFocus) &&
                             (element == PE_FrameLineEdit || (option->state & State_KeyboardFocusChange));
    if (highlighted) return;
    const QColor edge = edgeRepair(option->palette);
    if (!edge.isValid()) return;
    // Over Fusion's own edge, on whole pixels at the control's border.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(edge));
    const QRectF border = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_IndicatorCheckBox)
        painter->drawRect(border);
    else
        painter->drawRoundedRect(border, 2, 2);
    painter->restore();
}

}  // namespace zentor
