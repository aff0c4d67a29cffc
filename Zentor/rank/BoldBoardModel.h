#pragma once

#include <QAbstractListModel>
#include <QPointer>

#include "Zentor/rank/BoldCardDisplay.h"
#include "Zentor/rank/KeyedRowModel.h"
#include "Zentor/rank/RowDisplayCache.h"
#include "Zentor/session/KeywordScreenParts.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace zentor {

class NameMask;
class NotesModel;

// The session's keyword rows as the bold board's list: a header item per verdict group with
// rows, then that group's cards in the session's order. Headers cannot be selected. Display
// data is made once per rebuild; data() only reads it. A rebuild that touches a few cards (a
// bid, a note, a pending mark) announces those cards; a new sort, Hide Names or other rows
// reset the model.
class BoldBoardModel : public KeyedRowModel<QAbstractListModel> {
    Q_OBJECT

public:
    enum Role { RowIdRole = Qt::UserRole + 1, IsHeaderRole };

    // One list item: a group's header (its kind and row count) or a card.
    struct Item {
        bool header = false;
        VerdictKind kind = VerdictKind::noData;
        int count = 0;
        int card = -1;  // into cards()
    };

    // `notes` null: the session's.
    BoldBoardModel(const KeywordScreenParts& session, NameMask* mask, QObject* parent = nullptr,
                   NotesModel* notes = nullptr);

    NotesModel* notes() const;

    // Reads the session's rows again and announces what became of them.
    void rebuild();

    // In the session's order.
    const std::vector<BoldCardDisplay>& cards() const { return cards_; }
    const std::vector<Item>& items() const { return items_; }
    const Item* itemAt(int row) const;
    // The card of a list row; null for a header or outside the list.
    const BoldCardDisplay* cardAt(int row) const;
    // The list row of a row id, or -1.
    int rowOf(const std::string& rowId) const;
    // The rows with a bid change newer than the shown report (rows, not keywords).
    int markedCount() const { return marked_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    KeywordScreenParts session_;
    QPointer<NameMask> mask_;
    QPointer<NotesModel> notes_;
    RowDisplayCache displays_;
    std::vector<BoldCardDisplay> cards_;
    std::vector<Item> items_;
    std::unordered_map<std::string, int> rowOfId_;
    int marked_ = 0;
};

}  // namespace zentor
