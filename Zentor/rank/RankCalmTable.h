#pragma once

#include <QPointer>

#include "Zentor/look/LookWidget.h"
#include "Zentor/session/KeywordScreenParts.h"
#include "ZentorCore/rank/CalmColumn.h"

#include <optional>
#include <string>
#include <vector>

class QTableView;

namespace zentor {

class CalmCellDelegate;
class KeywordBottomBar;
class KeywordRowMenu;
class KeywordTableModel;
class NameMask;

// The calm look's keyword list: a table of the session's rows whose optional columns give way
// to a narrow window, sorted by the session (a header click puts its column first) and with
// its selection kept in the session both ways.
class RankCalmTable : public LookWidget {
    Q_OBJECT

public:
    // `mask` is the name mask the session masks with; the shared one when null.
    RankCalmTable(const KeywordScreenParts& session, NameMask* mask, QWidget* parent = nullptr);
    ~RankCalmTable() override;

    QTableView* view() const { return view_; }
    KeywordTableModel* model() const { return model_; }
    KeywordBottomBar* bottomBar() const { return bottomBar_; }
    // The last measured width of the table; 1100 before the first measurement.
    double measuredWidth() const { return width_; }
    const std::string& identity() const { return identity_; }
    // How many optional columns the width hides.
    int hiddenColumns() const { return hidden_; }
    // How often the column set was rebuilt, for tests of the fit.
    int columnRebuilds() const { return columnRebuilds_; }

    // The selected rows' keyword texts (masked labels while names are hidden), each once, one
    // per line; nothing when no shown row is selected.
    std::optional<std::string> copyItems() const;
    // Puts copyItems() on the clipboard; leaves it alone when there is nothing to copy.
    void copySelection();
    // The row menu for a right-click at `index`; null on empty space. The caller shows it.
    KeywordRowMenu* menuFor(const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void lookChangedEvent() override;

private:
    void applyFit();
    // Column widths for the table's width: the ideals while they fit, else narrower, down to
    // each column's minimum, the keyword last.
    void applyWidths();
    void rebuildRows();
    void applyTheme();
    void sortByHeader(int section);
    void pushSelectionToSession();
    void pullSelectionFromSession();
    bool namesHidden() const;

    KeywordScreenParts session_;
    QPointer<NameMask> mask_;
    QTableView* view_ = nullptr;
    KeywordTableModel* model_ = nullptr;
    CalmCellDelegate* delegate_ = nullptr;
    KeywordBottomBar* bottomBar_ = nullptr;
    void updateBottomBar();
    double width_ = 1100;
    // The column widths last set for the table's width (empty after a rebuild).
    std::vector<int> appliedWidths_;
    std::string identity_;
    int hidden_ = 0;
    int columnRebuilds_ = 0;
    // Set while the table applies the session's selection, so that it does not write it back.
};

}  // namespace zentor
