#include "Zentor/campaigns/table/DrillTableModel.h"

#include "Zentor/foundation/PlainToolTip.h"

#include <algorithm>
#include <string_view>

namespace zentor {

DrillTableModel::DrillTableModel(QObject* parent) : QAbstractTableModel(parent) {}

namespace {

// Rows kept beyond this many are let go with the next new rows.
constexpr std::size_t keptRows = 4096;

}  // namespace

void DrillTableModel::setRows(std::vector<DrillRow> rows) {
    setRows(OrderedDrillRows(std::make_shared<const std::vector<DrillRow>>(std::move(rows))));
}

void DrillTableModel::setRows(SharedDrillRows rows) { setRows(OrderedDrillRows(std::move(rows))); }

void DrillTableModel::setRows(OrderedDrillRows rows) {
    if (rows.showsAlike(rows_)) {
        // Every row where it was: what was made for each stays right.
        rows_ = std::move(rows);
        return;
    }
    switch (changeOf(rows)) {
        case RowsChange::values: keepRowsInPlace(std::move(rows)); return;
        case RowsChange::order: reorderRows(std::move(rows)); return;
        case RowsChange::other: break;
    }
    beginResetModel();
    rows_ = std::move(rows);
    if (made_.size() > keptRows) made_.clear();
    newRowsTaken();
    endResetModel();
}

void DrillTableModel::newRowsTaken() {
    atRow_.assign(rows_.size(), nullptr);
    sharedIds_.clear();
    ++rowsGeneration_;
    rowIndex_.clear();
}

DrillTableModel::RowsChange DrillTableModel::changeOf(const OrderedDrillRows& rows) const {
    const OrderedDrillRows& shown = rows_;
    if (rows.size() != shown.size() || rows.empty()) return RowsChange::other;
    // The same kept rows in another order: no row need be looked at.
    if (rows.sameRows(shown)) return RowsChange::order;
    bool inPlace = true;
    for (std::size_t i = 0; inPlace && i < rows.size(); ++i) inPlace = rows[i].id == shown[i].id;
    if (inPlace) return RowsChange::values;
    // Another order of the same ids, each as often as before.
    std::unordered_map<std::string_view, int> count;
    count.reserve(shown.size());
    for (const DrillRow& row : shown) ++count[row.id];
    for (const DrillRow& row : rows) {
        const auto found = count.find(row.id);
        if (found == count.end() || found->second-- == 0) return RowsChange::other;
    }
    return RowsChange::order;
}

// The same rows at the same places: Qt's view keeps its rows, selection and scroll position,
// and only what it shows is drawn again. A rank result or a spend that changed a few values
// does not make the view lay out and select every row anew.
void DrillTableModel::keepRowsInPlace(OrderedDrillRows rows) {
    bool same = true;
    for (std::size_t i = 0; same && i < rows.size(); ++i) same = rows[i] == rows_[i];
    rows_ = std::move(rows);
    // Each row's made cells are found again by id and kept where the row's values are unchanged.
    std::fill(atRow_.begin(), atRow_.end(), nullptr);
    sharedIds_.clear();
    ++rowsGeneration_;
    if (!same && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// For each shown position, where its row is in `rows`.
std::vector<int> DrillTableModel::newPlaces(const OrderedDrillRows& rows) const {
    std::vector<int> placeOf(rows_.size());
    if (rows.sameRows(rows_)) {
        // Both orders index the same picked rows of the same kept rows.
        std::vector<int> placeOfKept(rows.sharedKept()->size());
        for (std::size_t i = 0; i < rows.size(); ++i) placeOfKept[rows.keptIndex(i)] = int(i);
        for (std::size_t i = 0; i < rows_.size(); ++i) placeOf[i] = placeOfKept[rows_.keptIndex(i)];
        return placeOf;
    }
    // Rows that share an id are matched in their order.
    std::unordered_map<std::string_view, std::vector<int>> places;
    places.reserve(rows.size());
    for (int i = int(rows.size()) - 1; i >= 0; --i) places[rows[std::size_t(i)].id].push_back(i);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        std::vector<int>& free = places[rows_[i].id];
        placeOf[i] = free.back();
        free.pop_back();
    }
    return placeOf;
}

// A new order of the same rows (a sort): the view moves its persistent indexes (selection,
// current row) with their rows instead of forgetting them, as a reset would.
void DrillTableModel::reorderRows(OrderedDrillRows rows) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> placeOf = newPlaces(rows);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.push_back(this->index(placeOf[std::size_t(index.row())], index.column()));
    rows_ = std::move(rows);
    newRowsTaken();
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DrillTableModel::setColumns(std::vector<DrillColumn> shown, bool hasOpen) {
    if (shown == shown_ && hasOpen == hasOpen_) return;
    beginResetModel();
    shown_ = std::move(shown);
    hasOpen_ = hasOpen;
    forgetMade();
    endResetModel();
}

void DrillTableModel::setContext(DrillColumnContext context) {
    if (context == context_) return;
    // The screen's spend is read by the spend cells alone; a filter changes little else.
    DrillColumnContext spendAside = context;
    spendAside.totalSpend = context_.totalSpend;
    spendAside.maxSpend = context_.maxSpend;
    spendAside.maxSpendText = context_.maxSpendText;
    const bool spendOnly = spendAside == context_;
    context_ = std::move(context);
    if (!spendOnly) {
        cellsChanged();
        return;
    }
    const auto spend = std::find(shown_.begin(), shown_.end(), DrillColumn::spend);
    if (spend == shown_.end()) return;
    const std::size_t column = std::size_t(spend - shown_.begin()) + 1;
    for (auto& [id, made] : made_)
        if (column < made.cells.size()) made.cells[column].reset();
    for (auto& [row, made] : sharedIds_)
        if (column < made.cells.size()) made.cells[column].reset();
    if (!rows_.empty()) emit dataChanged(index(0, int(column)), index(rowCount() - 1, int(column)));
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

void DrillTableModel::forgetMade() {
    made_.clear();
    sharedIds_.clear();
    std::fill(atRow_.begin(), atRow_.end(), nullptr);
}

void DrillTableModel::cellsChanged() {
    forgetMade();
    if (!rows_.empty() && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

std::optional<DrillColumn> DrillTableModel::columnAt(int column) const {
    if (column < 1 || column > int(shown_.size())) return std::nullopt;
    return shown_[std::size_t(column - 1)];
}

int DrillTableModel::rowOf(const std::string& id) const {
    if (rowIndex_.empty() && !rows_.empty()) {
        rowIndex_.reserve(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i) rowIndex_.emplace(rows_[i].id, int(i));
    }
    const auto found = rowIndex_.find(id);
    return found == rowIndex_.end() ? -1 : found->second;
}

DrillTableModel::RowCells& DrillTableModel::rowCells(int row) const {
    RowCells*& at = atRow_[std::size_t(row)];
    if (!at) {
        const DrillRow& drillRow = rows_[std::size_t(row)];
        auto [found, added] = made_.try_emplace(drillRow.id);
        RowCells* made = &found->second;
        if (!added && made->rowsGeneration == rowsGeneration_ && made->position != row) {
            // Another row of these has this id.
            made = &sharedIds_[row];
            added = true;
        }
        if (added || !(made->row == drillRow)) {
            made->row = drillRow;
            made->name.reset();
            made->cells.clear();
        }
        made->rowsGeneration = rowsGeneration_;
        made->position = row;
        made->cells.resize(std::size_t(columnCount()));
        at = made;
    }
    return *at;
}

const DrillCell& DrillTableModel::cell(int row, int column) const {
    static const DrillCell empty;
    const std::optional<DrillColumn> drillColumn = columnAt(column);
    if (!drillColumn || row < 0 || row >= int(rows_.size())) return empty;
    std::optional<DrillCell>& made = rowCells(row).cells[std::size_t(column)];
    if (!made) {
        made = DrillCells::cell(*drillColumn, rows_[std::size_t(row)], context_, facts_);
        ++madeCells_;
    }
    return *made;
}

const DrillNameCell& DrillTableModel::nameCell(int row) const {
    const DrillRow& drillRow = rows_.at(std::size_t(row));
    std::optional<DrillNameCell>& made = rowCells(row).name;
    if (!made) {
        const std::optional<std::string> note = notes_ ? notes_(drillRow) : std::nullopt;
        made = DrillCells::nameCell(drillRow, facts_.kind, facts_.look, facts_.mask, note);
        ++madeCells_;
    }
    return *made;
}

int DrillTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int DrillTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1 + int(shown_.size()) + (hasOpen_ ? 1 : 0);
}

QVariant DrillTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const int row = index.row();
    const int column = index.column();
    if (column == openColumn()) {
        if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) return QStringLiteral("Open");
        return {};
    }
    if (column == 0) {
        const DrillNameCell& name = nameCell(row);
        switch (role) {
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
    if (*column == DrillColumn::rank) return QStringLiteral("Rank");
    if (*column == DrillColumn::share) return QStringLiteral("Share");
    return QString::fromStdString(DrillColumns::title(*column));
}

}  // namespace zentor
