/*
 * Lays content out in a top-aligned column and paints the look's card behind it over the widget's
 * whole rectangle. The margins depend on the look, so they are worked out again at each look
 * change.
 */
#include "Zentor/look/CalmCard.h"

#include <QPainter>
#include <QVBoxLayout>

#include "Zentor/look/LookCard.h"

#include <cmath>

namespace zentor {

CalmCard::CalmCard(const LookTheme& theme, double spacing, double padding, AppLook look, QWidget* parent)
    : LookWidget(parent), theme_(theme), padding_(padding) {
    setObjectName(QStringLiteral("calmCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column_ = new QVBoxLayout(this);
    column_->setSpacing(static_cast<int>(std::lround(spacing)));
    column_->setAlignment(Qt::AlignTop);
    setLook(look);
    // Sets the first margins, whatever setLook has done by then.
    lookChangedEvent();
}

int CalmCard::effectivePadding() const {
    // Rounded after the addition: a padding of 14 gives 14, or 17 in the bold look.
    return static_cast<int>(std::lround(padding_ + (look() == AppLook::bold ? 3 : 0)));
}

void CalmCard::lookChangedEvent() {
    if (column_ == nullptr) return;
    const int padding = effectivePadding();
    column_->setContentsMargins(padding, padding, padding, padding);
}

void CalmCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLookCard(painter, QRectF(rect()), theme_);
}

}  // namespace zentor
