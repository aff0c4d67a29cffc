/*
 * Measures how far two colours differ in luminance and moves a colour towards black or white until
 * it differs enough. Channels are made linear, weighted into a luminance and compared as a ratio;
 * the search for a readable colour repeats that for each candidate mix.
 */
#include "Zentor/look/Contrast.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

double linearChannel(double value) { return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); }

QColor mixed(const QColor& from, const QColor& to, double share) {
    const auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

}  // namespace

double relativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) +
           0.0722 * linearChannel(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero for black: white against black gives 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor composited(const QColor& color, const QColor& background) {
    // The alpha is the colour's share of the mix: black at alpha 102 (0.4) over white gives 153 in
    // each channel.
    return mixed(background.toRgb(), color.toRgb(), color.alphaF());
}

QColor withContrast(const QColor& color, const QColor& background, double minimum) {
    const QColor opaque(color.red(), color.green(), color.blue());
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor target = contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
    // Twenty small steps keep the result as close to the asked colour as the eye can tell.
    for (int step = 0; step <= 20; ++step) {
        // Step 0 is the colour itself without its alpha, and step 20 is the pure target.
        const QColor candidate = mixed(opaque, target, step / 20.0);
        if (contrastRatio(candidate, background) >= minimum) return candidate;
    }
    // Reached when even pure black or white misses the minimum, so callers may get less contrast
    // than they asked for.
    return target;
}

}  // namespace zentor
