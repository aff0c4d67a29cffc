#pragma once

#include <QString>

#include <functional>
#include <vector>

class QMenu;

namespace zentor {

// One entry of a menu made from data, so that what a menu offers can be worked out (and
// tested) in a model while a view only fills a QMenu with it. An entry without a title is a
// divider.
struct MenuEntry {
    QString title;
    bool enabled = true;
    std::function<void()> choose;

    bool isDivider() const { return title.isEmpty(); }
};

// Appends the entries to the menu in order: a divider as a separator, every other entry as an
// action that runs `choose` when triggered.
void addMenuEntries(QMenu* menu, const std::vector<MenuEntry>& entries);

}  // namespace zentor
