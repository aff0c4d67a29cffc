#pragma once

#include "ZentorCore/creation/CreationReport.h"
#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/DrillTree.h"

#include <vector>

namespace zentor {

// The status filter of the campaigns screens once a live creation has been read back: "All"
// when the current filter would hide the created campaign or a created ad group, so the user
// sees what was just made; otherwise the current filter. Each is judged by its node in the
// reloaded campaigns, or, when it is not there, by the status Apple answered when creating
// it; one with neither decides nothing.
StatusFilter statusFilterAfterCreation(StatusFilter current, const CreationReport& report,
                                       const std::vector<CampaignNode>& campaigns);

}  // namespace zentor
