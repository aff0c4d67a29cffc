#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include "Zentor/rank/CalmRowDisplay.h"
#include "Zentor/rank/KeyedRowModel.h"
#include "Zentor/rank/RowDisplayCache.h"
#include "Zentor/session/KeywordScreenParts.h"
#include "ZentorCore/rank/CalmColumn.h"

#include <string>
#include <vector>

namespace zentor {

class NameMask;
class NotesModel;

// The session's keyword rows as the calm table's model: one row per KeywordRow in the
// session's order, one column per shown CalmColumn. Display data is made once per rebuild;
// data() only reads it. Sorting belongs to the session, never to the model. A rebuild that
// touches a few rows (a bid, a note, a pending mark) announces those rows; a new sort, Hide
// Names or other rows reset the model.
class KeywordTableModel : public KeyedRowModel<QAbstractTableModel> {
    Q_OBJECT

public:
    enum Role { RowIdRole = Qt::UserRole + 1, SecondLineRole, TestBidRole };

    // `notes` null: the session's.
    KeywordTableModel(const KeywordScreenParts& session, NameMask* mask, QObject* parent = nullptr,
                      NotesModel* notes = nullptr);

    NotesModel* notes() const;

    const std::vector<CalmColumn>& columns() const { return columns_; }
    // A new column set resets the model.
    void setColumns(std::vector<CalmColumn> columns);
    // Reads the session's rows again and announces what became of them.
    void rebuild();

    // The shown rows in order; valid until the next rebuild.
    const std::vector<const CalmRowDisplay*>& rows() const { return rows_; }
    // The rows with a bid change newer than the shown report.
    int markedCount() const { return marked_; }
    const CalmRowDisplay* rowAt(int row) const;
    CalmColumn columnAt(int column) const { return columns_.at(static_cast<std::size_t>(column)); }
    // The model row of a row id, or -1.
    int rowOf(const std::string& rowId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    KeywordScreenParts session_;
    QPointer<NameMask> mask_;
    QPointer<NotesModel> notes_;
    std::vector<CalmColumn> columns_;
    std::vector<const CalmRowDisplay*> rows_;
    int marked_ = 0;
    RowDisplayCache displays_;
};

}  // namespace zentor
