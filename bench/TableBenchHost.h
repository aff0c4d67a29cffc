#pragma once

// What the table benchmarks share: the offscreen start, a folder for the run's files, the
// window that holds the table, the image its frames are rendered into, the clock, and the
// fixed pseudo-random sequence their keyword rows are made from.

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include "InstructionMarks.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace bench {

using BenchClock = std::chrono::steady_clock;

inline double millisecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

// Times every event the main thread dispatches; `worst` is the longest since the last reset,
// and `worstWhat` names its receiver's class and the event's type, to tell where to look.
// Under callgrind, with BENCH_DUMP_EVENTS_OVER_MS set, each outermost event that took longer
// (on valgrind's slow clock) is written to its own dump (InstructionMarks.h).
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        static const char* dumpOver = std::getenv("BENCH_DUMP_EVENTS_OVER_MS");
        const QEvent::Type type = event->type();
        const char* className = receiver ? receiver->metaObject()->className() : "none";
        const bool outermost = depth_++ == 0;
        if (outermost && dumpOver) stepStart();
        const auto start = BenchClock::now();
        const bool handled = QApplication::notify(receiver, event);
        const double took = millisecondsSince(start);
        --depth_;
        auto what = [&] { return std::string(className) + ", event " + std::to_string(int(type)); };
        if (took > worst) {
            worst = took;
            worstWhat = what();
        }
        if (outermost && dumpOver && took > std::atof(dumpOver)) stepDone(what());
        return handled;
    }
    double worst = 0;
    std::string worstWhat;

private:
    int depth_ = 0;
};

// Offscreen unless QT_QPA_PLATFORM names a platform; before the QApplication is made.
inline void offscreenByDefault() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// A new folder `name`-<pid> below the temporary folder, for the run's files.
inline std::filesystem::path runFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// A window of the main window's size, 1440 by 900, whose column the table fills.
struct TableWindow {
    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);

    TableWindow() {
        window.resize(1440, 900);
        column->setContentsMargins(0, 0, 0, 0);
    }

    void show(QWidget* table) {
        column->addWidget(table);
        window.show();
    }
};

// Counts the paint events a widget receives: a timed change counts its frame as the window
// paints it, once, and paints only when the window did not.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    int paints = 0;
    // Paints the widget now unless it was painted since the count was last reset.
    void ensurePainted() {
        if (paints == 0) widget_->repaint();
        paints = 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* widget_;
};

// An image of the table's size and pixel ratio for its frames to be rendered into.
inline QImage frameFor(const QWidget* table) {
    QImage frame(table->size() * table->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(table->devicePixelRatio());
    return frame;
}

// Lets posted events and scheduled repaints run for `time`, so that a timed change pays for
// none left over from the one before.
inline void settle(std::chrono::milliseconds time) {
    const auto until = BenchClock::now() + time;
    while (BenchClock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The words the benchmarks' keyword texts are made of.
inline constexpr const char* keywordWords[] = {"photo",   "editor", "camera", "filter", "collage", "video", "maker",
                                               "retouch", "selfie", "beauty", "frame",  "sticker", "art",   "sketch"};

// The same pseudo-random sequence every run, so that every run times the same rows.
struct SeededSequence {
    unsigned seed = 12345;
    unsigned operator()() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xffffff;
    }
};

}  // namespace bench
