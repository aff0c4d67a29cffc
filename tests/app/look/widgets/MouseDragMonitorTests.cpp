/*
 * Checks that the application-wide drag monitor notes the time of a left-button drag and of
 * nothing else, and that it swallows no event. Made-up mouse events go through
 * QApplication::sendEvent, so application event filters see them before the recording widget does.
 * The monitor is shared by the whole process, so its last drag is compared with a value read
 * beforehand.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "Zentor/look/widgets/MouseDragMonitor.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentor {
namespace {

// A widget that records the mouse events it receives.
class MouseRecorder : public QWidget {
public:
    std::vector<QEvent::Type> received;

protected:
    void mousePressEvent(QMouseEvent*) override { received.push_back(QEvent::MouseButtonPress); }
    void mouseMoveEvent(QMouseEvent*) override { received.push_back(QEvent::MouseMove); }
    void mouseReleaseEvent(QMouseEvent*) override { received.push_back(QEvent::MouseButtonRelease); }
};

void send(QWidget& target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // As in real Qt events, a move names no button of its own and lists the held ones in buttons,
    // and a release no longer lists the button let go.
    const QPointF at(5, 5);
    QMouseEvent event(type, at, target.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

TEST(MouseDragMonitorWidget, OneFilterForTheApplication) {
    EXPECT_EQ(&MouseDragMonitor::shared(), &MouseDragMonitor::shared());
}

TEST(MouseDragMonitorWidget, NotesLeftDragsOnlyAndPassesEveryEventOn) {
    MouseDragMonitor& monitor = MouseDragMonitor::shared();
    MouseRecorder target;
    // Without tracking Qt drops a move with no button held, and the list at the end would lack it.
    target.setMouseTracking(true);
    target.resize(40, 40);
    target.show();

    // A click, a move without buttons and a right-button drag are not left drags.
    const auto before = monitor.lastDrag();
    send(target, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(target, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    send(target, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    send(target, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    send(target, QEvent::MouseMove, Qt::NoButton, Qt::RightButton);
    send(target, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(monitor.lastDrag(), before);

    // Read before the press, so a time noted for the move cannot be earlier; equal clock ticks
    // pass too.
    const auto dragStart = MouseDragMonitor::Clock::now();
    send(target, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(target, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    send(target, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_GE(monitor.lastDrag(), dragStart);

    using enum QEvent::Type;
    EXPECT_EQ(target.received,
              (std::vector<QEvent::Type>{MouseButtonPress, MouseButtonRelease, MouseMove, MouseButtonPress, MouseMove,
                                         MouseButtonRelease, MouseButtonPress, MouseMove, MouseButtonRelease}));
}

}  // namespace
}  // namespace zentor
