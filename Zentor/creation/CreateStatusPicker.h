#pragma once

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/creation/CreationModel.h"

class QButtonGroup;
class QPushButton;

namespace zentor {

// The status of a new campaign or ad group: two segments, "Paused" then "Enabled", at their
// natural size.
class CreateStatusPicker : public LookWidget {
    Q_OBJECT

public:
    explicit CreateStatusPicker(CreationStatus status = CreationStatus::paused, QWidget* parent = nullptr);

    CreationStatus status() const { return status_; }
    // Shows the status without telling statusChosen.
    void setStatus(CreationStatus status);
    QPushButton* segment(CreationStatus status) const;

signals:
    void statusChosen(CreationStatus status);

private:
    CreationStatus status_;
    QPushButton* paused_;
    QPushButton* enabled_;
};

}  // namespace zentor
