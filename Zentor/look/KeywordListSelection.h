#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAbstractItemView;
class QMenu;
class QModelIndex;
class QObject;

namespace zentor {

class NameMask;
struct KeywordRankStatus;

// What the calm table and the bold board share of their rows' selection and copy: both show
// the session's rows and keep the selection in the session.
namespace KeywordListSelection {

// Selects exactly the rows for which `isSelected(row)` holds: each run of consecutive rows is one
// range over columns 0 to `lastColumn`, so the model need not widen ranges to rows (a second set
// of persistent indexes). The selection model's signals are held back, as the view would work out
// the screen region of every range (thousands after a re-sort) where one repaint of what shows is
// enough; the caller's own selection slot hears nothing.
void apply(QAbstractItemView& view, int rowCount, int lastColumn, const std::function<bool(int row)>& isSelected);

// The selection to store in the session: the ids of the rows selected in the view (`idAt` gives a
// row's id, or null for a row without one, such as a group header), and the session's selected
// ids that the list does not show right now (the filter hides them; they stay selected).
std::set<std::string> gather(const QAbstractItemView& view, const std::set<std::string>& sessionSelection,
                             const std::function<const std::string*(int row)>& idAt,
                             const std::function<bool(const std::string& id)>& isListed);

// Gives the view the list's two commands: Ctrl+C (while the list has focus) runs `copy`, and a
// right-click pops up the menu `menuAt` makes for the clicked index (none: no menu). `owner`
// ends the connections.
void attachCommands(QAbstractItemView& view, QObject* owner, std::function<void()> copy,
                    std::function<QMenu*(const QModelIndex& index)> menuAt);

// The copy command's text: the keywords of `statuses` (the selected rows in list order), each
// distinct one once, one per line; masked labels while names are hidden. None without a status.
std::optional<std::string> copyText(const std::vector<const KeywordRankStatus*>& statuses, NameMask* mask);

}  // namespace KeywordListSelection

}  // namespace zentor
