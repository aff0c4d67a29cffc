/*
 * The named colours are fixed whatever the palette; the secondary one is read from the widget,
 * which must not be null.
 */
#include "Zentor/look/PlainColors.h"

#include <QPalette>
#include <QWidget>

namespace zentor {

namespace PlainColors {
QColor red() { return QColor(255, 59, 48); }
QColor orange() { return QColor(255, 149, 0); }
QColor green() { return QColor(52, 168, 83); }
QColor blue() { return QColor(0, 122, 255); }
QColor secondary(const QWidget* widget) { return widget->palette().color(QPalette::PlaceholderText); }
}  // namespace PlainColors

}  // namespace zentor
