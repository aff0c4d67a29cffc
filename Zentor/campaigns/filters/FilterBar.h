#pragma once

#include <QPointer>
#include <QTimer>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/drill/ColumnAvailability.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/OrderedDrillRows.h"
#include "ZentorCore/drill/TableKind.h"

#include <chrono>
#include <string>
#include <vector>

class QButtonGroup;
class QFileDialog;
class QHBoxLayout;
class QLabel;
class QMessageBox;
class QToolButton;
class QWidget;

namespace zentor {

class AppSession;
class BusySpinner;
class CampaignsModel;
class CountryFilterButton;
class DateRangeButton;
class StatusFilterButton;

// The bar above every drill table of the Campaigns area: the status filter, the country filter
// (campaign list only), the report range, "Reset filters", the rank source of keyword tables,
// the "Columns" menu and "Export CSV". Filters, range and columns live in the campaigns model
// and the rank source in the session, so every table of the app sees the same ones; the bar
// keeps only the export in progress.
//
// An export asked for while RevenueCat revenue still loads waits for it, at most
// `revenueWait`; a bar that starts serving another table drops the wait. The file is written
// atomically off the main thread to the place the save dialog gives; a failed write says why
// and leaves any earlier file there as it was. The dialog opens where the last export went
// (ExportFolder).
class FilterBar : public LookWidget {
    Q_OBJECT

public:
    struct Options {
        // Whether the country filter shows (the campaign list only).
        bool showCountry = false;
        std::chrono::milliseconds revenueWait{30000};
        // ICU locale of the country names, on the button and in the file; "" for the user's.
        std::string localeId;
    };

    // `label` names the screen in the export file name ("campaigns", "keywords").
    FilterBar(CampaignsModel& model, AppSession& session, TableKind kind, std::string label, Options options,
              QWidget* parent = nullptr);
    ~FilterBar() override;

    // The rows the table below shows (filtered, searched and sorted), its kind and label. A new
    // label means the bar serves another table: a waiting export is dropped.
    void setTable(OrderedDrillRows rows, TableKind kind, std::string label);
    void setTable(SharedDrillRows rows, TableKind kind, std::string label);
    void setTable(std::vector<DrillRow> rows, TableKind kind, std::string label);

    // "Export CSV": waits while revenue loads, else begins at once.
    void requestExport();
    // Builds the file and its name and opens the save dialog.
    void beginExport();
    // Writes the built file to `path` (the save dialog's choice), off the main thread.
    void saveTo(const QString& path);

    bool waitingForRevenue() const { return waiting_; }
    // The built file and its proposed name with ".csv".
    const std::string& fileData() const { return fileData_; }
    const std::string& fileName() const { return fileName_; }

    QToolButton* statusButton() const;
    CountryFilterButton* countryButton() const { return country_; }
    DateRangeButton* dateButton() const { return date_; }
    QToolButton* resetButton() const { return reset_; }
    QWidget* rankSource() const { return rankSource_; }
    QButtonGroup* rankSourceGroup() const { return rankGroup_; }
    QToolButton* columnsButton() const { return columns_; }
    QToolButton* exportButton() const { return export_; }
    // The save dialog while it is open; the message of a failed write while it shows.
    QFileDialog* saveDialog() const;
    QMessageBox* errorBox() const;

signals:
    // A write the save dialog asked for has ended.
    void exportWritten(bool ok);

protected:
    void lookChangedEvent() override;

private:
    void buildRankSource();
    void followFilters();
    ColumnAvailability availability() const;
    void followColumns();
    void followRankSource();
    void followRevenue();
    void followExport();
    void rebuildColumnsMenu();
    void setWaiting(bool on);
    void showWriteError(const QString& sentence);
    void restyle();

    CampaignsModel& model_;
    AppSession& session_;
    OrderedDrillRows rows_;
    TableKind kind_;
    std::string label_;
    Options options_;

    QHBoxLayout* row_ = nullptr;
    StatusFilterButton* status_ = nullptr;
    CountryFilterButton* country_ = nullptr;
    DateRangeButton* date_ = nullptr;
    QToolButton* reset_ = nullptr;
    QWidget* rankSource_ = nullptr;
    QButtonGroup* rankGroup_ = nullptr;
    QToolButton* columns_ = nullptr;
    QToolButton* export_ = nullptr;
    QWidget* waitingLabel_ = nullptr;
    BusySpinner* spinner_ = nullptr;

    bool waiting_ = false;
    bool lastRevenueLoading_ = false;
    QTimer waitTimer_;
    std::string fileData_;
    std::string fileName_ = "Vantiro.csv";
    QPointer<QFileDialog> dialog_;
    QPointer<QMessageBox> errorBox_;
};

}  // namespace zentor
