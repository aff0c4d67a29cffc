/*
 * Stacks a symbol, a title, a description and, if the text names an action, a button in one
 * column. The constructor builds it all, and the parts belong to the widget as its children. Equal
 * stretches above and below keep the group in the vertical middle.
 */
#include "Zentor/look/UnavailableView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Zentor/foundation/LiteralTitle.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

UnavailableView::UnavailableView(const UnavailableText& text, std::function<void()> action, QWidget* parent)
    : QWidget(parent), text_(text) {
    setObjectName(QStringLiteral("unavailableView"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->addStretch(1);
    auto* symbol = new QLabel(this);
    Symbols::apply(symbol, text.symbol, 40);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    title_ = plainLabel(text.title, this);
    title_->setObjectName(QStringLiteral("unavailableTitle"));
    title_->setFont(pixelFont(17, QFont::Bold));
    column->addWidget(title_, 0, Qt::AlignHCenter);
    description_ = plainLabel(text.description, this);
    description_->setObjectName(QStringLiteral("unavailableDescription"));
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignHCenter);
    description_->setMaximumWidth(460);
    setTextColor(description_, palette().color(QPalette::PlaceholderText));
    // Centred by stretches rather than by the item's alignment: an aligned item gets its size
    // hint, whose height is one line's, so a wrapped second line was cut off.
    auto* descriptionRow = new QHBoxLayout;
    descriptionRow->addStretch(1);
    // A stretch of 1000 against 1 on each side gives the description nearly the whole row until it
    // reaches its maximum width; the side stretches then share the rest.
    descriptionRow->addWidget(description_, 1000);
    descriptionRow->addStretch(1);
    column->addLayout(descriptionRow);
    // Without an action text button_ stays null, so users of actionButton() must check it.
    if (!text.action.empty()) {
        button_ = new QPushButton(literalTitle(text.action), this);
        button_->setObjectName(QStringLiteral("unavailableAction"));
        // The connection owns the callback from here on; if it is empty, a click does nothing.
        connect(button_, &QPushButton::clicked, this, [action = std::move(action)] {
            if (action) action();
        });
        column->addWidget(button_, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

}  // namespace zentor
