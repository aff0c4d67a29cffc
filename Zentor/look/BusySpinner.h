#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace zentor {

// A small indeterminate progress indicator: an open ring that turns while it is shown.
class BusySpinner : public QWidget {
    Q_OBJECT

public:
    explicit BusySpinner(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return color_; }
    // Whether it is turning (it only turns while shown).
    bool spinning() const { return timer_.isActive(); }

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    QColor color_;
    int angle_ = 0;
};

}  // namespace zentor
