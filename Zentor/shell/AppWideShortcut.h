#pragma once

#include <QObject>
#include <QPointer>

class QAction;

namespace zentor {

// Makes an action's keys work in every window of the application. A window-modal sheet blocks
// the window behind it, and with it that window's shortcuts, even application-wide ones; keys
// typed in the sheet that no shortcut took reach the application's event filter, which
// triggers the action when they are one of its shortcuts.
class AppWideShortcut : public QObject {
    Q_OBJECT

public:
    explicit AppWideShortcut(QAction* action, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QAction> action_;
};

}  // namespace zentor
