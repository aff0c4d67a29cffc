#include "Zentor/foundation/AppKeys.h"

#include <QStringList>

namespace zentor::AppKeys {

// Defines the shortcut lists and builds tooltip text from such a list. Order within a list
// matters: unless `all` is set, help() names only the first key.
QList<QKeySequence> refresh() { return {QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F5)}; }

QList<QKeySequence> back() {
    return {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
            QKeySequence(Qt::ALT | Qt::Key_Left)};
}

QList<QKeySequence> forward() {
    return {QKeySequence(Qt::CTRL | Qt::Key_BracketRight), QKeySequence(Qt::ALT | Qt::Key_Right)};
}

QString help(const QString& command, const QList<QKeySequence>& keys, bool all) {
    // Past this check `names` holds at least one entry, which takeLast() needs.
    if (keys.isEmpty()) return command;
    QStringList names;
    for (const QKeySequence& key : all ? keys : keys.mid(0, 1)) names << key.toString(QKeySequence::NativeText);
    // "A or B"; "A, B or C".
    const QString last = names.takeLast();
    // Three keys leave two here: "Esc, Ctrl+[" and then " or Alt+Left". A single key leaves none
    // and stands alone.
    const QString joined = names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
    return command + QStringLiteral(" (") + joined + QStringLiteral(")");
}

}  // namespace zentor::AppKeys
