#pragma once

#include "Zentor/look/LookWidget.h"

#include <optional>

class QPainter;

namespace zentor {

// The range of a keyword's impression share as a ring: from the top, clockwise, solid up to
// the low bound and pale up to the high one.
class ShareRing : public LookWidget {
    Q_OBJECT

public:
    static constexpr double lineWidth = 5;
    static constexpr double inset = 2.5;

    ShareRing(std::optional<double> low, std::optional<double> high, VerdictKind kind, double size,
              QWidget* parent = nullptr);

    void setShare(std::optional<double> low, std::optional<double> high, VerdictKind kind);

    // Draws the ring in the square at the top-leading corner of `rect`.
    static void paint(QPainter& painter, const QRect& rect, std::optional<double> low, std::optional<double> high,
                      VerdictKind kind, double size, const LookTheme& theme);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::optional<double> low_;
    std::optional<double> high_;
    VerdictKind kind_;
    double size_;
};

}  // namespace zentor
