#pragma once

#include <QString>

#include "Zentor/look/AppLook.h"

class QLabel;
class QWidget;

namespace zentor {

// The pixel sizes of the strips' caption and callout texts.
inline constexpr int stripCaptionSize = 10;
inline constexpr int stripCalloutSize = 12;

// A strip's plain text in `pixelSize`: one line while there is room beside its neighbours,
// wrapped when there is not.
QLabel* stripText(const QString& text, int pixelSize, QWidget* parent);

// The horizontal padding of the bars that span a drill screen in a look.
int filterBarPadding(AppLook look);
// The style sheet of a filter bar's buttons: capsules where the look draws them, else none.
QString filterBarButtonStyle(const LookTheme& colors);

}  // namespace zentor
