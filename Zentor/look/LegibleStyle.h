#pragma once

#include <QProxyStyle>

namespace zentor {

// The desktop's own style, with repairs for palettes it was not drawn for. Desktop themes that
// set only some colours leave the rest at the light defaults: on a dark palette the placeholder
// colour (which the screens also use for secondary text), Fusion's edges of fields and check
// boxes, its shade for a checked button, and the theme's grey symbols beside menu items then
// come out dark on dark. A theme's own choice is kept wherever it is readable.
class LegibleStyle : public QProxyStyle {
public:
    // `baseKey` names the style to draw with, as QStyleFactory knows it ("fusion", …).
    explicit LegibleStyle(const QString& baseKey);

    void polish(QPalette& palette) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    // The repairs themselves, for the style and its tests.
    static void repairPlaceholder(QPalette& palette);
    // The colour that replaces Fusion's outline on the edges of fields and check boxes where
    // it does not stand out from the window; invalid when Fusion's own outline is kept.
    static QColor edgeRepair(const QPalette& palette);
    // The tint laid over a checked button where Fusion's own shade does not tell it from an
    // unchecked one; invalid when Fusion's shade is kept.
    static QColor checkedButtonTint(const QPalette& palette);
    // The colour a one-colour symbol beside a menu item (a check mark, say) is drawn in where
    // its own colour `symbol` stands under 3:1 off the item's background: the item's text
    // colour. Invalid when the symbol's own colour is kept.
    static QColor menuSymbolRepair(const QColor& symbol, const QPalette& palette, bool selected);

private:
    bool drawsFusion_ = false;
};

}  // namespace zentor
