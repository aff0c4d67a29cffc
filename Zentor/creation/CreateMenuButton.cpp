#include "Zentor/creation/CreateMenuButton.h"

#include <QMenu>
#include <QToolButton>

#include "Zentor/creation/model/CreateMenu.h"
#include "Zentor/look/Symbols.h"

namespace zentor {

QToolButton* createMenuButton(SheetRequests* sheets, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("createMenu"));
    button->setText(CreateMenu::title());
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    button->setToolTip(CreateMenu::toolTip());
    Symbols::apply(button, CreateMenu::symbol().toStdString());
    auto* menu = new QMenu(button);
    addMenuEntries(menu, sessionMenuEntries(CreateMenu::entries(), sheets));
    button->setMenu(menu);
    return button;
}

}  // namespace zentor
