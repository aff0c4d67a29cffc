#pragma once

#include "Zentor/look/widgets/ItemListLayout.h"
#include "ZentorCore/rank/ChipFlow.h"

namespace zentor {

// Items from the left at their ideal sizes, `spacing` apart, wrapping onto lines `lineSpacing`
// apart when the width runs out; lines are top-aligned and nothing is stretched. Its height
// follows its width.
//
// An item wider than the whole width keeps its line. By default it also keeps its ideal width
// and sticks out, and the layout's minimum holds every item at its ideal size. Items that can
// give up part of their content (a chip that shortens its name) are better squeezed: the wide
// item is narrowed to the width, and the layout's minimum is the largest item minimum.
class FlowLayout : public ItemListLayout {
    Q_OBJECT

public:
    FlowLayout(int spacing, int lineSpacing, QWidget* parent = nullptr);

    void setSqueezesWideItems(bool squeezes);
    bool squeezesWideItems() const { return squeezes_; }

    // The shown items arranged within `maxWidth` (no limit by default), margins left out.
    ChipFlow::Arrangement arrange(double maxWidth = std::numeric_limits<double>::infinity()) const;

    // Everything on one line.
    QSize sizeHint() const override;
    // Each item on a line of its own: the widest and the tallest item at its ideal size, or at
    // its minimum when wide items are squeezed.
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    int spacing_;
    int lineSpacing_;
    bool squeezes_ = false;
};

}  // namespace zentor
