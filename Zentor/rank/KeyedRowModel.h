#pragma once

#include <QAbstractItemModel>

#include "ZentorCore/rank/RowUpdate.h"

#include <functional>

namespace zentor {

// A list or table model whose rows are known by id, that tells its views of new rows only what
// became of them (RowUpdate): changed cells when the same rows stay in their places, a layout
// change when they only move, a reset when they are other rows or `replaceNext()` asked for one.
// Views keep their selection and current row through all but the reset.
template <typename Base>
class KeyedRowModel : public Base {
public:
    using Base::Base;

protected:
    // The next update is a reset whatever it holds: a change of the whole list (a new sort,
    // Hide Names) rather than of a few rows.
    void replaceNext() { replaceNext_ = true; }

    // Puts the new rows in through `swapIn` and announces what `compare` says became of them
    // (not asked when a reset is due anyway): the cells of columns 0 to `lastColumn` of each
    // changed row.
    void announceRows(const std::function<RowUpdate()>& compare, int lastColumn, const std::function<void()>& swapIn) {
        const RowUpdate update = replaceNext_ ? RowUpdate{} : compare();
        replaceNext_ = false;
        if (update.kind == RowUpdate::Kind::replaced) {
            this->beginResetModel();
            swapIn();
            this->endResetModel();
            return;
        }
        if (update.kind == RowUpdate::Kind::moved) {
            const auto hint = QAbstractItemModel::VerticalSortHint;
            emit this->layoutAboutToBeChanged({}, hint);
            const QModelIndexList from = this->persistentIndexList();
            QModelIndexList to;
            to.reserve(from.size());
            for (const QModelIndex& index : from)
                to.push_back(this->index(update.movedTo.at(static_cast<std::size_t>(index.row())), index.column()));
            swapIn();
            this->changePersistentIndexList(from, to);
            emit this->layoutChanged({}, hint);
        } else {
            swapIn();
        }
        if (lastColumn < 0) return;
        for (const auto& [first, last] : update.changed)
            emit this->dataChanged(this->index(first, 0), this->index(last, lastColumn));
    }

private:
    bool replaceNext_ = false;
};

}  // namespace zentor
