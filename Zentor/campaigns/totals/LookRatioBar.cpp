/*
 * Centres a bar over the full width and leaves its fill and colours to ReturnMeter::paintBar.
 */
#include "Zentor/campaigns/totals/LookRatioBar.h"

#include <QPainter>

#include "Zentor/look/ReturnMeter.h"

namespace zentor {

LookRatioBar::LookRatioBar(std::optional<double> ratio, QWidget* parent) : LookWidget(parent), ratio_(ratio) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LookRatioBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // QWidget:: is needed because the class constant height hides the function. At 12 high the bar
    // starts at y 3.
    const QRectF bar(0, (QWidget::height() - barHeight) / 2, width(), barHeight);
    ReturnMeter::paintBar(painter, bar, ratio_, theme());
}

}  // namespace zentor
