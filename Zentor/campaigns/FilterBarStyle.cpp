/*
 * Derives a filter bar's padding and button style from the look alone, keeping no state.
 */
#include "Zentor/campaigns/FilterBarStyle.h"

namespace zentor {

int filterBarPadding(AppLook look) { return look == AppLook::classic ? 14 : 20; }

QString filterBarButtonStyle(const LookTheme& colors) {
    if (!colors.capsuleControls) return QString();
    // HexArgb keeps the border colour's transparency, which the default name format would drop.
    return QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 10px; padding: 2px 10px; }")
        .arg(colors.cardBorder.name(QColor::HexArgb));
}

}  // namespace zentor
