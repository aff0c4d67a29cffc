#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <type_traits>
#include <vector>

namespace zentor::test {

// Runs the main thread's event loop until `condition` holds or `limitMs` passed, and tells
// whether it holds. The limit only keeps a broken test from hanging; it is never the thing
// a test checks.
inline bool waitFor(const std::function<bool()>& condition, int limitMs = 10000) {
    if (condition()) return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    limit.start(limitMs);
    loop.exec();
    return condition();
}

// Runs the event loop for `ms`, so that anything due in that time happens.
inline void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Records every emission of one signal with its arguments (a small QSignalSpy).
class SignalLog {
public:
    template <typename Sender, typename... Args>
    SignalLog(Sender* sender, void (Sender::*signal)(Args...)) {
        QObject::connect(sender, signal, &receiver_, [this](Args... args) {
            calls_.push_back(QVariantList{QVariant::fromValue(std::decay_t<Args>(args))...});
        });
    }
    int count() const { return static_cast<int>(calls_.size()); }
    const QVariantList& at(int index) const { return calls_.at(static_cast<std::size_t>(index)); }

private:
    QObject receiver_;
    std::vector<QVariantList> calls_;
};

}  // namespace zentor::test
