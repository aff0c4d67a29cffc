#pragma once

#include "ZentorCore/rank/KeywordRows.h"

#include <cstddef>
#include <vector>

namespace zentor {

// The rows of one verdict kind, as positions into the rows they were taken from.
struct VerdictGroup {
    VerdictKind kind;
    std::vector<std::size_t> rows;

    friend bool operator==(const VerdictGroup&, const VerdictGroup&) = default;
};

// The rows grouped by their verdict kind: the groups in the order behind, low share, leading,
// too few impressions whatever the rows' sort order, the rows in their own order inside each
// group. A kind without rows gives no group.
std::vector<VerdictGroup> groupByVerdict(const std::vector<KeywordRow>& rows);

}  // namespace zentor
