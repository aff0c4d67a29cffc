#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include "Zentor/bids/BidRowDisplay.h"
#include "Zentor/bids/BidSheetLook.h"

#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;
class QWidget;

// The bid sheets' previews: the parts of the list both sheets lay out alike, and each sheet's
// rows put into its table or list from their display values. `sheet` lends its palette and
// the colours derived from it.

namespace zentor {

struct LookTheme;

// The parts of the calm looks' preview lists, which both bid sheets lay out the same way: a
// head of column titles over a scrolling column of lines, each line a row of cells over a
// hairline.
namespace LookPreviewList {

// A column title and its fixed width; 0 takes the room left.
struct Column {
    QString title;
    int width = 0;
};

// Lays out `head` anew with the column titles; returns them in order.
QStringList setColumnTitles(QWidget* head, const std::vector<Column>& columns, const LookTheme& theme);

// The column the lines go into, inside `scroll`; it ends in a stretch that stays last.
QVBoxLayout* makeLines(QScrollArea* scroll);
// Removes every line, keeping the closing stretch.
void clearLines(QVBoxLayout* lines);
// How much taller than its size hint the scroll area around `lines` has to be to show every
// line; a scroll area's hint stops at a few lines, however many there are.
int heightBeyondHint(QVBoxLayout* lines);

// One line: `row` holds the cells (their parent `line`); `add` puts it with its hairline
// before the closing stretch of `lines`.
struct Line {
    QWidget* wrap = nullptr;
    QWidget* line = nullptr;
    QHBoxLayout* row = nullptr;
};
Line makeLine();
void add(QVBoxLayout* lines, const Line& line);

// The keyword cell: two lines at most, semibold, of a fixed width.
QLabel* keywordCell(const QString& text, int width, const QColor& color);
// A short secondary cell (match type, country) of a fixed width.
QLabel* secondaryCell(const QString& text, int width, const LookTheme& theme, QWidget* parent);
// A cell of a fixed width with `content` at its leading edge.
QWidget* fixedCell(QWidget* content, int width, QWidget* parent);
// The last cell: the recent-raise note, if any, over `text` (left out when empty) in `color`.
QWidget* noteCell(const std::optional<QString>& note, const QString& text, const QColor& color, QWidget* parent);

}  // namespace LookPreviewList

// The raise preview's rows.
namespace RaisePreviewFill {

// The table: keyword, countries, current, new, change, limit, and the reason with any
// recent-raise note.
void table(QTableWidget* table, const std::vector<RaiseRowDisplay>& rows, const BidSheetLook& look,
           const QWidget* sheet);

// Whether the column list shows its "Limit" column: only when a limit held a row back.
bool showsLimitColumn(const std::vector<RaiseRowDisplay>& rows);

// The column list under `head`: keyword, country, amounts, change, the limit when a row was
// held back, and why. Returns the column titles as shown.
QStringList columns(QWidget* head, QVBoxLayout* lines, const std::vector<RaiseRowDisplay>& rows,
                    const BidSheetLook& look, const QWidget* sheet);

// The list told in sentences: per row the keyword beside its detail and limit, any recent
// note, and for a raise a bar of the old and new bid against the largest new bid, the amounts
// and the change.
void sentences(QVBoxLayout* lines, const std::vector<RaiseRowDisplay>& rows, const BidSheetLook& look,
               const QWidget* sheet);

}  // namespace RaisePreviewFill

// The change-bid preview's rows.
namespace ChangePreviewFill {

// The table: keyword, match, current, new, change, and the note with the warnings.
void table(QTableWidget* table, const std::vector<ChangeRowDisplay>& rows, const BidSheetLook& look,
           const QWidget* sheet);

// The list: keyword, match, amounts, change, and the note over the warnings.
void lines(QVBoxLayout* lines, const std::vector<ChangeRowDisplay>& rows, const BidSheetLook& look,
           const QWidget* sheet);

}  // namespace ChangePreviewFill

}  // namespace zentor
