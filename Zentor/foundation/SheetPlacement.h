#pragma once

class QWidget;

namespace zentor {

// Centres a sheet over the window of its parent, no taller than that window, before it is
// first shown. The dialog's own placement guesses the frames it cannot know yet and keeps
// the sheet within the screen rather than over its window, which puts a tall sheet over the
// window's title bar. Call it from the sheet's showEvent; a sheet without a parent is left.
void placeOverParentWindow(QWidget* sheet);

}  // namespace zentor
