#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include "Zentor/look/AppLook.h"
#include "Zentor/look/SidebarColors.h"
#include "Zentor/shell/SidebarRows.h"

#include <vector>

class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QToolButton;

namespace zentor {

class AppIconSource;
class AppModel;
class NameMask;

// The leading column of the main window: one section per ad account with its promoted apps.
// Clicking an app row selects it in the root model; the list follows the model and the Hide
// Names switch, and the reload button reloads the accounts.
class SidebarView : public QWidget {
    Q_OBJECT

public:
    // Item data roles of the list.
    enum Role { kindRole = Qt::UserRole + 1, detailRole, keyRole, dimmedRole, iconSizeRole, paddingRole, iconUrlRole };

    // App icons come from `icons`, else the root model's loader.
    SidebarView(AppModel* model, NameMask* mask, QWidget* parent = nullptr, AppIconSource* icons = nullptr);

    void setLook(AppLook look);
    AppLook look() const { return look_; }
    // What the rows are drawn with in the present look and window palette.
    const SidebarColors& colors() const { return colors_; }

    QListWidget* list() const { return list_; }
    QToolButton* reloadButton() const { return reload_; }
    bool progressShown() const;
    const std::vector<SidebarRow>& shownRows() const { return rows_; }
    AppIconSource* icons() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The colours come from the window's palette, which a look re-tints after the sidebar
    // hears of the look: a new palette paints the list again in the colours it gives.
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void followSelection();
    void updateChrome();
    void placeProgress();
    void updateColors();

    QPointer<AppModel> model_;
    NameMask* mask_ = nullptr;
    QPointer<AppIconSource> icons_;
    AppLook look_ = AppLook::classic;
    SidebarColors colors_;
    QListWidget* list_ = nullptr;
    QToolButton* reload_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::vector<SidebarRow> rows_;
    bool updatingSelection_ = false;
    bool rebuildQueued_ = false;
    // Set while the sidebar sets its own palette, whose change it does not answer.
    bool settingPalette_ = false;
};

// Draws the sidebar's lines: app rows with their icon, name and counts; headers; state lines.
// A state line's text wraps: the error line to every line it needs, a failed account's
// message to at most three (the whole message is the row's tooltip).
class SidebarDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int failedLines = 3;

    explicit SidebarDelegate(SidebarView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Places a loading row's busy indicator before its text.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The font of state lines, and where a state line's text goes within its row: after its
    // symbol or busy indicator, when it has one.
    static QFont stateFont();
    static QRect stateTextRect(const QRect& row, const QModelIndex& index);

private:
    SidebarView* view_;
};

}  // namespace zentor
