#pragma once

#include "Zentor/look/LookWidget.h"

class QHBoxLayout;
class QToolButton;

namespace zentor {

class CampaignsFilters;
class CampaignsRange;
class DateRangeButton;

// The campaign list's filter bar while the campaigns load, shaped like the real one so that
// nothing jumps when they arrive: the status filter and the report range already work; the
// country filter, "Columns" and "Export CSV" show but cannot be used yet.
class LoadingFilterBar : public LookWidget {
    Q_OBJECT

public:
    LoadingFilterBar(CampaignsFilters& filters, CampaignsRange& range, QWidget* parent = nullptr);

    QToolButton* statusButton() const { return status_; }
    DateRangeButton* dateButton() const { return date_; }
    QToolButton* countriesButton() const { return countries_; }
    QToolButton* columnsButton() const { return columns_; }
    QToolButton* exportButton() const { return export_; }

protected:
    void lookChangedEvent() override;

private:
    QHBoxLayout* row_ = nullptr;
    QToolButton* status_ = nullptr;
    QToolButton* countries_ = nullptr;
    DateRangeButton* date_ = nullptr;
    QToolButton* columns_ = nullptr;
    QToolButton* export_ = nullptr;
};

}  // namespace zentor
