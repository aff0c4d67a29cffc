#pragma once

#include <QColor>
#include <QObject>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace zentor {

// The turning of a spinner drawn by `widget`: while the widget is shown its angle steps on
// and the widget repaints; hidden, it stands still.
class SpinnerTurn : public QObject {
    Q_OBJECT

public:
    static constexpr int stepDegrees = 30;
    static constexpr int stepMs = 80;

    explicit SpinnerTurn(QWidget* widget);

    int angle() const { return angle_; }
    bool turning() const { return timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer timer_;
    int angle_ = 0;
};

// A small indeterminate progress indicator: an open ring that turns while it is shown.
class BusySpinner : public QWidget {
    Q_OBJECT

public:
    explicit BusySpinner(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return color_; }
    // Whether it is turning (it only turns while shown).
    bool spinning() const { return turn_->turning(); }

    QSize sizeHint() const override { return {16, 16}; }

    // The ring turned by `angle` degrees, centred in `area`, for widgets that draw one themselves.
    static void paintRing(QPainter& painter, const QRectF& area, int angle, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SpinnerTurn* turn_;
    QColor color_;
};

}  // namespace zentor
