#include "ZentorCore/creation/CreationReload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentor {
namespace {

CreateItemResult item(bool success) {
    CreateItemResult result{"free", KeywordMatchType::exact};
    result.success = success;
    if (!success) result.errorMessage = "no";
    return result;
}

AdGroupOutcome group(bool created, bool unknown = false) {
    AdGroupOutcome outcome;
    outcome.name = "Main";
    if (created) outcome.created = CreatedEntity{202, std::string("Main"), {}, {}};
    outcome.unknown = unknown;
    if (!created) outcome.error = "failed";
    return outcome;
}

TEST(CreationReloadRule, ReloadsWhenAppleMayHoldSomethingNew) {
    struct Case {
        const char* name;
        CreationReport report;
        bool reload;
    };
    CreationReport created;
    created.campaign = CreatedEntity{201, std::string("Brand"), {}, {}};
    CreationReport campaignFailed;
    campaignFailed.campaignError = "refused";
    CreationReport campaignUnknown;
    campaignUnknown.campaignError = "The connection was lost";
    campaignUnknown.campaignUnknown = true;
    CreationReport existingGroupAllFailed;
    existingGroupAllFailed.adGroups = {group(true)};
    existingGroupAllFailed.adGroups[0].wasExisting = true;
    existingGroupAllFailed.adGroups[0].keywordResults = {item(false), item(false)};
    CreationReport groupFailed;
    groupFailed.adGroups = {group(false)};
    CreationReport groupUnknown;
    groupUnknown.adGroups = {group(false, true)};
    CreationReport negativesItems;
    negativesItems.campaignNegativeResults = {item(false)};
    CreationReport negativesWhole;
    negativesWhole.campaignNegativeError = "The whole call failed";
    CreationReport refused;
    refused.refused = {"Enter a name."};

    const std::vector<Case> cases{
        {"created campaign", created, true},
        {"campaign create failed", campaignFailed, false},
        {"campaign create may have gone through", campaignUnknown, true},
        {"existing ad group, every keyword failed", existingGroupAllFailed, true},
        {"ad group create failed", groupFailed, false},
        {"ad group create may have gone through", groupUnknown, true},
        {"campaign negatives with item results", negativesItems, true},
        {"campaign negatives call failed as a whole", negativesWhole, false},
        {"refused", refused, false},
    };
    for (const Case& each : cases) EXPECT_EQ(mayHaveCreatedAtApple(each.report), each.reload) << each.name;
}

}  // namespace
}  // namespace zentor
