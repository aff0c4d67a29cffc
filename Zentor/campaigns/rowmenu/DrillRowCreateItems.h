#pragma once

#include "Zentor/campaigns/rowmenu/DrillMenuItem.h"
#include "ZentorCore/drill/DrillRow.h"

#include <vector>

namespace zentor {

class AppSession;
class SheetRequests;

// The create entries of a campaign or ad group row as row-menu items: each opens a create
// sheet through the session's create request, aimed at that row. A keyword row has none.
std::vector<DrillMenuItem> createRowMenuItems(const DrillRow& row, const AppSession& session, SheetRequests* sheets);

}  // namespace zentor
