#pragma once

#include "Zentor/look/widgets/ItemListLayout.h"

#include <map>
#include <vector>

namespace zentor {

// A row of leading parts from the left and trailing parts against the right edge, `spacing`
// apart. While the row is too narrow for every shown part at its ideal width, leading parts
// give way whole, the one of the highest rank first (the later one of equal ranks), until the
// rest fit: no part is ever squeezed or cut. Parts of rank 0 and the trailing ones always
// stay. A part that gave way keeps its visibility, which stays its owner's to set, and is
// laid out with no width.
class PriorityRowLayout : public ItemListLayout {
    Q_OBJECT

public:
    explicit PriorityRowLayout(int spacing, QWidget* parent = nullptr);

    void addLeadingWidget(QWidget* widget, int rank);
    void addTrailingWidget(QWidget* widget);

    // Which of the leading parts, given their ideal widths and ranks, stay within `room`; in
    // their order.
    static std::vector<bool> kept(const std::vector<int>& widths, const std::vector<int>& ranks, int spacing, int room);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    // A row: it takes more width, never more height.
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;
    QLayoutItem* takeAt(int index) override;

private:
    void split(std::vector<QLayoutItem*>& leading, std::vector<QLayoutItem*>& trailing) const;
    int trailingWidth(const std::vector<QLayoutItem*>& trailing) const;

    int spacing_;
    // Rank of each leading item; an item without one trails.
    std::map<const QLayoutItem*, int> ranks_;
};

}  // namespace zentor
