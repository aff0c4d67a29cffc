#pragma once

#include "Zentor/look/ItemListLayout.h"

namespace zentor {

// Items from the left at their ideal widths, `spacing` apart, on as many lines as the width
// needs; items of a line are vertically centred on it, lines are `spacing` / 2 apart. Its height
// follows its width.
class ChipFlowLayout : public ItemListLayout {
    Q_OBJECT

public:
    explicit ChipFlowLayout(int spacing, QWidget* parent = nullptr);

    // One line of every item.
    QSize sizeHint() const override;
    // The widest item.
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect`; places them only when `apply`. Returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    int gap_;
};

}  // namespace zentor
