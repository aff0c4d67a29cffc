#include "Zentor/shell/AppWideShortcut.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>

namespace zentor {

AppWideShortcut::AppWideShortcut(QAction* action, QObject* parent) : QObject(parent), action_(action) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool AppWideShortcut::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !action_ || !action_->isEnabled()) {
        return QObject::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat() || !action_->shortcuts().contains(QKeySequence(key->keyCombination()))) {
        return QObject::eventFilter(watched, event);
    }
    key->accept();
    action_->trigger();
    return true;
}

}  // namespace zentor
