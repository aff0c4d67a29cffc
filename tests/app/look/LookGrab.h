#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include "Zentor/look/LookWidget.h"

#include <cmath>
#include <cstdlib>

namespace zentor::test {

// The background a look component is grabbed on: white in the light scheme, near black in
// the dark one (so the component judges its scheme from it).
inline QColor grabBackground(ColorScheme scheme) {
    return scheme == ColorScheme::light ? QColor(Qt::white) : QColor(20, 20, 22);
}

// Puts the widget in a look and scheme at its ideal size and grabs it over the background.
inline QImage grabInLook(LookWidget& widget, AppLook look, ColorScheme scheme, QSize size = {}) {
    widget.setLook(look);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, grabBackground(scheme));
    palette.setColor(QPalette::WindowText, scheme == ColorScheme::light ? QColor(Qt::black) : QColor(Qt::white));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
    widget.resize(size.isValid() ? size : widget.sizeHint());
    return widget.grab().toImage();
}

// A colour at an opacity drawn over a background, to the nearest 8-bit value.
inline QColor blendOver(const QColor& color, double opacity, const QColor& background) {
    const double a = color.alphaF() * opacity;
    auto mix = [a](int top, int bottom) { return static_cast<int>(std::lround(bottom * (1 - a) + top * a)); };
    return QColor(mix(color.red(), background.red()), mix(color.green(), background.green()),
                  mix(color.blue(), background.blue()));
}

inline bool colorsNear(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// How many pixels are close to a colour.
inline int pixelsNear(const QImage& image, const QColor& color, int tolerance = 12) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (colorsNear(image.pixelColor(x, y), color, tolerance)) ++count;
        }
    }
    return count;
}

// What a translucent or opaque colour looks like once drawn on the scheme's background.
inline QColor shownColor(const QColor& color, ColorScheme scheme) {
    return blendOver(color, 1.0, grabBackground(scheme));
}

}  // namespace zentor::test
