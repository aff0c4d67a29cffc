#pragma once

#include <QObject>

#include <chrono>

namespace zentor {

// Notes when the user last dragged with the left mouse button anywhere in the application, so a
// column width that changed just after a drag can be told from one the layout set. One filter
// on the application, installed on first use and kept until the process ends; it passes every
// event on.
class MouseDragMonitor : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    static MouseDragMonitor& shared();

    // When the last left-button drag was seen; Clock::time_point::min() before the first.
    Clock::time_point lastDrag() const { return lastDrag_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MouseDragMonitor() = default;

    Clock::time_point lastDrag_ = Clock::time_point::min();
};

}  // namespace zentor
