#pragma once

#include <QString>

#include "Zentor/look/AppLook.h"

namespace zentor {

// The horizontal padding of the bars that span a drill screen in a look.
int filterBarPadding(AppLook look);
// The style sheet of a filter bar's buttons: capsules where the look draws them, else none.
QString filterBarButtonStyle(const LookTheme& colors);

}  // namespace zentor
