#include "Zentor/look/widgets/LinkButton.h"

#include <QPalette>
#include <QToolButton>

#include "Zentor/foundation/LiteralTitle.h"

namespace zentor {

QToolButton* makeLinkButton(const QString& title, QWidget* parent, const QColor& color) {
    auto* button = new QToolButton(parent);
    button->setText(literalTitle(title));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color.isValid() ? color : palette.color(QPalette::Link));
    button->setPalette(palette);
    return button;
}

}  // namespace zentor
