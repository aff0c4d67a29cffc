#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "Zentor/bids/BidRowDisplay.h"

#include <optional>
#include <vector>

// The rows of the bid sheets' previews as item models: one row per keyword, its display values
// worked out once per change, the cells told as values that a delegate paints. A change of the
// sheet's settings puts new values in and says which rows changed; no row is ever a widget.

namespace zentor {

// Which of the sheet's colours a cell's text takes.
enum class PreviewInk { primary, secondary, warn, bad };

// One cell of a preview row: what it shows and how, for the table of the classic look and the
// lines of the others.
struct PreviewCell {
    enum class Kind { text, amounts, change, cap, note };
    Kind kind = Kind::text;
    // In a line: the cell's fixed width; 0 takes the room left.
    int width = 0;
    QString text;  // the text; the note's warnings or reason
    PreviewInk ink = PreviewInk::secondary;
    bool strong = false;      // semibold
    double size = 0;          // in a line: the font's pixel size
    int lines = 1;            // in a line: the most lines the text takes
    bool wholeCodes = false;  // a list of country codes, shortened by whole codes
    QString toolTip;
    BidAmountsDisplay amounts;
    BidChangeDisplay change;
    bool capAtCeiling = false;
    std::optional<QString> recentNote;
};

// The rows and their announcement; each preview names its columns and cells.
class BidPreviewModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The text and tooltip of a table cell; the delegates paint from `cell`.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The table's column titles, in order.
    virtual QStringList tableTitles() const = 0;
    // A cell of the table of the classic look.
    virtual PreviewCell tableCell(int row, int column) const = 0;
    // The column titles over the lines and their widths (0: the rest), as `line` lays them out.
    virtual std::vector<std::pair<QString, int>> lineTitles() const = 0;
    // A row as a line of cells, left to right.
    virtual std::vector<PreviewCell> line(int row) const = 0;

protected:
    // Puts `count` new rows in through `swapIn`: the same number of rows announces the rows
    // from `first` to `last` as changed (none when `first` > `last`), another number a reset.
    template <typename Swap>
    void announce(int count, int first, int last, Swap&& swapIn) {
        if (count != rowCount()) {
            beginResetModel();
            swapIn();
            endResetModel();
            return;
        }
        swapIn();
        if (first <= last) emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }
    virtual int rows() const = 0;
};

// The change-bid preview: keyword, match, current, new, change and the note with the warnings.
class ChangePreviewModel final : public BidPreviewModel {
    Q_OBJECT

public:
    enum Column { keyword, match, current, newBid, change, note, columnTotal };

    using BidPreviewModel::BidPreviewModel;

    void setRows(std::vector<ChangeRowDisplay> rows);
    const std::vector<ChangeRowDisplay>& shownRows() const { return rows_; }

    QStringList tableTitles() const override;
    PreviewCell tableCell(int row, int column) const override;
    std::vector<std::pair<QString, int>> lineTitles() const override;
    std::vector<PreviewCell> line(int row) const override;

protected:
    int rows() const override { return static_cast<int>(rows_.size()); }

private:
    std::vector<ChangeRowDisplay> rows_;
};

// The raise preview: keyword, countries, current, new, change, limit and the reason with any
// recent-raise note. Its lines show the limit only when a limit held a row back.
class RaisePreviewModel final : public BidPreviewModel {
    Q_OBJECT

public:
    enum Column { keyword, country, current, newBid, change, limit, reason, columnTotal };

    using BidPreviewModel::BidPreviewModel;

    void setRows(std::vector<RaiseRowDisplay> rows);
    const std::vector<RaiseRowDisplay>& shownRows() const { return rows_; }
    // Whether the lines show their "Limit" column.
    bool showsLimit() const { return showsLimit_; }
    // The largest new bid among the rows, at least 0.0001: the scale of the raise bars.
    double barScale() const { return barScale_; }

    QStringList tableTitles() const override;
    PreviewCell tableCell(int row, int column) const override;
    std::vector<std::pair<QString, int>> lineTitles() const override;
    std::vector<PreviewCell> line(int row) const override;

protected:
    int rows() const override { return static_cast<int>(rows_.size()); }

private:
    std::vector<RaiseRowDisplay> rows_;
    bool showsLimit_ = false;
    double barScale_ = 0.0001;
};

}  // namespace zentor
