#include "Zentor/look/LegibleStyle.h"

#include <QPainter>
#include <QPalette>
#include <QStyleOption>

#include "Zentor/look/Contrast.h"
#include "Zentor/look/SymbolIconEngines.h"

#include <algorithm>
#include <cstdlib>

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

// Pixels this opaque and more carry a symbol's colour; fainter ones are its smoothed edge.
constexpr int symbolBody = 128;
// How far apart two of those pixels may be, per channel, and still be one colour.
constexpr int sameColour = 16;

// The one colour `icon` is drawn in at `size`; invalid for a picture of several colours (an
// app icon, a flag), which is never recoloured, and for an empty one.
QColor singleColour(const QIcon& icon, const QSize& size) {
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QColor found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < symbolBody) continue;
            if (!found.isValid()) {
                found = QColor(pixel.red(), pixel.green(), pixel.blue());
                continue;
            }
            if (std::abs(pixel.red() - found.red()) > sameColour ||
                std::abs(pixel.green() - found.green()) > sameColour ||
                std::abs(pixel.blue() - found.blue()) > sameColour)
                return {};
        }
    }
    return found;
}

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

QColor LegibleStyle::menuSymbolRepair(const QColor& symbol, const QPalette& palette, bool selected) {
    if (selected) {
        if (contrastRatio(symbol, palette.color(QPalette::Highlight)) >= unreadable) return {};
        return palette.color(QPalette::HighlightedText);
    }
    // Styles paint a menu in the window's colour or a shade of the fields': it must read on both.
    if (contrastRatio(symbol, palette.color(QPalette::Window)) >= unreadable &&
        contrastRatio(symbol, palette.color(QPalette::Base)) >= unreadable)
        return {};
    return palette.color(QPalette::Text);
}

void LegibleStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || item == nullptr || item->icon.isNull()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const int side = pixelMetric(PM_SmallIconSize, option, widget);
    const QColor own = singleColour(item->icon, QSize(side, side));
    const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
    const QColor repair = own.isValid() ? menuSymbolRepair(own, item->palette, selected) : QColor();
    if (!repair.isValid()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionMenuItem repaired(*item);
    repaired.icon = Symbols::tintedIcon(item->icon, repair);
    QProxyStyle::drawControl(element, &repaired, painter, widget);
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
