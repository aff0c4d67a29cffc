#include "Zentor/foundation/MainThreadHop.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

namespace zentor::detail {

namespace {

QEvent::Type mainThreadEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Runs the work events posted to it, on the main thread. They are the only user events it is
// sent, so the event is not read (not even its type) before the hand-off is received.
class MainThreadRunner : public QObject {
protected:
    void customEvent(QEvent* event) override {
        handOffReceived(event);
        static_cast<MainThreadEvent*>(event)->run();
    }
};

// Made on first use, on whichever thread asks, and moved to the main thread; it lasts as long
// as the process.
MainThreadRunner* runner() {
    static MainThreadRunner* const instance = [] {
        auto* made = new MainThreadRunner;
        made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return instance;
}

}  // namespace

MainThreadEvent::MainThreadEvent() : QEvent(mainThreadEventType()) {}

void postMainThreadEvent(MainThreadEvent* event) {
    MainThreadRunner* target = runner();
    handOffSent(event);
    QCoreApplication::postEvent(target, event);
}

}  // namespace zentor::detail
