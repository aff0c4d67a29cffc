#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zentor {

// One entry of a drill table's context menu as decided before any QMenu exists: what it reads,
// whether it can be chosen, its help text and what choosing it does. A copy item also keeps the
// text it copies.
struct DrillMenuItem {
    enum class Kind { action, divider, submenu };

    Kind kind = Kind::action;
    std::string name;  // stable object name of the action
    std::string title;
    bool enabled = true;
    std::string help;
    std::function<void()> trigger;
    std::string copied;                // copy items: the text put on the clipboard
    std::vector<DrillMenuItem> items;  // a submenu's entries

    static DrillMenuItem divider() { return DrillMenuItem{Kind::divider, {}, {}, true, {}, {}, {}, {}}; }
};

}  // namespace zentor
