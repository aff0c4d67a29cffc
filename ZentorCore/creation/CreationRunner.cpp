#include "ZentorCore/creation/CreationRunner.h"

#include "ZentorCore/api/AdsAPIError.h"
#include "ZentorCore/creation/CreationValidator.h"
#include "ZentorCore/creation/DryRunCampaignCreator.h"
#include "ZentorCore/platform/HTTP.h"

namespace zentor {

namespace {

// After a timed-out or lost connection, or an accepted create whose answer cannot be read,
// the container may exist at Apple; reporting it as not created would invite a second one.
bool outcomeIsUnknown(const std::exception& error) {
    if (const auto* transport = dynamic_cast<const TransportError*>(&error)) {
        return transport->kind == TransportError::Kind::timedOut ||
               transport->kind == TransportError::Kind::connectionLost;
    }
    if (const auto* api = dynamic_cast<const AdsAPIError*>(&error)) return api->kind() == AdsAPIError::Kind::decoding;
    return false;
}

void throwIfRunStopped(const std::stop_token& stop) {
    if (stop.stop_requested()) throw CancelledError();
}

// One planned ad group: create it (or take the existing one), then its keywords, then its
// negative keywords. A failure ends this ad group's part only.
AdGroupOutcome runAdGroup(const PlannedAdGroup& group, std::int64_t campaignId, CampaignCreating& creator,
                          const std::stop_token& stop) {
    AdGroupOutcome outcome;
    outcome.name = group.draft.name;

    std::int64_t adGroupId = 0;
    if (group.existingId) {
        outcome.created = CreatedEntity{*group.existingId, group.draft.name, std::nullopt, {}};
        outcome.wasExisting = true;
        adGroupId = *group.existingId;
    } else {
        AdGroupDraft draft = group.draft;
        draft.campaignId = campaignId;
        throwIfRunStopped(stop);
        try {
            outcome.created = creator.createAdGroup(draft, stop);
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception& error) {
            outcome.error = creationErrorMessage(error);
            outcome.unknown = outcomeIsUnknown(error);
            return outcome;
        }
        adGroupId = outcome.created->id;
    }

    if (!group.keywords.empty()) {
        throwIfRunStopped(stop);
        try {
            outcome.keywordResults = creator.addKeywords(adGroupId, group.keywords, stop);
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception& error) {
            outcome.error = creationErrorMessage(error);
            return outcome;
        }
    }

    if (!group.negativeKeywords.empty()) {
        throwIfRunStopped(stop);
        try {
            outcome.negativeResults =
                creator.addNegativeKeywords(NegativeKeywordScope::adGroup(adGroupId), group.negativeKeywords, stop);
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception& error) {
            outcome.error = creationErrorMessage(error);
        }
    }
    return outcome;
}

}  // namespace

std::string creationErrorMessage(const std::exception& error) { return error.what(); }

CreationReport CreationRunner::run(const CreationPlan& plan, CampaignCreating& live, bool dryRun,
                                   const std::optional<std::string>& accountCurrency, std::stop_token stop) {
    CreationReport report;
    report.dryRun = dryRun;
    report.refused = CreationValidator::plan(plan, accountCurrency);
    if (!report.refused.empty()) return report;

    DryRunCampaignCreator dryRunCreator;
    CampaignCreating& creator = dryRun ? static_cast<CampaignCreating&>(dryRunCreator) : live;

    std::int64_t campaignId = 0;
    if (plan.existingCampaign) {
        campaignId = plan.existingCampaign->id;
    } else {
        throwIfRunStopped(stop);
        try {
            report.campaign = creator.createCampaign(*plan.campaign, stop);
            campaignId = report.campaign->id;
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception& error) {
            report.campaignError = creationErrorMessage(error);
            report.campaignUnknown = outcomeIsUnknown(error);
            const std::string skipped = report.campaignUnknown
                                            ? "Skipped because the campaign may not have been created."
                                            : "Skipped because the campaign was not created.";
            for (const auto& group : plan.adGroups) {
                AdGroupOutcome outcome;
                outcome.name = group.draft.name;
                outcome.error = skipped;
                report.adGroups.push_back(std::move(outcome));
            }
            return report;
        }
    }

    if (!plan.campaignNegatives.empty()) {
        throwIfRunStopped(stop);
        try {
            report.campaignNegativeResults =
                creator.addNegativeKeywords(NegativeKeywordScope::campaign(campaignId), plan.campaignNegatives, stop);
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception& error) {
            report.campaignNegativeError = creationErrorMessage(error);
        }
    }

    for (const auto& group : plan.adGroups) report.adGroups.push_back(runAdGroup(group, campaignId, creator, stop));
    return report;
}

}  // namespace zentor
