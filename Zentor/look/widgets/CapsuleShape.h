#pragma once

#include <QColor>
#include <QWidget>

namespace zentor {

// A capsule in one colour filling the widget (its radius half the shorter side): accent
// marks, tracks. The caller sizes it.
class CapsuleShape : public QWidget {
    Q_OBJECT

public:
    explicit CapsuleShape(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

}  // namespace zentor
