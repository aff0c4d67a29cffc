/*
 * Shows the session's rows in a table view above a bottom bar and fits its columns to the width. A
 * resize first chooses the column set, which may reset the model, and then the widths within that
 * set. Changed rows, notes or masking rebuild the model, and a model reset brings the selection
 * back from the session. Header clicks and selections are written to the session, which answers
 * with signals; the table keeps no sort order or selection list of its own.
 */
#include "Zentor/rank/RankCalmTable.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/Pasteboard.h"
#include "Zentor/look/KeywordListSelection.h"
#include "Zentor/rank/CalmCellDelegate.h"
#include "Zentor/rank/KeywordBottomBar.h"
#include "Zentor/rank/KeywordRowMenu.h"
#include "Zentor/rank/KeywordTableModel.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/support/model/NotesModel.h"

#include <algorithm>
#include <vector>

namespace zentor {

RankCalmTable::RankCalmTable(const KeywordScreenParts& session, NameMask* mask, QWidget* parent)
    : LookWidget(parent), session_(session), mask_(mask ? mask : session.mask) {
    model_ = new KeywordTableModel(session_, mask_.data(), this);
    delegate_ = new CalmCellDelegate(*model_, this);

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("calmTable"));
    view_->setModel(model_);
    view_->setItemDelegate(delegate_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without a horizontal scroll bar, columns wider than the view would be out of reach, which is
    // why applyFit() and applyWidths() have to make them fit.
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setAlternatingRowColors(false);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    // Rows have one fixed height, so the view need not measure their contents.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(40);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    bottomBar_ = new KeywordBottomBar(session_, this);
    layout->addWidget(bottomBar_);

    KeywordListSelection::attachCommands(
        *view_, this, [this] { copySelection(); }, [this](const QModelIndex& index) { return menuFor(index); });
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, &RankCalmTable::sortByHeader);
    // Must come after setModel(), which gives the view a new selection model.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RankCalmTable::pushSelectionToSession);
    // Only a reset loses the selection: rows the model announces one by one keep theirs.
    connect(model_, &QAbstractItemModel::modelReset, this, &RankCalmTable::pullSelectionFromSession);
    // Test bids and the bid history change the rows too; the session tells of every such
    // batch once.
    connect(session_.rows, &SessionRows::rowsChanged, this, &RankCalmTable::rebuildRows);
    connect(session_.state, &KeywordScreenState::selectionChanged, this, &RankCalmTable::pullSelectionFromSession);
    if (auto* notes = model_->notes()) connect(notes, &NotesModel::fileChanged, this, &RankCalmTable::rebuildRows);
    if (mask_)
        connect(mask_.data(), &NameMask::enabledChanged, this, [this] {
            // Hidden names are part of the column identity, so the columns are settled first and
            // the rows then read again with the new masking.
            applyFit();
            rebuildRows();
        });

    // Applies by hand what the session already holds, as the signals tell only of later changes.
    // The fit comes before the selection, because selecting a row needs the model's columns.
    applyTheme();
    applyFit();
    updateBottomBar();
    pullSelectionFromSession();
}

RankCalmTable::~RankCalmTable() = default;

bool RankCalmTable::namesHidden() const { return mask_ && mask_->enabled(); }

void RankCalmTable::resizeEvent(QResizeEvent* event) {
    LookWidget::resizeEvent(event);
    // The table's own width, not its viewport's, so that a vertical scroll bar appearing
    // cannot change the fit and make it flip back and forth.
    width_ = event->size().width();
    applyFit();
    // applyFit() sets widths only for a new column set; this call covers a resize within the same
    // set. After a new set it finds the widths already applied and returns.
    applyWidths();
}

void RankCalmTable::lookChangedEvent() { applyTheme(); }

void RankCalmTable::applyTheme() {
    delegate_->setTheme(theme(), colorSchemeOf(palette()), namesHidden());
    view_->viewport()->update();
}

// Chooses the columns for the present width and rebuilds them only when their identity changes, so
// that most steps of a window drag cost little. The hidden count is compared on its own, since the
// bottom bar shows it.
void RankCalmTable::applyFit() {
    const auto fit = CalmColumns::fit(width_);
    const std::string identity = CalmColumns::identity(fit.shown, namesHidden());
    if (fit.hidden != hidden_) {
        hidden_ = fit.hidden;
        updateBottomBar();
    }
    if (identity == identity_) return;
    identity_ = identity;
    ++columnRebuilds_;
    // This resets the model, and section i may now stand for another column, so modes and widths
    // are set again below.
    model_->setColumns(fit.shown);
    auto* header = view_->horizontalHeader();
    // Lifts the style's own minimum, which could otherwise keep a section wider than the width
    // chosen for it.
    header->setMinimumSectionSize(0);
    for (int i = 0; i < model_->columnCount(); ++i) {
        const CalmColumn column = model_->columnAt(i);
        header->setSectionResizeMode(i,
                                     column == CalmColumn::keyword ? QHeaderView::Stretch : QHeaderView::Interactive);
        header->resizeSection(i, CalmColumns::idealWidth(column));
    }
    // Forgets the old set's widths; if they happened to equal the new ones, applyWidths() would
    // return early.
    appliedWidths_.clear();
    applyWidths();
    applyTheme();
}

// Example: a table 1000 wide with a frame of 1 and a scroll bar extent of 15 has 1000 - 2 - 15 =
// 983 for its columns.
void RankCalmTable::applyWidths() {
    // Room for the vertical scroll bar is kept whether it shows or not, so that its coming and
    // going cannot change the widths.
    const int available = static_cast<int>(width_) - 2 * view_->frameWidth() -
                          view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    std::vector<int> widths = CalmColumns::widths(model_->columns(), available);
    // The keyword column stretches over whatever the others leave, so only theirs are set.
    for (std::size_t i = 0; i < widths.size(); ++i)
        if (model_->columnAt(static_cast<int>(i)) == CalmColumn::keyword) widths[i] = 0;
    // While the ideal widths fit, the columns keep whatever widths the user gave them.
    if (widths == appliedWidths_) return;
    // Compared with the last widths set here, not with the sections' present ones. If a column was
    // set to 80 and the user drags it to 120, it stays at 120 while the computed width remains 80;
    // once that becomes 70, the widths are set again and the drag is lost.
    appliedWidths_ = std::move(widths);
    auto* header = view_->horizontalHeader();
    for (int i = 0; i < model_->columnCount(); ++i) {
        if (model_->columnAt(i) != CalmColumn::keyword)
            header->resizeSection(i, appliedWidths_[static_cast<std::size_t>(i)]);
    }
}

// The delegate gets the present masking state before the model makes its rows anew.
void RankCalmTable::rebuildRows() {
    applyTheme();
    model_->rebuild();
    updateBottomBar();
}

void RankCalmTable::updateBottomBar() {
    if (bottomBar_) bottomBar_->setCounts(model_->rowCount(), model_->markedCount(), hidden_);
}

// A click on the leading key flips its direction; another key moves to the front, not reversed,
// and the rest follow as tie-breakers. From [A, B], a click on B gives [B, A], and a second click
// gives [B reversed, A]. Erasing the key first keeps it from standing in the order twice.
void RankCalmTable::sortByHeader(int section) {
    if (section < 0 || section >= model_->columnCount()) return;
    const KeywordSortKey key = CalmColumns::sortKey(model_->columnAt(section));
    KeywordSortOrder order = session_.state->sortOrder();
    if (!order.empty() && order.front().key == key) {
        order.front().reverse = !order.front().reverse;
    } else {
        std::erase_if(order, [key](const KeywordSortComparator& c) { return c.key == key; });
        order.insert(order.begin(), KeywordSortComparator{key, false});
    }
    // Only the session's order changes here; the table is not sorted itself and waits for the
    // session's signals.
    session_.state->setSortOrder(std::move(order));
}

// A row without display data answers null and contributes no id. The last function tells whether
// an already selected id has a row here.
void RankCalmTable::pushSelectionToSession() {
    session_.state->setSelection(KeywordListSelection::gather(
        *view_, session_.state->selection(),
        [this](int row) {
            const CalmRowDisplay* display = model_->rowAt(row);
            return display ? &display->rowId : nullptr;
        },
        [this](const std::string& id) { return model_->rowOf(id) >= 0; }));
}

void RankCalmTable::pullSelectionFromSession() {
    const auto& selected = session_.state->selection();
    const auto& rows = model_->rows();
    // Passing the last column selects rows over their full width. Rows are looked up unchecked, so
    // this relies on the model's row count matching the size of rows().
    KeywordListSelection::apply(*view_, model_->rowCount(), model_->columnCount() - 1, [&](int row) {
        return selected.count(rows[static_cast<std::size_t>(row)]->rowId) > 0;
    });
}

// An invalid index becomes row -1, which has no display data. The menu takes the mask by
// reference, so there is none without a mask.
KeywordRowMenu* RankCalmTable::menuFor(const QModelIndex& index) {
    const CalmRowDisplay* row = model_->rowAt(index.isValid() ? index.row() : -1);
    if (!row || !mask_) return nullptr;
    return KeywordRowMenu::forRow(session_, row->rowId, *mask_, this, model_->notes());
}

// Goes through the shown rows, so the text follows the table's order, and selected ids without a
// row are left out.
std::optional<std::string> RankCalmTable::copyItems() const {
    const auto& selected = session_.state->selection();
    std::vector<const KeywordRankStatus*> statuses;
    for (const CalmRowDisplay* row : model_->rows())
        if (selected.count(row->rowId)) statuses.push_back(row->status);
    return KeywordListSelection::copyText(statuses, mask_.data());
}

void RankCalmTable::copySelection() {
    if (const auto text = copyItems()) copyToPasteboard(*text);
}

}  // namespace zentor
