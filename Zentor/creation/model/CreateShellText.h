#pragma once

#include "Zentor/creation/model/CreateFlow.h"
#include "ZentorCore/creation/CreateSheetText.h"
#include "ZentorCore/drill/DrillTree.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zentor {

class NameMask;

// What the create shell and its parts show, apart from drawing them.
namespace CreateShellText {

// Hide Names for free text (Apple's messages, review lines): empty while names show.
CreateSheetText::Mask scrub(NameMask* mask);
// Hide Names for keyword texts.
CreateSheetText::Mask keywords(NameMask* mask);

// The footer's status text; `bad` colours it as a problem.
struct Status {
    std::string text;
    bool bad = false;

    friend bool operator==(const Status&, const Status&) = default;
};
Status footerStatus(CreateFlow::Step step, bool hasPlan, const std::string& formHint, std::size_t problems,
                    const std::optional<CreationReport>& report);

// "Worst case spend per day: " and the amount as money, or the line for an unknown budget.
std::string worstCaseLine(const CreationPlan& plan);
inline constexpr const char* unknownWorstCase =
    "Worst case spend per day: limited by the existing campaign's daily budget (not known here).";

// "Copy failed lines" shows for a report with at least one failed item.
bool offersCopyFailedLines(const std::optional<CreationReport>& report);

// The campaign picker's entries: id and the name as Hide Names shows it, " (paused)" after a
// paused one. Empty list: none (the picker offers "No campaigns loaded").
std::vector<std::pair<std::int64_t, std::string>> campaignChoices(const std::vector<CampaignNode>& campaigns,
                                                                  NameMask* mask);
inline constexpr const char* noCampaigns = "No campaigns loaded";

}  // namespace CreateShellText

}  // namespace zentor
