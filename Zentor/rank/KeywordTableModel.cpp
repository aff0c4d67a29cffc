#include "Zentor/rank/KeywordTableModel.h"

#include <optional>
#include <unordered_map>

#include "Zentor/look/MoneyFormat.h"
#include "Zentor/rank/PlainToolTip.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/support/NameMask.h"
#include "Zentor/support/NotesModel.h"
#include "ZentorCore/bids/BidHistoryText.h"

namespace zentor {

KeywordTableModel::KeywordTableModel(AppSession& session, NameMask* mask, QObject* parent, NotesModel* notes)
    : QAbstractTableModel(parent), session_(session), mask_(mask), notes_(notes ? notes : &NotesModel::shared()) {
    const auto fit = CalmColumns::fit(1100);
    columns_ = fit.shown;
    // Everything a made row shows besides the order. A new result, scope or Hide Names state
    // also makes the statuses anew, so the rows' addresses are never reused stale.
    for (auto signal : {&AppSession::resultChanged, &AppSession::resultKeyChanged, &AppSession::includePausedChanged,
                        &AppSession::trendsChanged, &AppSession::testBidIdsChanged, &AppSession::bidHistoryChanged}) {
        connect(&session_, signal, this, &KeywordTableModel::forgetDisplays);
    }
    if (mask_) connect(mask_.data(), &NameMask::enabledChanged, this, &KeywordTableModel::forgetDisplays);
    if (notes_) connect(notes_.data(), &NotesModel::fileChanged, this, &KeywordTableModel::forgetDisplays);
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
    beginResetModel();
    rows_.clear();
    // Freed when this rebuild ends, once nothing points at them.
    std::unordered_map<const KeywordRankStatus*, CalmRowDisplay> retired;
    if (stale_) {
        retired.swap(made_);
        stale_ = false;
    }
    const auto& rows = session_.rows();
    rows_.reserve(rows.size());
    const auto& testIds = session_.testBidIds();
    // Each row looks only at its own keyword's changes: split the history once, not per row.
    // Made at the first row that needs it.
    std::optional<std::unordered_map<std::int64_t, BidHistory>> historyByKeyword;
    const BidHistory noChanges;
    const std::string reportEnd = session_.reportEnd();
    const std::optional<std::int64_t> accountId = session_.client().adAccountId();
    const std::string& adamId = session_.key().adamId;
    const TimePoint now = session_.now();
    const ZonedCalendar& calendar = session_.calendar();
    const BidHistoryText::MoneyText money = [](const Money& amount) { return formatMoney(amount.amount, amount.currency); };
    marked_ = 0;
    for (const auto& row : rows) {
        const KeywordRankStatus& status = *row.status;
        auto made = made_.find(&status);
        if (made == made_.end()) {
            if (!historyByKeyword) {
                historyByKeyword.emplace();
                for (const auto& entry : session_.bidHistory().entries)
                    (*historyByKeyword)[entry.keywordId].entries.push_back(entry);
            }
            const auto found = historyByKeyword->find(status.keywordId);
            const BidHistory& history = found == historyByKeyword->end() ? noChanges : found->second;
            auto pending = history.pending(status.keywordId, status.country, reportEnd);
            auto bidNote = BidHistoryText::note(history, status.keywordId, status.country, status.modifiedAt,
                                                status.createdAt, now, calendar, money);
            const RowNote* note =
                notes_ ? notes_->note(NoteKey{accountId, adamId, NoteKind::keyword, status.keywordId}) : nullptr;
            made = made_.emplace(&status, CalmRowDisplay::make(row, mask_.data(), testIds.count(status.keywordId) > 0,
                                                               std::move(pending), std::move(bidNote), note))
                       .first;
        }
        if (made->second.pending) ++marked_;
        rows_.push_back(&made->second);
    }
    endResetModel();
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
            case CalmColumn::impressions: case CalmColumn::taps: case CalmColumn::installs:
            case CalmColumn::spend: case CalmColumn::bid: case CalmColumn::suggested:
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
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
