#include "Zentor/creation/CreateOptionalDate.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <chrono>

namespace zentor {

namespace {

QDateTime toDateTime(TimePoint at) {
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
}

TimePoint toTimePoint(const QDateTime& at) {
    return TimePoint(
        std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(at.toMSecsSinceEpoch())));
}

}  // namespace

CreateOptionalDate::CreateOptionalDate(const QString& label, Clock clock, QWidget* parent)
    : LookWidget(parent), clock_(std::move(clock)), check_(new QCheckBox(label, this)), picker_(new QDateEdit(this)) {
    setObjectName(QStringLiteral("createOptionalDate"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(check_, 0, Qt::AlignVCenter);
    row->addWidget(picker_, 0, Qt::AlignVCenter);
    row->addStretch();
    picker_->setCalendarPopup(true);
    picker_->setAccessibleName(label);
    showDate(std::nullopt);
    connect(check_, &QCheckBox::toggled, this, [this](bool on) {
        date_ = on ? std::optional(date_.value_or(clock_())) : std::nullopt;
        showDate(date_);
        emit dateChosen(date_);
    });
    connect(picker_, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        if (!date_) return;
        QDateTime moment = toDateTime(*date_);
        moment.setDate(day);
        date_ = toTimePoint(moment);
        emit dateChosen(date_);
    });
}

void CreateOptionalDate::setDate(std::optional<TimePoint> date) {
    date_ = date;
    showDate(date_);
}

void CreateOptionalDate::showDate(const std::optional<TimePoint>& date) {
    const QSignalBlocker quietCheck(check_);
    const QSignalBlocker quietPicker(picker_);
    check_->setChecked(date.has_value());
    picker_->setVisible(date.has_value());
    if (date) picker_->setDate(toDateTime(*date).date());
}

}  // namespace zentor
