#pragma once

#include <QColor>

class QWidget;

namespace zentor {

// The colours the plain (classic) sheet parts use beside the palette's own.
namespace PlainColors {
// The system red of the plain look's problem texts.
QColor red();
QColor orange();
QColor green();
QColor blue();
QColor secondary(const QWidget* widget);
}  // namespace PlainColors

}  // namespace zentor
