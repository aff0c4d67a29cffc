#pragma once

#include "Zentor/look/widgets/ItemListLayout.h"

namespace zentor {

// A row of two groups: leading items from the left and trailing items against the right edge,
// `spacing` apart within a group and at least `gap` between the groups. While the ideal widths
// of all the items fit, one line; otherwise the leading items take as many lines as they need
// and the trailing ones go under them, against the right edge, so that no item is squeezed
// below its ideal width (none is wider than the whole line). Items of a line are vertically
// centred on it, lines are `spacing` apart. Its height follows its width.
class SplitRowLayout : public ItemListLayout {
    Q_OBJECT

public:
    SplitRowLayout(int spacing, int gap, QWidget* parent = nullptr);

    // Items added with addWidget() or addItem() lead; these trail, in the order added.
    void addTrailingWidget(QWidget* widget);

    // The width of one line of the shown items at their ideal widths.
    int oneLineWidth() const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* takeAt(int index) override;

private:
    bool trails(const QLayoutItem* item) const;
    // Lays the items out in `rect`; places them only when `apply`. Returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    int spacing_;
    int gap_;
    std::vector<const QLayoutItem*> trailing_;
};

}  // namespace zentor
