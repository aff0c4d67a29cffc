#pragma once

#include <QList>

class QWidget;

namespace zentor {

// Keyboard focus in the order a person reads a form: the widgets that take Tab, found by
// walking the layouts top to bottom and left to right (a scroll area's content in place of
// the area), whatever order they were made or moved in.
namespace ReadingTabOrder {

// The widgets under `root` that take focus by Tab, in reading order; hidden ones included, as
// Tab passes over them by itself while they stay hidden.
QList<QWidget*> of(QWidget* root);
// Chains `widgets` one after the other in the window's focus chain.
void apply(const QList<QWidget*>& widgets);
// The first of `widgets` that can take focus now: visible and enabled.
QWidget* firstReachable(const QList<QWidget*>& widgets);

}  // namespace ReadingTabOrder

}  // namespace zentor
