#include "Zentor/foundation/AppKeys.h"

#include <QStringList>

namespace zentor::AppKeys {

QList<QKeySequence> refresh() { return {QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F5)}; }

QList<QKeySequence> back() { return {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)}; }

QList<QKeySequence> forward() { return {QKeySequence(Qt::CTRL | Qt::Key_BracketRight)}; }

QString help(const QString& command, const QList<QKeySequence>& keys, bool all) {
    if (keys.isEmpty()) return command;
    QStringList names;
    for (const QKeySequence& key : all ? keys : keys.mid(0, 1)) names << key.toString(QKeySequence::NativeText);
    return command + QStringLiteral(" (") + names.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

}  // namespace zentor::AppKeys
