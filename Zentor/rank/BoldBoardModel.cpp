#include "Zentor/rank/BoldBoardModel.h"

#include "Zentor/session/AppSession.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/support/model/NotesModel.h"
#include "ZentorCore/rank/VerdictGroups.h"

namespace zentor {

BoldBoardModel::BoldBoardModel(AppSession& session, NameMask* mask, QObject* parent, NotesModel* notes)
    : QAbstractListModel(parent), session_(session), mask_(mask), notes_(notes ? notes : session.notes()) {
    displays_.forgetOnChanges(this, session_, notes_.data());
    rebuild();
}

NotesModel* BoldBoardModel::notes() const { return notes_.data(); }

void BoldBoardModel::rebuild() {
    beginResetModel();
    cards_.clear();
    items_.clear();
    rowOfId_.clear();

    const auto displays = displays_.displays(session_, mask_.data(), notes_.data(), marked_);
    cards_.reserve(displays.size());
    for (std::size_t i = 0; i < displays.size(); ++i) cards_.push_back(BoldCardDisplay::make(*displays[i], i));

    const auto& rows = session_.rows();
    for (const VerdictGroup& group : groupByVerdict(rows)) {
        items_.push_back(Item{true, group.kind, static_cast<int>(group.rows.size()), -1});
        for (std::size_t position : group.rows) {
            rowOfId_[cards_[position].row->rowId] = static_cast<int>(items_.size());
            items_.push_back(Item{false, group.kind, 0, static_cast<int>(position)});
        }
    }
    endResetModel();
}

const BoldBoardModel::Item* BoldBoardModel::itemAt(int row) const {
    if (row < 0 || row >= static_cast<int>(items_.size())) return nullptr;
    return &items_[static_cast<std::size_t>(row)];
}

const BoldCardDisplay* BoldBoardModel::cardAt(int row) const {
    const Item* item = itemAt(row);
    if (!item || item->header) return nullptr;
    return &cards_[static_cast<std::size_t>(item->card)];
}

int BoldBoardModel::rowOf(const std::string& rowId) const {
    const auto found = rowOfId_.find(rowId);
    return found == rowOfId_.end() ? -1 : found->second;
}

int BoldBoardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant BoldBoardModel::data(const QModelIndex& index, int role) const {
    const Item* item = itemAt(index.row());
    if (!item) return {};
    if (role == IsHeaderRole) return item->header;
    if (item->header) {
        if (role == Qt::DisplayRole) return QString::fromStdString(title(item->kind));
        return {};
    }
    const BoldCardDisplay& card = cards_[static_cast<std::size_t>(item->card)];
    if (role == RowIdRole) return QString::fromStdString(card.row->rowId);
    if (role == Qt::DisplayRole) return card.row->keyword;
    return {};
}

Qt::ItemFlags BoldBoardModel::flags(const QModelIndex& index) const {
    const Item* item = itemAt(index.row());
    if (!item) return Qt::NoItemFlags;
    // A group header is a caption between cards: it takes no selection.
    if (item->header) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace zentor
