#pragma once

#include <QString>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/platform/Clock.h"

#include <optional>

class QCheckBox;
class QDateEdit;

namespace zentor {

// An optional start or end date: a checkbox titled with the label, ticked while there is a
// date, and then a day picker beside it. Ticking stores the present moment, unticking clears
// the date, and choosing a day keeps the time of day of the stored moment.
class CreateOptionalDate : public LookWidget {
    Q_OBJECT

public:
    CreateOptionalDate(const QString& label, Clock clock = systemClock(), QWidget* parent = nullptr);

    const std::optional<TimePoint>& date() const { return date_; }
    // Shows the date without telling dateChosen.
    void setDate(std::optional<TimePoint> date);
    QCheckBox* checkBox() const { return check_; }
    QDateEdit* picker() const { return picker_; }

signals:
    void dateChosen(const std::optional<TimePoint>& date);

private:
    void showDate(const std::optional<TimePoint>& date);

    Clock clock_;
    std::optional<TimePoint> date_;
    QCheckBox* check_;
    QDateEdit* picker_;
};

}  // namespace zentor
