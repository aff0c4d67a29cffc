#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace zentor {

// The keys the window binds for its commands, in one place so that a tooltip names exactly
// the keys that work. Texts use the platform's own key names ("Ctrl+R").
namespace AppKeys {

// Refresh: Ctrl+R, and F5 as Linux applications take it. The first key is the one named.
QList<QKeySequence> refresh();
// Back in the drill-down: Esc, Ctrl+[ or Alt+Left (a browser's Back); forward: Ctrl+] or
// Alt+Right.
QList<QKeySequence> back();
QList<QKeySequence> forward();

// "Refresh (Ctrl+R)"; "Back (Esc, Ctrl+[ or Alt+Left)" when `all` names every key.
QString help(const QString& command, const QList<QKeySequence>& keys, bool all = false);

}  // namespace AppKeys

}  // namespace zentor
