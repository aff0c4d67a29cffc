#pragma once

class QWidget;

namespace zentor {

// Moves a popup window (a popover of a button) to open below `anchor`, its left edge under the
// anchor's, kept on the anchor's screen; above the anchor where the screen has no room below.
// Call it after the popup has its size.
void placeBelow(QWidget* popup, const QWidget* anchor);

// Keeps `popup` placed below `anchor` while it shows: again whenever the anchor, one of the
// widgets around it or the popup itself moves or changes size, so that a layout that shifts
// under an open popover never leaves it over its own button. Call once; it lasts as long as
// the popup.
void keepPlacedBelow(QWidget* popup, QWidget* anchor);

}  // namespace zentor
