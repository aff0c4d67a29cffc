#pragma once

#include <QRect>

#include "ZentorCore/rank/ChipFlow.h"

#include <vector>

class QLayoutItem;

namespace zentor::LineStack {

// A layout item and its place on a line.
struct Placed {
    QLayoutItem* item;
    ChipFlow::Place place;
};

// Stacks `lines` lines of `placed` items down from the top of `area`, `lineGap` apart, each as
// tall as the tallest ideal height on it, and returns the height they take. When `apply`, each
// item goes to its place, vertically centred on its line: at its ideal height, or with
// `fillLine` at the line's height up to its own maximum, as a box layout does.
int stack(const std::vector<Placed>& placed, int lines, const QRect& area, int lineGap, bool apply, bool fillLine);

}  // namespace zentor::LineStack
