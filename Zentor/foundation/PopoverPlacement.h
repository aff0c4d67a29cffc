#pragma once

class QWidget;

namespace zentor {

// Moves a popup window (a popover of a button) to open below `anchor`, its left edge under the
// anchor's, kept on the anchor's screen; above the anchor where the screen has no room below.
// Call it after the popup has its size.
void placeBelow(QWidget* popup, const QWidget* anchor);

}  // namespace zentor
