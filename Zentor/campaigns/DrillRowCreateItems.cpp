/*
 * Turns a row into menu entries whose triggers hand a prefilled request to the session. The row's
 * level picks the entries, createRequestFor fills in the kind and the parent ids, and createEntry
 * wraps the request in a trigger. Nothing is created here; the session takes over once the request
 * is set.
 */
#include "Zentor/campaigns/DrillRowCreateItems.h"

#include <QPointer>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/creation/model/CreateRequest.h"
#include "Zentor/session/AppSession.h"

namespace zentor {

namespace {

DrillMenuItem createEntry(const char* name, const char* title, CreateRequest request, AppSession* session) {
    DrillMenuItem item;
    item.name = name;
    item.title = title;
    // A menu item may outlive the session. The guarded pointer turns null then, and a late trigger
    // does nothing.
    QPointer<AppSession> target(session);
    item.trigger = [target, request] {
        if (!target) return;
        CreateRequest fresh = request;
        // The captured request stays as a template. Each trigger sends a copy with a new id, so
        // choosing the same entry twice gives two distinct requests.
        fresh.id = QUuid::createUuid();
        target->setCreateRequest(fresh);
    };
    return item;
}

CreateRequest createRequestFor(CreateKind kind, std::optional<std::int64_t> campaignId,
                      std::optional<std::int64_t> adGroupId = std::nullopt) {
    CreateRequest made;
    made.kind = kind;
    made.campaignId = campaignId;
    made.adGroupId = adGroupId;
    return made;
}

}  // namespace

std::vector<DrillMenuItem> createRowMenuItems(const DrillRow& row, AppSession* session) {
    if (session == nullptr) return {};
    switch (row.level) {
    case DrillRow::Level::campaign:
        return {createEntry("newAdGroup", "New Ad Group\u2026", createRequestFor(CreateKind::adGroup, row.entityId), session),
                createEntry("addNegativeKeywords", "Add Negative Keywords\u2026",
                      createRequestFor(CreateKind::negativeKeywords, row.entityId), session)};
    case DrillRow::Level::adGroup: {
        const CampaignsModel* model = session->campaigns();
        // Before a result is loaded the campaign stays unknown. The entries are offered all the
        // same, with only the ad group's id filled in.
        const std::optional<std::int64_t> campaign =
            model && model->result() ? campaignHoldingAdGroup(model->result()->campaigns, row.entityId) : std::nullopt;
        return {createEntry("addKeywords", "Add Keywords\u2026", createRequestFor(CreateKind::keywords, campaign, row.entityId),
                      session),
                createEntry("addNegativeKeywords", "Add Negative Keywords\u2026",
                      createRequestFor(CreateKind::negativeKeywords, campaign, row.entityId), session)};
    }
    case DrillRow::Level::keyword: return {};
    }
    return {};
}

std::optional<std::int64_t> campaignHoldingAdGroup(const std::vector<CampaignNode>& campaigns,
                                                   std::int64_t adGroupId) {
    // Only loaded ad groups can match. With campaign 1 holding 10 and 11 and campaign 2 holding
    // 20, a search for 20 gives 2, and one for 30 gives nothing.
    for (const CampaignNode& campaign : campaigns)
        for (const AdGroupNode& adGroup : campaign.adGroups)
            if (adGroup.id == adGroupId) return campaign.id;
    return std::nullopt;
}

}  // namespace zentor
