#include "Zentor/look/widgets/ShrinkingLabel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zentor {

ShrinkingLabel::ShrinkingLabel(const QString& text, double minimumScale, QWidget* parent)
    : QLabel(text, parent), minimumScale_(minimumScale) {
    setTextFormat(Qt::PlainText);
}

double ShrinkingLabel::scaleAt(int width) const {
    const int ideal = sizeHint().width();
    if (ideal <= 0 || width >= ideal) return 1.0;
    return std::max(minimumScale_, static_cast<double>(width) / ideal);
}

QSize ShrinkingLabel::minimumSizeHint() const {
    const QSize ideal = sizeHint();
    return {static_cast<int>(std::ceil(ideal.width() * minimumScale_)), ideal.height()};
}

void ShrinkingLabel::paintEvent(QPaintEvent* event) {
    const double scale = scaleAt(width());
    if (scale >= 1.0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QFont smaller = font();
    if (smaller.pixelSize() > 0) {
        smaller.setPixelSize(std::max(1, static_cast<int>(std::floor(smaller.pixelSize() * scale))));
    } else {
        smaller.setPointSizeF(smaller.pointSizeF() * scale);
    }
    painter.setFont(smaller);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

}  // namespace zentor
