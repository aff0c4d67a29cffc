/*
 * Carries a selection both ways between a view and a set of ids, and wires up the copy and menu
 * commands. One function writes the selection into the view as ranges, and another reads it back,
 * merged with ids the list does not show. Rows, ids and menus all come through callbacks, so these
 * functions need to know nothing of the model's layout.
 */
#include "Zentor/look/KeywordListSelection.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalBlocker>

#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/rank/KeywordRows.h"
#include "ZentorCore/rank/RowCopy.h"

#include <algorithm>

namespace zentor::KeywordListSelection {

void apply(QAbstractItemView& view, int rowCount, int lastColumn, const std::function<bool(int row)>& isSelected) {
    QAbstractItemModel* model = view.model();
    QItemSelection selection;
    int start = -1;
    // Runs one step past the last row, where nothing counts as selected, so that a run reaching
    // the end is closed too. With rows 1, 2 and 4 of 5 selected, the ranges are 1 to 2 and 4 to 4.
    for (int row = 0; row <= rowCount; ++row) {
        const bool in = row < rowCount && isSelected(row);
        if (in && start < 0) start = row;
        if (!in && start >= 0) {
            selection.select(model->index(start, 0), model->index(row - 1, std::max(lastColumn, 0)));
            start = -1;
        }
    }
    {
        const QSignalBlocker quiet(view.selectionModel());
        view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    // The view heard no selection signal, so it must be told to repaint.
    view.viewport()->update();
}

std::set<std::string> gather(const QAbstractItemView& view, const std::set<std::string>& sessionSelection,
                             const std::function<const std::string*(int row)>& idAt,
                             const std::function<bool(const std::string& id)>& isListed) {
    std::set<std::string> ids;
    // selectedRows returns only rows selected across all their columns, so ranges set by `apply`
    // must reach the model's last column to be found here.
    for (const QModelIndex& index : view.selectionModel()->selectedRows())
        if (const std::string* id = idAt(index.row())) ids.insert(*id);
    for (const auto& id : sessionSelection)
        if (!isListed(id)) ids.insert(id);
    return ids;
}

void attachCommands(QAbstractItemView& view, QObject* owner, std::function<void()> copy,
                    std::function<QMenu*(const QModelIndex& index)> menuAt) {
    auto* copyAction = new QAction(owner);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view.addAction(copyAction);
    QObject::connect(copyAction, &QAction::triggered, owner, std::move(copy));

    view.setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda holds the view by reference, which is sound because the connection ends with the
    // view, its sender.
    QObject::connect(&view, &QWidget::customContextMenuRequested, owner,
                     [&view, menuAt = std::move(menuAt)](const QPoint& at) {
                         // The position is in viewport coordinates, as indexAt expects. popup
                         // returns at once, so the menu must outlive this handler.
                         if (QMenu* menu = menuAt(view.indexAt(at))) menu->popup(view.viewport()->mapToGlobal(at));
                     });
}

std::optional<std::string> copyText(const std::vector<const KeywordRankStatus*>& statuses, NameMask* mask) {
    if (statuses.empty()) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(statuses.size());
    // A null mask counts as names being shown.
    const bool hidden = mask && mask->enabled();
    for (const KeywordRankStatus* status : statuses) {
        const std::string& text = status->text;
        texts.push_back(hidden && !text.empty() ? mask->keyword(text) : text);
    }
    return RowCopy::uniqueLines(texts);
}

}  // namespace zentor::KeywordListSelection
