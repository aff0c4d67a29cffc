/*
 * Serves drill rows to a table view, making a cell when it is first asked for and keeping it until
 * something it was built from changes. Column 0 is the name, the shown columns follow, and an open
 * column may end the row. New rows or columns reset the model; a new context, facts or notes keep
 * its shape and only announce changed data. CellRole hands out a pointer to the cached cell
 * itself.
 */
#include "Zentor/campaigns/DrillTableModel.h"

#include "Zentor/foundation/PlainToolTip.h"

namespace zentor {

DrillTableModel::DrillTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void DrillTableModel::setRows(std::vector<DrillRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // The caches go by row number, so new rows make their entries wrong. They are emptied before
    // the reset ends, when views start asking again.
    cells_.clear();
    names_.clear();
    rowIndex_.clear();
    endResetModel();
}

void DrillTableModel::setColumns(std::vector<DrillColumn> shown, bool hasOpen) {
    if (shown == shown_ && hasOpen == hasOpen_) return;
    beginResetModel();
    shown_ = std::move(shown);
    hasOpen_ = hasOpen;
    // Name cells and the id index do not depend on the shown columns, so they are kept.
    cells_.clear();
    endResetModel();
}

void DrillTableModel::setContext(DrillColumnContext context) {
    // An equal context keeps the cells already made; setFacts and setNotes drop them at every
    // call.
    if (context == context_) return;
    context_ = std::move(context);
    cellsChanged();
}

void DrillTableModel::setFacts(DrillCellFacts facts) {
    facts_ = std::move(facts);
    cellsChanged();
}

void DrillTableModel::setNotes(NoteLookup notes) {
    notes_ = std::move(notes);
    cellsChanged();
}

void DrillTableModel::forgetCells() { cellsChanged(); }

void DrillTableModel::cellsChanged() {
    cells_.clear();
    names_.clear();
    // Without rows the last index would be row -1, so nothing is announced.
    if (!rows_.empty() && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

std::optional<DrillColumn> DrillTableModel::columnAt(int column) const {
    // View columns are one ahead of shown_: with three shown, columns 1 to 3 map to entries 0 to
    // 2, while 0 (the name) and 4 give nothing.
    if (column < 1 || column > int(shown_.size())) return std::nullopt;
    return shown_[std::size_t(column - 1)];
}

int DrillTableModel::rowOf(const std::string& id) const {
    // The index is built at the first lookup after setRows. If an id occurs twice, its first row
    // wins.
    if (rowIndex_.empty() && !rows_.empty()) {
        rowIndex_.reserve(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i) rowIndex_.emplace(rows_[i].id, int(i));
    }
    const auto found = rowIndex_.find(id);
    return found == rowIndex_.end() ? -1 : found->second;
}

const DrillCell& DrillTableModel::cell(int row, int column) const {
    // The row sits above the low eight bits, which hold the column: row 2, column 3 gives 2 * 256
    // + 3 = 515. Columns must stay below 256 for the keys to be distinct.
    const std::uint64_t key = (std::uint64_t(std::uint32_t(row)) << 8) | std::uint64_t(std::uint8_t(column));
    auto found = cells_.find(key);
    if (found == cells_.end()) {
        static const DrillCell empty;
        const std::optional<DrillColumn> drillColumn = columnAt(column);
        // Bad positions share one static empty cell and are not cached, so the returned reference
        // is valid here too.
        if (!drillColumn || row < 0 || row >= int(rows_.size())) return empty;
        found = cells_.emplace(key, DrillCells::cell(*drillColumn, rows_[std::size_t(row)], context_, facts_)).first;
        ++madeCells_;
    }
    return found->second;
}

const DrillNameCell& DrillTableModel::nameCell(int row) const {
    auto found = names_.find(row);
    if (found == names_.end()) {
        // A row out of range throws here, where cell would return an empty cell.
        const DrillRow& drillRow = rows_.at(std::size_t(row));
        const std::optional<std::string> note = notes_ ? notes_(drillRow) : std::nullopt;
        found = names_.emplace(row, DrillCells::nameCell(drillRow, facts_.kind, facts_.look, facts_.mask, note)).first;
        ++madeCells_;
    }
    return found->second;
}

int DrillTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int DrillTableModel::columnCount(const QModelIndex& parent) const {
    // The name column is there even when no others are: three shown columns and the open column
    // make five.
    return parent.isValid() ? 0 : 1 + int(shown_.size()) + (hasOpen_ ? 1 : 0);
}

QVariant DrillTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const int row = index.row();
    const int column = index.column();
    // Answered before cell is asked, because the open column has no DrillColumn behind it.
    if (column == openColumn()) {
        if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) return QStringLiteral("Open");
        return {};
    }
    if (column == 0) {
        const DrillNameCell& name = nameCell(row);
        switch (role) {
        // The pointer leads into the name cache, so a delegate must not keep it past the next
        // change, which empties the cache.
        case CellRole: return QVariant::fromValue(static_cast<const void*>(&name));
        case Qt::DisplayRole: return QString::fromStdString(name.help);
        case Qt::ToolTipRole: return plainToolTip(QString::fromStdString(name.help));
        default: return {};
        }
    }
    const DrillCell& made = cell(row, column);
    switch (role) {
    case CellRole: return QVariant::fromValue(static_cast<const void*>(&made));
    case Qt::DisplayRole:
        return made.kind == DrillCellKind::loading ? QStringLiteral("Loading") : QString::fromStdString(made.text);
    case Qt::ToolTipRole:
        // An empty variant means no tooltip at all.
        return made.help.empty() ? QVariant() : QVariant(plainToolTip(QString::fromStdString(made.help)));
    default: return {};
    }
}

QVariant DrillTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 0) return QStringLiteral("Name");
    if (section == openColumn()) return QString();
    const std::optional<DrillColumn> column = columnAt(section);
    if (!column) return {};
    // The view's header stays short; the longer texts of the context, which can name a day, go
    // into copyHeaders.
    if (*column == DrillColumn::rank) return QStringLiteral("Rank");
    if (*column == DrillColumn::share) return QStringLiteral("Share");
    return QString::fromStdString(DrillColumns::title(*column));
}

}  // namespace zentor
