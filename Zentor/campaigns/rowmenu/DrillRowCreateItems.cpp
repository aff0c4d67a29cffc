#include "Zentor/campaigns/rowmenu/DrillRowCreateItems.h"

#include <QPointer>

#include "Zentor/creation/model/CreateMenu.h"
#include "Zentor/session/SheetRequests.h"

namespace zentor {

namespace {

// Stable object names of the entries, by the sheet they open.
const char* entryName(CreateKind kind) {
    switch (kind) {
        case CreateKind::campaign: return "newCampaign";
        case CreateKind::adGroup: return "newAdGroup";
        case CreateKind::keywords: return "addKeywords";
        case CreateKind::negatives: return "addNegativeKeywords";
    }
    return "create";
}

}  // namespace

std::vector<DrillMenuItem> createRowMenuItems(const DrillRow& row, const AppSession& session, SheetRequests* sheets) {
    std::vector<DrillMenuItem> items;
    QPointer<SheetRequests> target(sheets);
    for (const CreateMenuEntry& entry : CreateRowMenuItems::entries(row, session)) {
        if (entry.isDivider()) {
            items.push_back(DrillMenuItem::divider());
            continue;
        }
        DrillMenuItem item;
        item.name = entryName(entry.kind);
        item.title = entry.title.toStdString();
        item.enabled = entry.enabled;
        item.trigger = [target, entry] {
            if (target) target->setCreateRequest(entry.request());
        };
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace zentor
