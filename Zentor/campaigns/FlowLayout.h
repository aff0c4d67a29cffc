#pragma once

#include "Zentor/look/ItemListLayout.h"
#include "ZentorCore/rank/ChipFlow.h"

namespace zentor {

// Items from the left at their ideal sizes, `spacing` apart, wrapping onto lines `lineSpacing`
// apart when the width runs out; lines are top-aligned and nothing is stretched. An item wider
// than the whole width keeps its line and sticks out. Its height follows its width.
class FlowLayout : public ItemListLayout {
    Q_OBJECT

public:
    FlowLayout(int spacing, int lineSpacing, QWidget* parent = nullptr);

    // The shown items arranged within `maxWidth` (no limit by default), margins left out.
    ChipFlow::Arrangement arrange(double maxWidth = std::numeric_limits<double>::infinity()) const;

    // Everything on one line.
    QSize sizeHint() const override;
    // The widest and the tallest item: each on a line of its own.
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    int spacing_;
    int lineSpacing_;
};

}  // namespace zentor
