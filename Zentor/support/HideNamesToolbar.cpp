#include "Zentor/support/HideNamesToolbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

NamesHiddenBadge::NamesHiddenBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("namesHiddenBadge"));
    setToolTip(QStringLiteral("Hide Names is on: names and ids are replaced, all numbers stay visible"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 3, 9, 3);
    row->setSpacing(4);
    auto* eye = new QLabel(this);
    Symbols::apply(eye, "eye.slash", 12);
    row->addWidget(eye, 0, Qt::AlignVCenter);
    auto* text = plainLabel(QStringLiteral("Names hidden"), this);
    text->setFont(pixelFont(10, QFont::Medium));
    setTextColor(text, palette().color(QPalette::PlaceholderText));
    row->addWidget(text, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void NamesHiddenBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = shape.height() / 2;
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    QColor fill = palette().color(QPalette::PlaceholderText);
    fill.setAlphaF(0.18f * 0.6f);
    painter.fillPath(path, fill);
    QColor stroke = palette().color(QPalette::Mid);
    painter.setPen(QPen(stroke, 1));
    painter.drawPath(path);
}

HideNamesToolbar::HideNamesToolbar(NameMask* mask, QWidget* parent) : QWidget(parent), mask_(mask) {
    setObjectName(QStringLiteral("hideNamesToolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    badge_ = new NamesHiddenBadge(this);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("hideNamesButton"));
    button_->setText(QStringLiteral("Hide Names"));
    button_->setToolTip(QStringLiteral("Hide Names for Screenshots"));
    button_->setAutoRaise(true);
    connect(button_, &QToolButton::clicked, this, [this] {
        if (mask_) mask_->setEnabled(!mask_->enabled());
    });
    row->addWidget(button_, 0, Qt::AlignVCenter);
    if (mask_) connect(mask_, &NameMask::enabledChanged, this, &HideNamesToolbar::follow);
    follow();
}

void HideNamesToolbar::follow() {
    const bool on = mask_ && mask_->enabled();
    badge_->setVisible(on);
    Symbols::apply(button_, on ? "eye.slash" : "eye");
}

}  // namespace zentor
