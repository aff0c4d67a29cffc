#pragma once

#include "Zentor/look/widgets/ItemListLayout.h"

#include <optional>

namespace zentor {

// Two children side by side, the first `ratio` times as wide as the second, `spacing` apart.
// Its height for a width is the taller child's, measured as if the row had at least 640 points
// (so narrow windows do not make the cards grow tall); placing uses the real width.
class RatioRow : public ItemListLayout {
    Q_OBJECT

public:
    RatioRow(double ratio, double spacing, QWidget* parent = nullptr);

    double ratio() const { return ratio_; }
    double rowSpacing() const { return spacing_; }

    // The answer's width (800 without a proposal) and the taller child's height.
    QSize measure(std::optional<int> proposedWidth) const;

    // Takes at most two items; a third is refused and deleted.
    void addItem(QLayoutItem* item) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    int childHeight(int index, double width) const;

    double ratio_;
    double spacing_;
};

}  // namespace zentor
