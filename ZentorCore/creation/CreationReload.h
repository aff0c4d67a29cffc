#pragma once

#include "ZentorCore/creation/CreationReport.h"

namespace zentor {

// Whether Apple may hold something new after a run, so that the campaigns are read again: a
// created campaign or ad group (an existing ad group added to counts as one), a campaign or ad
// group whose create ended without telling whether Apple made it, or campaign negatives that
// came back item by item, whatever each item's outcome. A refused plan created nothing.
bool mayHaveCreatedAtApple(const CreationReport& report);

}  // namespace zentor
