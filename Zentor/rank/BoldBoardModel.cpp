#include "Zentor/rank/BoldBoardModel.h"

#include "Zentor/foundation/NameMask.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/support/model/NotesModel.h"
#include "ZentorCore/rank/VerdictGroups.h"

#include <map>
#include <string_view>

namespace zentor {

namespace {

// A group header's id beside the cards' row ids ("1|US"), which never start with '#'.
std::string_view headerId(VerdictKind kind) {
    static const auto ids = [] {
        std::map<VerdictKind, std::string> made;
        for (VerdictKind each : allVerdictKinds()) made[each] = "#" + rawValue(each);
        return made;
    }();
    return ids.at(kind);
}

}  // namespace

BoldBoardModel::BoldBoardModel(const KeywordScreenParts& session, NameMask* mask, QObject* parent, NotesModel* notes)
    : KeyedRowModel(parent), session_(session), mask_(mask), notes_(notes ? notes : session.notes) {
    displays_.forgetOnChanges(this, session_, notes_.data());
    connect(session_.state, &KeywordScreenState::sortOrderChanged, this, [this] { replaceNext(); });
    if (mask_) connect(mask_.data(), &NameMask::enabledChanged, this, [this] { replaceNext(); });
    rebuild();
}

NotesModel* BoldBoardModel::notes() const { return notes_.data(); }

void BoldBoardModel::rebuild() {
    int marked = 0;
    const auto displays = displays_.displays(session_, mask_.data(), notes_.data(), marked);
    std::vector<BoldCardDisplay> cards;
    cards.reserve(displays.size());
    for (std::size_t i = 0; i < displays.size(); ++i) cards.push_back(BoldCardDisplay::make(*displays[i], i));

    std::vector<Item> items;
    std::unordered_map<std::string, int> rowOfId;
    for (const VerdictGroup& group : groupByVerdict(session_.rows->rows())) {
        items.push_back(Item{true, group.kind, static_cast<int>(group.rows.size()), -1});
        for (std::size_t position : group.rows) {
            rowOfId[cards[position].row->rowId] = static_cast<int>(items.size());
            items.push_back(Item{false, group.kind, 0, static_cast<int>(position)});
        }
    }

    // The old cards' displays live until the next call, so they can be compared with the new ones.
    auto compare = [&] {
        auto ids = [](const std::vector<Item>& list, const std::vector<BoldCardDisplay>& of) {
            std::vector<std::string_view> made;
            made.reserve(list.size());
            for (const Item& item : list)
                made.push_back(item.header ? headerId(item.kind)
                                           : std::string_view(of[static_cast<std::size_t>(item.card)].row->rowId));
            return made;
        };
        return RowUpdate::between(ids(items_, cards_), ids(items, cards), [&](std::size_t before, std::size_t after) {
            const Item& was = items_[before];
            const Item& is = items[after];
            if (is.header) return was.count != is.count;
            return !cards_[static_cast<std::size_t>(was.card)].row->showsSameAs(
                *cards[static_cast<std::size_t>(is.card)].row);
        });
    };
    announceRows(compare, 0, [&] {
        cards_ = std::move(cards);
        items_ = std::move(items);
        rowOfId_ = std::move(rowOfId);
        marked_ = marked;
    });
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
