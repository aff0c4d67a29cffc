#include "Zentor/creation/model/CreateShellText.h"

#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/MoneyFormat.h"

namespace zentor::CreateShellText {

CreateSheetText::Mask scrub(NameMask* mask) {
    if (!mask || !mask->enabled()) return {};
    return [mask](const std::string& text) { return mask->scrub(text); };
}

CreateSheetText::Mask keywords(NameMask* mask) {
    if (!mask) return {};
    return [mask](const std::string& text) { return mask->keyword(text); };
}

Status footerStatus(CreateFlow::Step step, bool hasPlan, const std::string& formHint, std::size_t problems,
                    const std::optional<CreationReport>& report) {
    switch (step) {
        case CreateFlow::Step::form:
            return {hasPlan ? "Next: review what will be created. Nothing is sent yet." : formHint, false};
        case CreateFlow::Step::review:
            if (problems == 0) return {};
            return {counted(static_cast<std::int64_t>(problems), "problem") + " to fix", true};
        case CreateFlow::Step::result: break;
    }
    if (!report) return {};
    if (CreateSheetText::outcomeOf(*report) == CreateSheetText::Outcome::allWorked) {
        return {report->dryRun ? "Test run finished: nothing was sent." : "Done.", false};
    }
    const std::size_t failed = report->failedItemCount();
    if (failed == 0) return {"Not everything worked.", false};
    return {counted(static_cast<std::int64_t>(failed), "item") + " did not work.", false};
}

std::string worstCaseLine(const CreationPlan& plan) {
    const std::optional<Money> spend = plan.worstCaseDailySpend();
    if (!spend) return unknownWorstCase;
    return "Worst case spend per day: " + formatMoney(spend->amount, spend->currency);
}

bool offersCopyFailedLines(const std::optional<CreationReport>& report) {
    return report && report->failedItemCount() >= 1;
}

std::vector<std::pair<std::int64_t, std::string>> campaignChoices(const std::vector<CampaignNode>& campaigns,
                                                                  NameMask* mask) {
    std::vector<std::pair<std::int64_t, std::string>> choices;
    for (const CampaignNode& campaign : campaigns) {
        std::string name = mask ? mask->campaign(campaign.id, campaign.name) : campaign.name;
        if (campaign.isPaused) name += " (paused)";
        choices.emplace_back(campaign.id, std::move(name));
    }
    return choices;
}

}  // namespace zentor::CreateShellText
