#include "Zentor/bids/BidPreviewModel.h"

#include <algorithm>

namespace zentor {

namespace {

// The rows from the first to the last that differ between `before` and `after` (of one size);
// first > last when none does.
template <typename Row>
std::pair<int, int> previewChangedRows(const std::vector<Row>& before, const std::vector<Row>& after) {
    int first = 0;
    int last = static_cast<int>(after.size()) - 1;
    if (before.size() != after.size()) return {first, last};
    while (first <= last && before[static_cast<std::size_t>(first)] == after[static_cast<std::size_t>(first)]) ++first;
    while (last >= first && before[static_cast<std::size_t>(last)] == after[static_cast<std::size_t>(last)]) --last;
    return {first, last};
}

PreviewCell previewTextCell(const QString& text, PreviewInk ink) {
    PreviewCell cell;
    cell.text = text;
    cell.ink = ink;
    return cell;
}

PreviewCell previewLineText(const QString& text, int width, double size, PreviewInk ink) {
    PreviewCell cell = previewTextCell(text, ink);
    cell.width = width;
    cell.size = size;
    return cell;
}

PreviewCell previewKeywordLine(const QString& text, int width, PreviewInk ink) {
    PreviewCell cell = previewLineText(text, width, 13, ink);
    cell.strong = true;
    cell.lines = 2;
    return cell;
}

PreviewCell previewAmountsCell(const BidAmountsDisplay& amounts, int width) {
    PreviewCell cell;
    cell.kind = PreviewCell::Kind::amounts;
    cell.width = width;
    cell.amounts = amounts;
    return cell;
}

PreviewCell previewChangeCell(const BidChangeDisplay& change, int width = 0) {
    PreviewCell cell;
    cell.kind = PreviewCell::Kind::change;
    cell.width = width;
    cell.change = change;
    cell.text = change.text;
    return cell;
}

PreviewCell previewCapCell(const QString& cap, bool atCeiling, int width = 0) {
    PreviewCell cell;
    cell.kind = PreviewCell::Kind::cap;
    cell.width = width;
    cell.text = cap;
    cell.capAtCeiling = atCeiling;
    return cell;
}

// The last cell: any recent-raise note, then `text`; in a line both in at most 3 lines.
PreviewCell previewNoteCell(const std::optional<QString>& note, const QString& text, PreviewInk ink) {
    PreviewCell cell = previewTextCell(text, ink);
    cell.kind = PreviewCell::Kind::note;
    cell.recentNote = note;
    cell.toolTip = text.isEmpty() && note ? *note : text;
    cell.size = 11.5;
    cell.lines = 3;
    return cell;
}

PreviewCell previewCountriesCell(const QString& countries, int width) {
    PreviewCell cell = previewLineText(countries, width, 12, PreviewInk::secondary);
    cell.wholeCodes = true;
    cell.toolTip = countries;
    return cell;
}

// The keyword and the new bid stand out on a changing row; an excluded one is a problem.
PreviewInk previewChangeKeywordInk(const ChangeRowDisplay& row) {
    if (row.excluded()) return PreviewInk::bad;
    if (row.rowClass == ChangeBidText::RowClass::changing) return PreviewInk::primary;
    return PreviewInk::secondary;
}

PreviewInk previewRaiseKeywordInk(const RaiseRowDisplay& row) {
    return row.skipped ? PreviewInk::secondary : PreviewInk::primary;
}

}  // namespace

int BidPreviewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }

int BidPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(tableTitles().size());
}

QVariant BidPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows()) return {};
    if (role == Qt::DisplayRole) return tableCell(index.row(), index.column()).text;
    if (role == Qt::ToolTipRole) {
        const QString tip = tableCell(index.row(), index.column()).toolTip;
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    return {};
}

QVariant BidPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QStringList titles = tableTitles();
    return section >= 0 && section < titles.size() ? QVariant(titles[section]) : QVariant();
}

// ----- Change-bid preview -----

void ChangePreviewModel::setRows(std::vector<ChangeRowDisplay> rows) {
    const auto [first, last] = previewChangedRows(rows_, rows);
    announce(static_cast<int>(rows.size()), first, last, [&] { rows_ = std::move(rows); });
}

QStringList ChangePreviewModel::tableTitles() const {
    return {QStringLiteral("Keyword"), QStringLiteral("Match"),  QStringLiteral("Current"),
            QStringLiteral("New"),     QStringLiteral("Change"), QStringLiteral("Note")};
}

PreviewCell ChangePreviewModel::tableCell(int index, int column) const {
    const ChangeRowDisplay& row = rows_.at(static_cast<std::size_t>(index));
    switch (column) {
        case keyword: return previewTextCell(row.keyword, previewChangeKeywordInk(row));
        case match: return previewTextCell(row.match, PreviewInk::secondary);
        case current: return previewTextCell(row.current, PreviewInk::secondary);
        case newBid: {
            PreviewCell cell = previewTextCell(row.newBid, previewChangeKeywordInk(row));
            cell.strong = true;
            return cell;
        }
        case change: return previewChangeCell(row.change);
        default: break;
    }
    return previewNoteCell(row.recentNote, row.warnings, row.excluded() ? PreviewInk::bad : PreviewInk::warn);
}

std::vector<std::pair<QString, int>> ChangePreviewModel::lineTitles() const {
    return {{QStringLiteral("Keyword"), 150},
            {QStringLiteral("Match"), 60},
            {QStringLiteral("Current \u2192 New bid"), 150},
            {QStringLiteral("Change"), 124},
            {QStringLiteral("Note"), 0}};
}

std::vector<PreviewCell> ChangePreviewModel::line(int index) const {
    const ChangeRowDisplay& row = rows_.at(static_cast<std::size_t>(index));
    return {previewKeywordLine(row.keyword, 150, previewChangeKeywordInk(row)),
            previewLineText(row.match, 60, 12, PreviewInk::secondary), previewAmountsCell(row.amounts, 150),
            previewChangeCell(row.change, 124),
            previewNoteCell(row.recentNote, row.warnings, row.excluded() ? PreviewInk::bad : PreviewInk::warn)};
}

// ----- Raise preview -----

void RaisePreviewModel::setRows(std::vector<RaiseRowDisplay> rows) {
    const bool limit =
        std::any_of(rows.begin(), rows.end(), [](const RaiseRowDisplay& row) { return !row.cap.isEmpty(); });
    double scale = 0.0001;
    for (const RaiseRowDisplay& row : rows) {
        if (row.amounts.hasNew) scale = std::max(scale, row.newAmount);
    }
    auto [first, last] = previewChangedRows(rows_, rows);
    // Another column or scale changes how every row is drawn.
    if (limit != showsLimit_ || scale != barScale_) {
        first = 0;
        last = static_cast<int>(rows.size()) - 1;
    }
    announce(static_cast<int>(rows.size()), first, last, [&] {
        rows_ = std::move(rows);
        showsLimit_ = limit;
        barScale_ = scale;
    });
}

QStringList RaisePreviewModel::tableTitles() const {
    return {QStringLiteral("Keyword"), QStringLiteral("Country"), QStringLiteral("Current"), QStringLiteral("New"),
            QStringLiteral("Change"),  QStringLiteral("Limit"),   QStringLiteral("Reason")};
}

PreviewCell RaisePreviewModel::tableCell(int index, int column) const {
    const RaiseRowDisplay& row = rows_.at(static_cast<std::size_t>(index));
    switch (column) {
        case keyword: return previewTextCell(row.keyword, previewRaiseKeywordInk(row));
        case country: return previewCountriesCell(row.countries, 0);
        case current: return previewTextCell(row.amounts.oldBid, PreviewInk::secondary);
        case newBid: {
            PreviewCell cell =
                previewTextCell(row.amounts.newBid, row.amounts.hasNew ? PreviewInk::primary : PreviewInk::secondary);
            cell.strong = row.amounts.hasNew;
            return cell;
        }
        case change: return previewChangeCell(row.change);
        case limit: return previewCapCell(row.cap, row.capAtCeiling);
        default: break;
    }
    return previewNoteCell(row.recentNote, row.reason, PreviewInk::secondary);
}

std::vector<std::pair<QString, int>> RaisePreviewModel::lineTitles() const {
    std::vector<std::pair<QString, int>> titles{{QStringLiteral("Keyword"), 130},
                                                {QStringLiteral("Country"), 50},
                                                {QStringLiteral("Current \u2192 New bid"), 150},
                                                {QStringLiteral("Change"), 112}};
    if (showsLimit_) titles.emplace_back(QStringLiteral("Limit"), 100);
    titles.emplace_back(QStringLiteral("Why"), 0);
    return titles;
}

std::vector<PreviewCell> RaisePreviewModel::line(int index) const {
    const RaiseRowDisplay& row = rows_.at(static_cast<std::size_t>(index));
    std::vector<PreviewCell> cells{previewKeywordLine(row.keyword, 130, previewRaiseKeywordInk(row)),
                                   previewCountriesCell(row.countries, 50), previewAmountsCell(row.amounts, 150),
                                   previewChangeCell(row.change, 112)};
    if (showsLimit_) cells.push_back(previewCapCell(row.cap, row.capAtCeiling, 100));
    cells.push_back(previewNoteCell(row.recentNote, row.reason, PreviewInk::secondary));
    return cells;
}

}  // namespace zentor
