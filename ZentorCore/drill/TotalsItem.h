#pragma once

#include "ZentorCore/drill/DrillTree.h"

#include <optional>

namespace zentor {

// One row fed into the totals of a drill screen.
struct TotalsItem {
    DrillMetrics metrics;
    std::optional<AttributedMetrics> attributed;
    RowState state = RowState::running;

    friend bool operator==(const TotalsItem&, const TotalsItem&) = default;
};

}  // namespace zentor
