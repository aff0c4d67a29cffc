#include "Zentor/campaigns/LinkButton.h"

#include <QPalette>
#include <QToolButton>

namespace zentor {

QToolButton* makeLinkButton(const QString& title, QWidget* parent, const QColor& color) {
    auto* button = new QToolButton(parent);
    // A tool button shows its text as it is; "&" stays a character rather than a mnemonic.
    QString shown = title;
    button->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color.isValid() ? color : palette.color(QPalette::Link));
    button->setPalette(palette);
    return button;
}

}  // namespace zentor
