#pragma once

#include "Zentor/look/LookWidget.h"

#include <optional>

namespace zentor {

// The return meter of the calm totals: a 6-point bar that break-even fills half-way and a
// ratio of 2 or more fills whole, in the ratio's tone, with a 12-point mark at break-even. It
// takes the width it is given, at least 40 points.
class LookRatioBar : public LookWidget {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 40;
    static constexpr int height = 12;
    static constexpr double barHeight = 6;

    explicit LookRatioBar(std::optional<double> ratio, QWidget* parent = nullptr);

    std::optional<double> ratio() const { return ratio_; }

    QSize sizeHint() const override { return {minimumWidth, height}; }
    QSize minimumSizeHint() const override { return {minimumWidth, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> ratio_;
};

}  // namespace zentor
