#pragma once

#include <QToolButton>

namespace zentor {

class CampaignsModel;

// The status filter of the drill screens: a menu of the statuses, the chosen one checked and
// named on the button. It writes and follows the campaigns model's filters, keeping the
// country choice.
class StatusFilterButton : public QToolButton {
    Q_OBJECT

public:
    explicit StatusFilterButton(CampaignsModel& model, QWidget* parent = nullptr);

private:
    void follow();

    CampaignsModel& model_;
};

}  // namespace zentor
