#pragma once

#include <QImage>
#include <QPointer>
#include <QUrl>

#include "Zentor/campaigns/table/DrillColumnContext.h"
#include "Zentor/campaigns/table/DrillTableFooter.h"
#include "Zentor/look/LookWidget.h"
#include "ZentorCore/drill/ColumnLayout.h"
#include "ZentorCore/drill/DrillRowSort.h"
#include "ZentorCore/drill/OrderedDrillRows.h"
#include "ZentorCore/drill/TableKind.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QMenu;
class QTableView;
class QTimer;

namespace zentor {

class AppIconSource;
class AppSession;
class CampaignsModel;
class DrillCellDelegate;
class DrillTableModel;
class FitTableColumns;
class NameMask;
class NotesModel;

// The table of every drill screen: the campaign list, a campaign's ad groups and the keywords of
// a campaign or an ad group. The screen hands it the rows to show, already filtered, searched and
// sorted; the table fits the columns the user chose into its width (ColumnLayout), keeps the
// user's dragged widths and header order in the campaigns model, keeps its selection there per
// screen, opens rows, copies names, offers the row menu and shows its footer. A header click
// asks the screen for a new sort through sortRequested; the table never reorders rows itself.
// One delegate paints every cell from values made once per shown cell. Main thread only.
class DrillTable : public LookWidget {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;
    using Open = std::function<void(std::int64_t entityId)>;

    // What the table knows of the rank check.
    struct RankFacts {
        bool loading = false;
        bool loaded = false;
        std::string period;  // may be empty
        RankSource source = RankSource::lastWeek;
        std::optional<std::string> dailyNewestDay;

        friend bool operator==(const RankFacts&, const RankFacts&) = default;
    };

    // `session`, `notes` and `mask` may be null (tests): no bid marks, no note marks, names shown.
    DrillTable(CampaignsModel& model, AppSession* session, NotesModel* notes, NameMask* mask, TableKind kind,
               std::string screen, QWidget* parent = nullptr);
    ~DrillTable() override;

    // The rows in display order and how many the level has before filters and search. A new
    // order of the rows shown moves them and nothing else: which columns show, their widths
    // and the footer follow the rows, not their order.
    void setRows(OrderedDrillRows rows, std::int64_t total);
    void setRows(SharedDrillRows rows, std::int64_t total);
    void setRows(std::vector<DrillRow> rows, std::int64_t total);
    const OrderedDrillRows& rows() const;
    // Without an action the table has no Open column and opens nothing.
    void setOpen(Open open);
    // The app's icon on campaign rows, drawn once `loader` has it; the placeholder till then.
    void setAppIcon(std::optional<QUrl> url, AppIconSource* loader);
    void setRankFacts(const RankFacts& facts);
    void setNotes(std::optional<std::string> dailyNote, std::optional<std::string> coverageNote);
    // The screen's sort order, shown as the header's sort indicator.
    void setSort(const DrillSortOrder& order);

    const TableKind& kind() const { return kind_; }
    const std::string& screen() const { return screen_; }
    // The width the layout works with follows the rows' view; 1200 until it is laid out.
    double measuredWidth() const { return width_; }
    const ColumnLayoutResult& layout() const { return layout_; }
    const std::string& tableIdentity() const { return identity_; }
    const DrillColumnContext& columnContext() const;
    std::vector<std::string> copyHeaders() const;

    // The user's column widths (by id) and header order (ids in display order) as the header
    // reported them; empty until the user changes one, and emptied after a saved reorder.
    struct Customization {
        std::map<std::string, double> widths;
        std::vector<std::string> order;
        friend bool operator==(const Customization&, const Customization&) = default;
    };
    const Customization& customization() const { return customization_; }

    // A changed map of widths: saved only within 1.5 s of a left-button drag, for the first shown
    // column that moved by 8 points or more.
    void widthChanged(const std::map<std::string, double>& widths);
    // A changed header order: saved (and the customization emptied) only when it changes the
    // shown order.
    void orderChanged(const std::vector<std::string>& ids);
    // Return: opens the one selected row; false (not handled) otherwise.
    bool openOnReturn();
    // Ctrl+C: the selected rows' names, one a line, masked while names are hidden.
    void copySelection();
    // Centres the first selected row, on a later turn of the event loop.
    void scrollToSelection();
    // The row menu for the rows a right-click or the menu key at `index` means: the selection
    // when the row is selected, else that row; null without rows, notes or name mask.
    QMenu* rowMenu(const QModelIndex& index);

    QTableView* view() const;
    DrillTableModel& tableModel() const { return *model_; }
    DrillTableFooter* footer() const { return footer_; }
    FitTableColumns* fitter() const { return fitter_; }
    bool spinnerRunning() const;
    // How many times the columns were laid out, for tests.
    std::int64_t layoutsMade() const { return layoutsMade_; }
    // Tests: the clock the drag window is measured on.
    void setClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }

signals:
    void sortRequested(const DrillSortOrder& order);

protected:
    void lookChangedEvent() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class View;
    class Card;

    void relayout();
    void rebuildColumns();
    void applyWidths(bool keepUserWidths);
    void refreshFacts();
    void refreshContext();
    void refreshFooter();
    void applySelection();
    void selectionFromView();
    void markSelected(const std::set<std::string>& ids);
    void headerResized(int logical, int oldSize, int newSize);
    void headerMoved();
    void headerClicked(int logical);
    void openIndex(const QModelIndex& index);
    void updateSpinner();
    void applyLook();
    void applyRowHeight();
    std::vector<DrillRow> selectedRows() const;
    double minimumWidth(int logical) const;
    double maximumWidth(int logical) const;

    CampaignsModel& campaigns_;
    QPointer<AppSession> session_;
    QPointer<NotesModel> notes_;
    QPointer<NameMask> mask_;
    TableKind kind_;
    std::string screen_;
    std::int64_t total_ = 0;
    Open open_;
    RankFacts rank_;
    std::optional<std::string> dailyNote_;
    std::optional<std::string> coverageNote_;
    DrillSortOrder sort_;
    std::optional<QUrl> appIcon_;
    QPointer<AppIconSource> iconLoader_;

    double width_ = 1200;
    Customization customization_;
    ColumnLayoutResult layout_;
    std::string identity_;
    bool adjusting_ = false;  // our own header changes
    bool selecting_ = false;  // our own selection changes
    // Per model row whether it is selected, as the view's selection model has it; emptied when
    // the model resets until the selection is applied again. The view paints from it.
    std::vector<bool> rowSelected_;
    std::function<Clock::time_point()> now_;

    DrillTableModel* model_;
    DrillCellDelegate* delegate_;
    View* view_;
    Card* card_;
    DrillTableFooter* footer_;
    FitTableColumns* fitter_;
    QTimer* spinner_;
    int angle_ = 0;
    std::int64_t layoutsMade_ = 0;
};

}  // namespace zentor
