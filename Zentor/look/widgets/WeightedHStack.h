#pragma once

#include "Zentor/look/widgets/ItemListLayout.h"

#include <vector>

namespace zentor {

// Children side by side, `spacing` apart, each as wide as its weight's share of the room the
// gaps leave (equal shares when there is not one weight per child) and as high as the layout.
// Its height is that of the tallest child at its share; asked without a width it is 200 wide.
class WeightedHStack : public ItemListLayout {
    Q_OBJECT

public:
    static constexpr int openWidth = 200;

    WeightedHStack(std::vector<double> weights, int spacing, QWidget* parent = nullptr);

    // Where the shown children go in `rect`.
    std::vector<QRect> childFrames(const QRect& rect) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<double> weights_;
    int spacing_;
};

}  // namespace zentor
