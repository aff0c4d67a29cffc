#pragma once

#include <QColor>

#include "Zentor/look/LookWidget.h"

namespace zentor::CreateLook {

// The calm and bold looks draw the create sheets with the theme; the classic look with the
// system's colours.
inline bool styled(const LookWidget& widget) { return widget.look() != AppLook::classic; }

// The theme's text2, or the system's secondary text colour in the classic look.
QColor text2(const LookWidget& widget);

}  // namespace zentor::CreateLook
