#pragma once

#include <QColor>
#include <QLineF>
#include <QWidget>

namespace zentor {

// A dashed line (3 on, 3 off, 1 wide) across the middle of its rectangle, from the left edge
// to the right: the connector between two funnel steps. 6 points high, as wide as it is given.
class DashLine : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 6;

    explicit DashLine(const QColor& color, QWidget* parent = nullptr);

    // The segment drawn in `rect`.
    static QLineF path(const QRectF& rect);
    QColor color() const { return color_; }

    QSize sizeHint() const override { return {0, height}; }
    QSize minimumSizeHint() const override { return {0, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

}  // namespace zentor
