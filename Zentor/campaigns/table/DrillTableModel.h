#pragma once

#include <QAbstractTableModel>

#include "Zentor/campaigns/table/DrillCell.h"
#include "Zentor/campaigns/table/DrillColumnContext.h"
#include "Zentor/campaigns/table/DrillNameCell.h"
#include "ZentorCore/drill/OrderedDrillRows.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentor {

// The rows of one drill table as Qt's table sees them: the Name column, the shown data columns
// and, when rows can be opened, the Open column. What a cell shows is made on the first ask and
// kept by the row's id while the row's values stay as they were, until the columns, the column
// context, the look, Hide Names or the notes change: scrolling formats each shown cell once, and
// a new order or a filter of the same rows formats only rows not shown before.
class DrillTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The made cell of an index: a const DrillCell* for data columns, a const DrillNameCell*
    // for the Name column (as a pointer in a QVariant); valid until the next change.
    static constexpr int CellRole = Qt::UserRole + 1;

    // A row's saved note text, if it has one.
    using NoteLookup = std::function<std::optional<std::string>(const DrillRow& row)>;

    explicit DrillTableModel(QObject* parent = nullptr);

    const OrderedDrillRows& rows() const { return rows_; }
    const std::vector<DrillColumn>& shown() const { return shown_; }
    bool hasOpen() const { return hasOpen_; }
    const DrillColumnContext& context() const { return context_; }
    const DrillCellFacts& facts() const { return facts_; }

    // New rows. Shared rows are kept as they are, never copied. The same rows at the same
    // places change the cells' data; the same rows in another order change the layout (the
    // view's selection and current row move with their rows); other rows reset the model.
    void setRows(OrderedDrillRows rows);
    void setRows(SharedDrillRows rows);
    void setRows(std::vector<DrillRow> rows);
    // New columns: the whole table anew.
    void setColumns(std::vector<DrillColumn> shown, bool hasOpen);
    // What the cells show changed: every made cell goes and the shown ones are drawn again.
    void setContext(DrillColumnContext context);
    void setFacts(DrillCellFacts facts);
    void setNotes(NoteLookup notes);
    void forgetCells();

    // The data column at a model column; none for Name and Open.
    std::optional<DrillColumn> columnAt(int column) const;
    int openColumn() const { return hasOpen_ ? int(shown_.size()) + 1 : -1; }
    // -1 when the id names no row.
    int rowOf(const std::string& id) const;

    const DrillCell& cell(int row, int column) const;
    const DrillNameCell& nameCell(int row) const;
    // How many cells were made since the model was created, for tests and benchmarks.
    std::int64_t madeCells() const { return madeCells_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The cells made for one row, and the row's values they were made from.
    struct RowCells {
        DrillRow row;
        // The rows it was last found for, and at which position.
        std::uint64_t rowsGeneration = 0;
        int position = -1;
        std::optional<DrillNameCell> name;
        std::vector<std::optional<DrillCell>> cells;  // by model column
    };

    enum class RowsChange { values, order, other };

    RowsChange changeOf(const OrderedDrillRows& rows) const;
    void keepRowsInPlace(OrderedDrillRows rows);
    void reorderRows(OrderedDrillRows rows);
    std::vector<int> newPlaces(const OrderedDrillRows& rows) const;
    void newRowsTaken();
    RowCells& rowCells(int row) const;
    void cellsChanged();
    void forgetMade();

    OrderedDrillRows rows_;
    std::vector<DrillColumn> shown_;
    bool hasOpen_ = false;
    DrillColumnContext context_;
    DrillCellFacts facts_;
    NoteLookup notes_;
    // By row id; the node of an entry stays where it is while others come and go.
    mutable std::unordered_map<std::string, RowCells> made_;
    // Each row's entry, found on the first ask after new rows; a row whose id an earlier row
    // has already taken keeps its cells beside the others, by position.
    mutable std::vector<RowCells*> atRow_;
    mutable std::unordered_map<int, RowCells> sharedIds_;
    std::uint64_t rowsGeneration_ = 0;
    mutable std::unordered_map<std::string, int> rowIndex_;
    mutable std::int64_t madeCells_ = 0;
};

}  // namespace zentor
