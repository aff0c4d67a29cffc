#include "Zentor/creation/CreateCard.h"

#include <QPainter>
#include <QVBoxLayout>

#include "Zentor/creation/CreateLook.h"
#include "Zentor/look/LookCard.h"
#include "Zentor/look/PlainColors.h"

namespace zentor {

CreateCard::CreateCard(Tint tint, int spacing, QWidget* parent)
    : LookWidget(parent), tint_(std::move(tint)), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("createCard"));
    column_->setContentsMargins(14, 12, 14, 12);
    column_->setSpacing(spacing);
    column_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

QColor CreateCard::fillColor() const {
    if (CreateLook::styled(*this)) return theme().card;
    QColor fill = PlainColors::secondary(this);
    fill.setAlphaF(0.08);
    return fill;
}

QColor CreateCard::borderColor() const {
    return tint_ ? tint_(theme(), CreateLook::styled(*this)) : theme().cardBorder;
}

void CreateCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLookCard(painter, QRectF(rect()), theme().cardRadius, fillColor(), borderColor());
}

}  // namespace zentor
