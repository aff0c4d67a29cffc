#include "ZentorCore/creation/CreationReload.h"

#include <algorithm>

namespace zentor {

bool mayHaveCreatedAtApple(const CreationReport& report) {
    if (!report.refused.empty()) return false;
    if (report.campaign || report.campaignUnknown) return true;
    if (!report.campaignNegativeResults.empty()) return true;
    return std::any_of(report.adGroups.begin(), report.adGroups.end(),
                       [](const AdGroupOutcome& outcome) { return outcome.created.has_value() || outcome.unknown; });
}

}  // namespace zentor
