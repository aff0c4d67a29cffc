/*
 * Builds box layouts whose margins are always set explicitly, replacing the style's defaults; a
 * non-null owner gets the layout installed at once, so it must not have one already.
 */
#include "Zentor/look/widgets/BoxLayouts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentor {

QHBoxLayout* rowLayout(QWidget* owner, int spacing) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0) row->setSpacing(spacing);
    return row;
}

QVBoxLayout* columnLayout(QWidget* owner, int spacing, int margin) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(margin, margin, margin, margin);
    if (spacing >= 0) column->setSpacing(spacing);
    return column;
}

}  // namespace zentor
