#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>

#include "Zentor/look/Contrast.h"
#include "Zentor/look/Symbols.h"

namespace zentor::test {

// A desktop's dark palette: light text on dark bars.
inline QPalette darkDesktopPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(42, 46, 50));
    p.setColor(QPalette::Button, QColor(49, 54, 59));
    p.setColor(QPalette::Base, QColor(27, 30, 32));
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(text, QColor(239, 240, 241));
    p.setColor(QPalette::PlaceholderText, QColor(150, 152, 155));
    return p;
}

// The symbol a button or label shows, as drawn.
inline QImage shownSymbol(const QWidget* widget, int size = 16) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->icon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    return {};
}

// The contrast of the symbol's solid pixels with `background` (their mean colour); 1 for a
// symbol that draws nothing.
inline double symbolContrast(const QImage& symbol, const QColor& background) {
    double red = 0, green = 0, blue = 0;
    int solid = 0;
    for (int y = 0; y < symbol.height(); ++y) {
        for (int x = 0; x < symbol.width(); ++x) {
            const QColor pixel = symbol.pixelColor(x, y);
            if (pixel.alpha() < 200) continue;
            const QColor shown = composited(pixel, background);
            red += shown.redF();
            green += shown.greenF();
            blue += shown.blueF();
            ++solid;
        }
    }
    if (solid == 0) return 1;
    return contrastRatio(QColor::fromRgbF(float(red / solid), float(green / solid), float(blue / solid)), background);
}

}  // namespace zentor::test
