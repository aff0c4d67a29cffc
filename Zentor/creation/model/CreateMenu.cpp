#include "Zentor/creation/model/CreateMenu.h"

#include <QPointer>

#include "Zentor/creation/model/CreateSupport.h"
#include "Zentor/session/SheetRequests.h"
#include "ZentorCore/drill/DrillRow.h"

namespace zentor {

namespace {

const QString kNewCampaign = QStringLiteral("New Campaign\u2026");
const QString kNewAdGroup = QStringLiteral("New Ad Group\u2026");
const QString kAddKeywords = QStringLiteral("Add Keywords\u2026");
const QString kAddNegatives = QStringLiteral("Add Negative Keywords\u2026");

CreateMenuEntry entry(const QString& title, CreateKind kind, std::optional<std::int64_t> campaignId = std::nullopt,
                      std::optional<std::int64_t> adGroupId = std::nullopt) {
    return CreateMenuEntry{title, true, kind, campaignId, adGroupId};
}

}  // namespace

QString CreateMenu::title() { return QStringLiteral("New"); }

QString CreateMenu::symbol() { return QStringLiteral("plus"); }

QString CreateMenu::toolTip() {
    return QStringLiteral(
        "Create a campaign or ad group, or add keywords. Nothing is sent until you confirm on the last step.");
}

std::vector<CreateMenuEntry> CreateMenu::entries() {
    return {entry(kNewCampaign, CreateKind::campaign), entry(kNewAdGroup, CreateKind::adGroup), CreateMenuEntry{},
            entry(kAddKeywords, CreateKind::keywords), entry(kAddNegatives, CreateKind::negatives)};
}

std::vector<CreateMenuEntry> CreateRowMenuItems::entries(const DrillRow& row, const AppSession& session,
                                                         std::size_t rowCount) {
    std::vector<CreateMenuEntry> entries;
    switch (row.level) {
        case DrillRow::Level::campaign:
            entries = {entry(kNewAdGroup, CreateKind::adGroup, row.entityId),
                       entry(kAddNegatives, CreateKind::negatives, row.entityId)};
            break;
        case DrillRow::Level::adGroup: {
            // Worked out now: the entry keeps the campaign known when the menu opened.
            const std::optional<std::int64_t> campaignId = campaignIdOfAdGroup(row.entityId, session);
            entries = {entry(kAddKeywords, CreateKind::keywords, campaignId, row.entityId),
                       entry(kAddNegatives, CreateKind::negatives, campaignId, row.entityId)};
            break;
        }
        case DrillRow::Level::keyword: break;
    }
    for (CreateMenuEntry& each : entries) each.enabled = rowCount == 1;
    return entries;
}

std::vector<MenuEntry> sessionMenuEntries(const std::vector<CreateMenuEntry>& entries, SheetRequests* sheets) {
    std::vector<MenuEntry> menu;
    menu.reserve(entries.size());
    QPointer<SheetRequests> target(sheets);
    for (const CreateMenuEntry& each : entries) {
        MenuEntry item{each.title, each.enabled, {}};
        if (!each.isDivider()) {
            item.choose = [target, each] {
                if (target) target->setCreateRequest(each.request());
            };
        }
        menu.push_back(std::move(item));
    }
    return menu;
}

}  // namespace zentor
