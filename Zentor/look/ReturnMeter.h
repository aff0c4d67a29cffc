#pragma once

#include <QColor>

#include "Zentor/look/LookWidget.h"

#include <optional>

class QPainter;

namespace zentor {

// A return-on-spend ratio against break-even: a bar that break-even fills half-way and a
// ratio of 2 or more fills whole, a mark at break-even, and the ratio's text.
class ReturnMeter : public LookWidget {
    Q_OBJECT

public:
    static constexpr double minimumBarWidth = 50;

    // `zeroKnown` is the caller's; what the meter draws depends on the ratio alone.
    ReturnMeter(std::optional<double> ratio, bool zeroKnown, QWidget* parent = nullptr);

    bool zeroKnown() const { return zeroKnown_; }

    // The bar's height: 10 in the bold look, 6 otherwise; the meter is 6 taller.
    static double barHeight(AppLook look);
    // The tone of a ratio: neutral without one, good from 1, warn above 0, bad at 0 or below.
    static const VerdictTone& tone(std::optional<double> ratio, const LookTheme& theme);
    // The filled part of the bar, 0 to 1.
    static double filledFraction(std::optional<double> ratio);
    // The bar's width when the meter is `totalWidth` wide (never under 50).
    static double barWidth(double totalWidth, std::optional<double> ratio);
    static QSize minimumSizeFor(std::optional<double> ratio, AppLook look);
    // The bar alone in `bar`: the track, the ratio's fill and the break-even mark, 6 taller than
    // the bar, across its middle.
    static void paintBar(QPainter& painter, const QRectF& bar, std::optional<double> ratio, const LookTheme& theme);
    // The ratio's text takes `textColor` when given (a selected table row's text colour)
    // instead of the ratio's tone.
    static void paint(QPainter& painter, const QRect& rect, std::optional<double> ratio, AppLook look,
                      const LookTheme& theme, std::optional<QColor> textColor = std::nullopt);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::optional<double> ratio_;
    bool zeroKnown_ = false;
};

}  // namespace zentor
