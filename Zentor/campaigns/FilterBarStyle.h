#pragma once

#include <QString>

#include "Zentor/look/AppLook.h"

namespace zentor {

// The pixel sizes of the strips' caption and callout texts.
inline constexpr int stripCaptionSize = 10;
inline constexpr int stripCalloutSize = 12;

// The horizontal padding of the bars that span a drill screen in a look.
int filterBarPadding(AppLook look);
// The style sheet of a filter bar's buttons: capsules where the look draws them, else none.
QString filterBarButtonStyle(const LookTheme& colors);

}  // namespace zentor
