#pragma once

#include <QPointer>

#include "Zentor/look/LookWidget.h"
#include "Zentor/session/KeywordScreenParts.h"
#include "ZentorCore/rank/BoldColumn.h"

#include <optional>
#include <string>

class QListView;
class QModelIndex;

namespace zentor {

class BoldBoardHeader;
class BoldBoardModel;
class BoldCardDelegate;
class KeywordBottomBar;
class KeywordRowMenu;
class NameMask;

// The bold look's keyword list: the session's rows as cards grouped by verdict under a header
// row, with the row menu, the copy command and the bottom bar of the calm table, and the
// selection kept in the session both ways. Counters give way to a narrow board.
class RankBoldBoard : public LookWidget {
    Q_OBJECT

public:
    // `mask` is the name mask the session masks with; the shared one when null.
    RankBoldBoard(const KeywordScreenParts& session, NameMask* mask, QWidget* parent = nullptr);
    ~RankBoldBoard() override;

    QListView* view() const { return view_; }
    BoldBoardModel* model() const { return model_; }
    BoldCardDelegate* delegate() const { return delegate_; }
    BoldBoardHeader* header() const { return header_; }
    KeywordBottomBar* bottomBar() const { return bottomBar_; }
    // The last measured width of the board; 1100 before the first measurement.
    double measuredWidth() const { return width_; }
    const BoldColumnFlags& columnFlags() const { return flags_; }
    int hiddenColumns() const { return BoldColumns::hiddenColumnCount(flags_); }

    // The selected rows' keyword texts (masked labels while names are hidden), each once, one
    // per line, in the session's order; nothing when no shown row is selected.
    std::optional<std::string> copyItems() const;
    // Puts copyItems() on the clipboard; leaves it alone when there is nothing to copy.
    void copySelection();
    // The row menu for a right-click at `index`; null on a group header or empty space.
    KeywordRowMenu* menuFor(const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void lookChangedEvent() override;

private:
    void applyWidth();
    void applyTheme();
    void rebuildRows();
    void updateBottomBar();
    void updateHeader();
    void raiseRow(const QString& rowId);
    void pushSelectionToSession();
    void pullSelectionFromSession();
    bool namesHidden() const;

    KeywordScreenParts session_;
    QPointer<NameMask> mask_;
    BoldBoardHeader* header_ = nullptr;
    QListView* view_ = nullptr;
    BoldBoardModel* model_ = nullptr;
    BoldCardDelegate* delegate_ = nullptr;
    KeywordBottomBar* bottomBar_ = nullptr;
    double width_ = BoldColumns::unmeasuredWidth;
    BoldColumnFlags flags_;
    // Set while the board applies the session's selection, so that it does not write it back.
};

}  // namespace zentor
