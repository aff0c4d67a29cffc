#pragma once

#include <QColor>

#include <optional>

class QPainter;
class QTableView;

namespace zentor {

// The calm and bold tables' rule between rows: a solid horizontal hairline under every row in
// the theme's hairline colour, no vertical lines and no alternating row backgrounds. Qt's own
// grid always draws both directions, so the view paints the lines itself after its cells.
namespace LookTableGrid {

// With a colour: Qt's grid and alternating rows off. Without: Qt's grid back as it was made.
void apply(QTableView& view, const std::optional<QColor>& color);

// The hairlines under the rows that show in the view's viewport; called by the view after it
// painted its cells.
void paint(QPainter& painter, const QTableView& view, const QColor& color);

}  // namespace LookTableGrid

}  // namespace zentor
