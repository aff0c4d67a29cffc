#pragma once

#include <QColor>

#include "Zentor/look/LookWidget.h"

#include <optional>

class QPainter;

namespace zentor {

// The range of a keyword's impression share as a bar: solid up to the low bound, pale up to
// the high one, a mark at the middle, and the share's text after it.
class ShareMeter : public LookWidget {
    Q_OBJECT

public:
    static constexpr double barHeight = 8;

    ShareMeter(std::optional<double> low, std::optional<double> high, VerdictKind kind, double width,
               QWidget* parent = nullptr);

    void setShare(std::optional<double> low, std::optional<double> high, VerdictKind kind);

    static QSize sizeFor(std::optional<double> low, std::optional<double> high, double width);
    // Draws the meter at the leading edge of `rect`, centred vertically; the share's text in
    // `textColor` when given (a selected row's text colour).
    static void paint(QPainter& painter, const QRect& rect, std::optional<double> low, std::optional<double> high,
                      VerdictKind kind, double width, const LookTheme& theme,
                      const std::optional<QColor>& textColor = std::nullopt);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::optional<double> low_;
    std::optional<double> high_;
    VerdictKind kind_;
    double width_;
};

}  // namespace zentor
