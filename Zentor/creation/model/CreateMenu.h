#pragma once

#include <QString>

#include "Zentor/creation/model/CreateRequest.h"
#include "Zentor/look/widgets/MenuEntries.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zentor {

class AppSession;
class SheetRequests;
struct DrillRow;

// One create entry of a menu: its title, whether it can be chosen and the request it makes.
// An entry without a title is a divider.
struct CreateMenuEntry {
    QString title;
    bool enabled = true;
    CreateKind kind = CreateKind::campaign;
    std::optional<std::int64_t> campaignId;
    std::optional<std::int64_t> adGroupId;

    bool isDivider() const { return title.isEmpty(); }
    // A new request (new id) for the entry.
    CreateRequest request() const { return CreateRequest::make(kind, campaignId, adGroupId); }
};

// The toolbar's "New" menu: every create sheet, none with a campaign to start from.
struct CreateMenu {
    static QString title();    // "New"
    static QString symbol();   // "plus"
    static QString toolTip();  // says nothing is sent before the last step
    static std::vector<CreateMenuEntry> entries();
};

// The create entries of a campaigns-table row's context menu, built for the first of the rows
// the menu acts on and enabled only when it acts on exactly one. A campaign row adds to that
// campaign; an ad group row to that ad group, in the campaign that holds it as far as the
// shown campaigns tell now (none while its ad groups are not loaded). A keyword row has none.
struct CreateRowMenuItems {
    static std::vector<CreateMenuEntry> entries(const DrillRow& row, const AppSession& session,
                                                std::size_t rowCount = 1);
};

// Menu entries that put a new request of each create entry into the session's create request.
std::vector<MenuEntry> sessionMenuEntries(const std::vector<CreateMenuEntry>& entries, SheetRequests* sheets);

}  // namespace zentor
