#pragma once

#include <QColor>

#include "Zentor/look/AppLook.h"
#include "ZentorCore/drill/ReturnMetrics.h"

#include <optional>

namespace zentor {

// The colours and row height the drill table's cells take from the look. The classic look uses
// the system's green, orange and a red toned down to 75 %; the calm and bold looks the text
// colours of their good, warn and bad tones in the colour scheme.

QColor goodColor(AppLook look, ColorScheme scheme);
QColor badColor(AppLook look, ColorScheme scheme);
// good as goodColor, partial in the warn colour, poor as badColor; nothing without a level.
std::optional<QColor> levelColor(std::optional<ReturnMetrics::Level> level, AppLook look, ColorScheme scheme);

// Classic 28, calm 34, bold 38 points.
int rowHeight(AppLook look);

}  // namespace zentor
