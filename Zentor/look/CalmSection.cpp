/*
 * Stacks a header over a card, both built with the same theme and look, and hands out the card's
 * column so that callers add content inside the card.
 */
#include "Zentor/look/CalmSection.h"

#include <QVBoxLayout>

#include "Zentor/look/CalmCard.h"
#include "Zentor/look/CalmHeader.h"

namespace zentor {

CalmSection::CalmSection(const std::string& title, const std::optional<std::string>& trailing, const LookTheme& theme,
                         AppLook look, QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    // Both parts take the look given here; this class has no method that passes on a later change.
    header_ = new CalmHeader(title, trailing, theme, look, this);
    stack->addWidget(header_);
    card_ = new CalmCard(theme, 10, 14, look, this);
    stack->addWidget(card_);
}

QVBoxLayout* CalmSection::column() const { return card_->column(); }

}  // namespace zentor
