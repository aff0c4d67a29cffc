#include "Zentor/rank/KeywordTableModel.h"

#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/PlainToolTip.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/support/model/NotesModel.h"

namespace zentor {

namespace {

std::vector<std::string_view> rowIds(const std::vector<const CalmRowDisplay*>& rows) {
    std::vector<std::string_view> ids;
    ids.reserve(rows.size());
    for (const CalmRowDisplay* row : rows) ids.emplace_back(row->rowId);
    return ids;
}

}  // namespace

KeywordTableModel::KeywordTableModel(const KeywordScreenParts& session, NameMask* mask, QObject* parent,
                                     NotesModel* notes)
    : KeyedRowModel(parent), session_(session), mask_(mask), notes_(notes ? notes : session.notes) {
    const auto fit = CalmColumns::fit(1100);
    columns_ = fit.shown;
    displays_.forgetOnChanges(this, session_, notes_.data());
    connect(session_.state, &KeywordScreenState::sortOrderChanged, this, [this] { replaceNext(); });
    if (mask_) connect(mask_.data(), &NameMask::enabledChanged, this, [this] { replaceNext(); });
    rebuild();
}

NotesModel* KeywordTableModel::notes() const { return notes_.data(); }

void KeywordTableModel::setColumns(std::vector<CalmColumn> columns) {
    if (columns == columns_) return;
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void KeywordTableModel::rebuild() {
    int marked = 0;
    std::vector<const CalmRowDisplay*> rows = displays_.displays(session_, mask_.data(), notes_.data(), marked);
    // The old displays live until the next call, so they can be compared with the new ones.
    auto compare = [&] {
        return RowUpdate::between(rowIds(rows_), rowIds(rows), [&](std::size_t before, std::size_t after) {
            return !rows_[before]->showsSameAs(*rows[after]);
        });
    };
    announceRows(compare, columnCount() - 1, [&] {
        rows_ = std::move(rows);
        marked_ = marked;
    });
}

const CalmRowDisplay* KeywordTableModel::rowAt(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return rows_[static_cast<std::size_t>(row)];
}

int KeywordTableModel::rowOf(const std::string& rowId) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i]->rowId == rowId) return static_cast<int>(i);
    return -1;
}

int KeywordTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int KeywordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant KeywordTableModel::data(const QModelIndex& index, int role) const {
    const CalmRowDisplay* row = rowAt(index.row());
    if (!row || index.column() < 0 || index.column() >= columnCount()) return {};
    const CalmColumn column = columnAt(index.column());
    if (role == RowIdRole) return QString::fromStdString(row->rowId);
    if (role == TestBidRole) return row->testBid;
    if (role == SecondLineRole) return column == CalmColumn::keyword ? QVariant(row->countryMatch) : QVariant();
    if (role == Qt::TextAlignmentRole) {
        switch (column) {
            case CalmColumn::impressions:
            case CalmColumn::taps:
            case CalmColumn::installs:
            case CalmColumn::spend:
            case CalmColumn::bid:
            case CalmColumn::suggested: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            default: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role == Qt::DisplayRole) {
        switch (column) {
            case CalmColumn::keyword: return row->keyword;
            case CalmColumn::verdict: return row->verdictTitle;
            case CalmColumn::rank:
                return row->status->rank ? QVariant(static_cast<qlonglong>(*row->status->rank)) : QVariant();
            case CalmColumn::share: return {};
            case CalmColumn::popularity: return {};
            case CalmColumn::impressions: return row->impressions;
            case CalmColumn::taps: return row->taps;
            case CalmColumn::installs: return row->installs;
            case CalmColumn::spend: return row->spend;
            case CalmColumn::bid: return row->bid;
            case CalmColumn::suggested: return row->suggested;
            case CalmColumn::campaign: return row->campaign;
            case CalmColumn::adGroup: return row->adGroup;
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (column) {
            case CalmColumn::keyword:
                return plainToolTip(row->hasNote ? row->keyword + QStringLiteral("\n") + row->noteHelp : row->keyword);
            case CalmColumn::verdict: return row->pending ? QVariant(row->pendingHelp) : QVariant();
            case CalmColumn::bid: return row->bidHelp;
            case CalmColumn::suggested: return QStringLiteral("Bid Apple suggests for this keyword");
            default: return {};
        }
    }
    return {};
}

QVariant KeywordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= columnCount()) return {};
    return QString::fromStdString(CalmColumns::title(columnAt(section)));
}

}  // namespace zentor
