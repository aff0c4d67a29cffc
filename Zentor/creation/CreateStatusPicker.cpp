/*
 * Shows one of two statuses as a pair of joined, checkable buttons and keeps the choice in
 * status_. A click stores the status and then emits statusChosen, while setStatus stores it and
 * checks the matching button without that signal. Both paths leave status_ and the checked button
 * in step.
 */
#include "Zentor/creation/CreateStatusPicker.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace zentor {

CreateStatusPicker::CreateStatusPicker(CreationStatus status, QWidget* parent)
    : LookWidget(parent),
      status_(status),
      paused_(new QPushButton(QStringLiteral("Paused"), this)),
      enabled_(new QPushButton(QStringLiteral("Enabled"), this)) {
    setObjectName(QStringLiteral("createStatusPicker"));
    setAccessibleName(QStringLiteral("Status"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QPushButton* segment : {paused_, enabled_}) {
        segment->setCheckable(true);
        // Inside a dialog, Return typed in another field could press an auto-default button.
        segment->setAutoDefault(false);
        group->addButton(segment);
        row->addWidget(segment);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStatus(status);
    connect(paused_, &QPushButton::clicked, this, [this] {
        status_ = CreationStatus::paused;
        emit statusChosen(status_);
    });
    connect(enabled_, &QPushButton::clicked, this, [this] {
        status_ = CreationStatus::enabled;
        emit statusChosen(status_);
    });
}

void CreateStatusPicker::setStatus(CreationStatus status) {
    status_ = status;
    // setChecked does not emit clicked, so the lambdas stay silent; the exclusive group unchecks
    // the other segment.
    segment(status)->setChecked(true);
}

QPushButton* CreateStatusPicker::segment(CreationStatus status) const {
    return status == CreationStatus::paused ? paused_ : enabled_;
}

}  // namespace zentor
