#pragma once

#include <QString>
#include <QStringList>

#include "Zentor/bids/BidCellPainting.h"
#include "Zentor/bids/BidSheetLook.h"

#include <utility>
#include <vector>

class QTableView;
class QWidget;

// The bid sheets' previews as views: the classic look's table and the others' column titles
// over a list, each over a preview model whose rows a delegate paints.

namespace zentor {

class BidPreviewModel;
class RaisePreviewModel;
class PreviewListView;
struct LookTheme;

namespace BidPreview {

// How the rows are drawn in the sheet's look and palette; `table`: in the classic table, whose
// texts take the table's text colour rather than the window's.
PreviewStyle style(const BidSheetLook& look, const QWidget* sheet, bool table);

// Lays out `head` anew with the column titles (a width of 0 takes the room left); returns them
// in order.
QStringList setColumnTitles(QWidget* head, const std::vector<std::pair<QString, int>>& columns, const LookTheme& theme);

// The classic look's table of `model`: read-only, without selection or row numbers, a column per
// width given (0: the column takes a share of the room left), its cells painted in `style`.
QTableView* table(BidPreviewModel* model, const std::vector<int>& widths, int minimumHeight, const PreviewStyle& style,
                  QWidget* parent);
// Paints the table's cells in `style` from now on.
void restyle(QTableView* table, const PreviewStyle& style);

// The themed looks' list of `model`, each row a line of cells; or of the raise rows told in
// sentences. Painted in `style`.
PreviewListView* lines(BidPreviewModel* model, const PreviewStyle& style, QWidget* parent);
PreviewListView* sentences(RaisePreviewModel* model, const PreviewStyle& style, QWidget* parent);
void restyle(PreviewListView* list, const PreviewStyle& style);

}  // namespace BidPreview

}  // namespace zentor
