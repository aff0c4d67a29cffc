#pragma once

#include <QLabel>

namespace zentor {

// A one-line plain-text label that, given less than its ideal width, draws its text smaller to
// fit, down to `minimumScale` of its font size; below that it is cut off.
class ShrinkingLabel : public QLabel {
    Q_OBJECT

public:
    ShrinkingLabel(const QString& text, double minimumScale, QWidget* parent = nullptr);

    // The scale the text is drawn at when the label is `width` wide.
    double scaleAt(int width) const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double minimumScale_;
};

}  // namespace zentor
