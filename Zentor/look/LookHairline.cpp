/*
 * Fills a strip one unit high with the theme's hairline colour, looked up at each paint so that a
 * new look shows on the next repaint.
 */
#include "Zentor/look/LookHairline.h"

#include <QPainter>

namespace zentor {

LookHairline::LookHairline(QWidget* parent) : LookWidget(parent) {
    setObjectName(QStringLiteral("lookHairline"));
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

LookHairline::LookHairline(AppLook look, QWidget* parent) : LookHairline(parent) { setLook(look); }

void LookHairline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme().hairline);
}

}  // namespace zentor
