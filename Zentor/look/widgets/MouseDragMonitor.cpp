#include "Zentor/look/widgets/MouseDragMonitor.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace zentor {

MouseDragMonitor& MouseDragMonitor::shared() {
    // Parentless and never deleted: the filter outlives every window.
    static MouseDragMonitor* monitor = [] {
        auto* created = new MouseDragMonitor;
        QCoreApplication::instance()->installEventFilter(created);
        return created;
    }();
    return *monitor;
}

bool MouseDragMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
        lastDrag_ = Clock::now();
    return QObject::eventFilter(watched, event);
}

}  // namespace zentor
