#include "Zentor/look/widgets/MenuEntries.h"

#include <QAction>
#include <QMenu>

#include "Zentor/foundation/LiteralTitle.h"

namespace zentor {

void addMenuEntries(QMenu* menu, const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& entry : entries) {
        if (entry.isDivider()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(literalTitle(entry.title));
        action->setEnabled(entry.enabled);
        if (entry.choose) QObject::connect(action, &QAction::triggered, menu, entry.choose);
    }
}

}  // namespace zentor
