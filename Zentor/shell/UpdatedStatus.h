#pragma once

#include <QWidget>

#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QProgressBar;
class QTimer;
class QToolButton;

namespace zentor {

// The refresh action a detail screen publishes for its window; the "Refresh" command runs it
// and is enabled only while one is published.
using RefreshAction = std::function<void()>;

// What the status line of a detail screen shows.
struct UpdatedStatusState {
    bool busy = false;
    std::optional<std::string> progressText;
    std::optional<TimePoint> updated;
    std::optional<DayRange> range;
    std::optional<std::string> note;
};

namespace UpdatedStatusText {

// "Updating…", the note, nothing, or the "Updated …" age, first that applies.
std::string status(const UpdatedStatusState& state, TimePoint now);
// Orange only for data more than a day old with nothing running and no note.
bool isStale(const UpdatedStatusState& state, TimePoint now);
// The progress text ("Updating" without one), nothing, or "Updated <date>" with the days of
// the data on a second line. `formatDate` writes the date (localDateText in the window).
std::string help(const UpdatedStatusState& state, const std::function<std::string(TimePoint)>& formatDate);
// The date in the user's locale (or the one named): abbreviated date ("Dec 16, 2026"), short
// time, in the local time zone.
std::string localDateText(TimePoint date, const std::string& localeId = {});

}  // namespace UpdatedStatusText

// The compact status line with a refresh button that a detail screen puts in its toolbar.
// The age moves on once a minute without new data.
class UpdatedStatus : public QWidget {
    Q_OBJECT

public:
    UpdatedStatus(RefreshAction refresh, Clock clock = systemClock(), QWidget* parent = nullptr);

    void setState(const UpdatedStatusState& state);
    const UpdatedStatusState& state() const { return state_; }

    QLabel* statusLabel() const { return status_; }
    QToolButton* refreshButton() const { return refreshButton_; }

private:
    void redraw();

    RefreshAction refresh_;
    Clock clock_;
    UpdatedStatusState state_;
    QProgressBar* progress_ = nullptr;
    QLabel* checkmark_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* statusPart_ = nullptr;
    QToolButton* refreshButton_ = nullptr;
    QTimer* tick_ = nullptr;
};

}  // namespace zentor
