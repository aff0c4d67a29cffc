#include "ZentorCore/creation/CreationReveal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

CreatedEntity entity(std::int64_t id, std::optional<std::string> status) {
    return CreatedEntity{id, std::string("New"), std::move(status), {}};
}

CreationReport createdCampaign(std::optional<std::string> status) {
    CreationReport report;
    report.campaign = entity(301, std::move(status));
    return report;
}

CreationReport createdAdGroup(std::optional<std::string> status, bool wasExisting = false) {
    CreationReport report;
    AdGroupOutcome outcome;
    outcome.created = entity(401, std::move(status));
    outcome.wasExisting = wasExisting;
    report.adGroups.push_back(outcome);
    return report;
}

CampaignNode reloadedCampaign(std::int64_t id, std::string status,
                              std::vector<std::pair<std::int64_t, std::string>> adGroups = {}) {
    CampaignNode campaign;
    campaign.id = id;
    campaign.status = std::move(status);
    campaign.childrenLoaded = true;
    for (auto& [adGroupId, adGroupStatus] : adGroups) {
        AdGroupNode adGroup;
        adGroup.id = adGroupId;
        adGroup.status = adGroupStatus;
        campaign.adGroups.push_back(adGroup);
    }
    return campaign;
}

TEST(CreationRevealRule, AFilterThatWouldHideWhatWasCreatedOpensToAll) {
    struct Case {
        const char* name;
        StatusFilter current;
        CreationReport report;
        std::vector<CampaignNode> reloaded;
        StatusFilter expected;
    };
    const std::vector<Case> cases{
        {"a paused campaign while Running shows",
         StatusFilter::running,
         createdCampaign("PAUSED"),
         {},
         StatusFilter::all},
        {"a paused campaign while Paused shows",
         StatusFilter::paused,
         createdCampaign("PAUSED"),
         {},
         StatusFilter::paused},
        {"a running campaign while Running shows",
         StatusFilter::running,
         createdCampaign("ENABLED"),
         {},
         StatusFilter::running},
        {"All hides nothing", StatusFilter::all, createdCampaign("PAUSED"), {}, StatusFilter::all},
        {"the reloaded campaign counts over the create's answer",
         StatusFilter::running,
         createdCampaign("ENABLED"),
         {reloadedCampaign(301, "PAUSED")},
         StatusFilter::all},
        {"a campaign on hold while Paused shows",
         StatusFilter::paused,
         createdCampaign(std::nullopt),
         {reloadedCampaign(301, "ON_HOLD")},
         StatusFilter::all},
        {"without a status anywhere nothing is known",
         StatusFilter::running,
         createdCampaign(std::nullopt),
         {},
         StatusFilter::running},
        {"a paused ad group while Running shows",
         StatusFilter::running,
         createdAdGroup("PAUSED"),
         {},
         StatusFilter::all},
        {"a reloaded running ad group while Running shows",
         StatusFilter::running,
         createdAdGroup("PAUSED"),
         {reloadedCampaign(300, "ENABLED", {{401, "ENABLED"}})},
         StatusFilter::running},
        {"an existing ad group added to was not made now",
         StatusFilter::running,
         createdAdGroup(std::nullopt, true),
         {reloadedCampaign(300, "ENABLED", {{401, "PAUSED"}})},
         StatusFilter::running},
        {"nothing created", StatusFilter::running, CreationReport{}, {}, StatusFilter::running},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statusFilterAfterCreation(c.current, c.report, c.reloaded), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace zentor
