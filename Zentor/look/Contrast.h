#pragma once

#include <QColor>

namespace zentor {

// Legibility of one colour on another, as WCAG 2 measures it. The colours are taken as opaque;
// a translucent one is first laid over what it is drawn on with `composited`.

// Relative luminance: 0 for black, 1 for white.
double relativeLuminance(const QColor& color);

// From 1 (the same luminance) to 21 (black on white); the same in either order.
double contrastRatio(const QColor& a, const QColor& b);

// `color` as it shows when painted over the opaque `background`.
QColor composited(const QColor& color, const QColor& background);

// `color`, or the nearest mix of it with black or white (whichever stands farther from
// `background`) whose contrast with `background` reaches `minimum`. System palettes are not
// ours to choose, so the few colours that must stay readable on them go through this.
QColor withContrast(const QColor& color, const QColor& background, double minimum);

}  // namespace zentor
