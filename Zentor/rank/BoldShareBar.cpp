/*
 * Draws the verdict counts as one horizontal bar of coloured capsules, from counts and a theme
 * that are stored first and read at the next paint. The drawing itself is static and takes all it
 * needs as arguments, so it also works on another painter and rectangle.
 */
#include "Zentor/rank/BoldShareBar.h"

#include <QPainter>

#include "Zentor/look/LookPainting.h"
#include "ZentorCore/rank/ShareBar.h"

namespace zentor {

BoldShareBar::BoldShareBar(QWidget* parent)
    : QWidget(parent), theme_(AppLooks::theme(AppLook::bold, ColorScheme::light)) {
    setObjectName(QStringLiteral("boldShareBar"));
    setFixedHeight(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BoldShareBar::setState(const VerdictCounts& counts, const LookTheme& theme) {
    counts_ = counts;
    theme_ = theme;
    update();
}

void BoldShareBar::paint(QPainter& painter, const QRectF& rect, const VerdictCounts& counts, const LookTheme& theme) {
    const auto segments = ShareBar::segments(counts, rect.width());
    // Without segments the whole bar is drawn as an empty track.
    if (segments.empty()) {
        LookPainting::fillCapsule(painter, rect, theme.track);
        return;
    }
    // Segment positions count from zero, so the rectangle's own left edge is added.
    for (const auto& segment : segments)
        LookPainting::fillCapsule(painter, QRectF(rect.x() + segment.x, rect.y(), segment.width, rect.height()),
                                  theme.tone(segment.kind).fill);
}

void BoldShareBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(rect()), counts_, theme_);
}

}  // namespace zentor
