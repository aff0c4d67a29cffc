/*
 * Measures and paints a ring and its text as one line, without child labels. sizeHint and
 * paintEvent lay it out from the same ringSize and spacing, so a change to one must be made in the
 * other, or the text no longer fits.
 */
#include "Zentor/campaigns/totals/LoadingValue.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Zentor/look/PlainColors.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BusySpinner.h"

#include <algorithm>
#include <cmath>

namespace zentor {

LoadingValue::LoadingValue(QWidget* parent) : QWidget(parent), turn_(new SpinnerTurn(this)) {
    setFont(pixelFont(11));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName("Loading");
}

QSize LoadingValue::sizeHint() const {
    // Rounded up so the last letter is not cut off: a text 47.3 wide gives 10 + 5 + 47.3 = 62.3,
    // hence 63.
    const QFontMetricsF metrics(font());
    const double width = ringSize + spacing + metrics.horizontalAdvance(QString::fromUtf8(text));
    const double height = std::max<double>(ringSize, metrics.height());
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void LoadingValue::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = PlainColors::secondary(this);
    BusySpinner::paintRing(painter, QRectF(0, (height() - ringSize) / 2.0, ringSize, ringSize), turn_->angle(), color);
    painter.setPen(color);
    painter.drawText(QRectF(ringSize + spacing, 0, width() - ringSize - spacing, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromUtf8(text));
}

}  // namespace zentor
