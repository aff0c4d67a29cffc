/*
 * Paints the look card behind a column of widgets and builds the value labels that bold cards put
 * there. boldTint gives an optional colour that boldValue takes as it is; without one the label's
 * colour is left alone.
 */
#include "Zentor/campaigns/totals/BoldCard.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Zentor/campaigns/totals/PlaceholderValue.h"
#include "Zentor/look/LookCard.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

// The theme is copied into the card, so later painting does not depend on the caller's object
// staying alive.
BoldCard::BoldCard(const LookTheme& theme, QWidget* parent)
    : QWidget(parent), theme_(theme), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(18, 14, 18, 14);
    column_->setSpacing(0);
}

void BoldCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLookCard(painter, QRectF(rect()), theme_);
}

QWidget* boldValue(const std::string& value, bool placeholder, double size, const std::optional<QColor>& color) {
    QLabel* label = plainLabel(value);
    label->setObjectName("value");
    label->setFont(pixelFont(size, QFont::Bold));
    if (color) setTextColor(label, *color);
    return new PlaceholderValue(label, placeholder);
}

std::optional<QColor> boldTint(BoldTotals::Tint tint, const LookTheme& theme) {
    switch (tint) {
        case BoldTotals::Tint::primary: return std::nullopt;
        case BoldTotals::Tint::good: return theme.good.text;
        case BoldTotals::Tint::bad: return theme.bad.text;
    }
    return std::nullopt;
}

}  // namespace zentor
