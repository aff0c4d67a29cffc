#pragma once

#include <QToolButton>

namespace zentor {

class CampaignsFilters;

// The status filter of the drill screens: a menu of the statuses, the chosen one checked and
// named on the button. It writes and follows the campaigns' filters, keeping the
// country choice.
class StatusFilterButton : public QToolButton {
    Q_OBJECT

public:
    explicit StatusFilterButton(CampaignsFilters& filters, QWidget* parent = nullptr);

private:
    void follow();

    CampaignsFilters& filters_;
};

}  // namespace zentor
