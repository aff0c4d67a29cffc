#pragma once

#include <QRectF>

#include "Zentor/look/AppLook.h"

class QPainter;

namespace zentor {

// The card every screen shares: the theme's card colour in a rounded rectangle of its card
// radius, with a 1-point border in its card-border colour drawn inside the edge.
void paintLookCard(QPainter& painter, const QRectF& rect, const LookTheme& theme);
// The same shape with its own radius, fill and border.
void paintLookCard(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border);

}  // namespace zentor
