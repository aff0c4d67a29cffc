#pragma once

#include <QImage>
#include <QStyledItemDelegate>

#include "Zentor/look/AppLook.h"
#include "Zentor/look/widgets/TextLineCache.h"

namespace zentor {

class DrillTableModel;
struct DrillCell;
struct DrillNameCell;

// Paints every cell of a drill table from what the model made for it: number texts, the spend
// bar or capsule, the profit pill, the Return bar or meter, the bid with its change mark, the
// status, the Name cell and the Open chevron. One delegate for the whole table; it paints only.
class DrillCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int padding = 6;

    DrillCellDelegate(const DrillTableModel& model, QObject* parent = nullptr);

    void setLook(AppLook look, ColorScheme scheme);
    AppLook look() const { return look_; }
    // The turn of the spinners of cells still loading.
    void setSpinnerAngle(int angle) { angle_ = angle; }
    // The app's icon for campaign rows; a null image draws the placeholder.
    void setAppIcon(QImage image) { appIcon_ = std::move(image); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The option the style draws a cell's background from: what initStyleOption gives for
    // this table's model, made without asking the model.
    QStyleOptionViewItem backgroundOption(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // The help of the bid-history mark when `x` falls on it in a bid cell drawn in `rect`; empty
    // elsewhere.
    QString bidMarkHelp(const DrillCell& cell, const QRect& rect, const QFont& font, int x) const;

    // The parts, for the table's own tests of what is drawn where.
    void paintCell(QPainter& painter, const QRect& rect, const DrillCell& cell, const QPalette& palette,
                   bool selected) const;
    void paintName(QPainter& painter, const QRect& rect, const DrillNameCell& cell, const QPalette& palette,
                   bool selected) const;

private:
    QColor colorOf(int role, const QPalette& palette, bool selected) const;

    const DrillTableModel& model_;
    AppLook look_ = AppLook::classic;
    ColorScheme scheme_ = ColorScheme::light;
    LookTheme theme_;
    int angle_ = 0;
    QImage appIcon_;
    // Painting is const to Qt; the laid-out texts it keeps are not what it paints.
    mutable TextLineCache text_;
};

}  // namespace zentor
