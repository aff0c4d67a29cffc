#pragma once

#include "ZentorCore/drill/DrillColumn.h"
#include "ZentorCore/drill/DrillRow.h"

#include <optional>
#include <string>
#include <vector>

namespace zentor {

// One step of a table's sort order: a column (none: the Name column) and its direction.
struct DrillSortKey {
    std::optional<DrillColumn> column;
    bool ascending = true;

    friend bool operator==(const DrillSortKey&, const DrillSortKey&) = default;
};

using DrillSortOrder = std::vector<DrillSortKey>;

// Spend, highest first: where every table starts.
DrillSortOrder defaultDrillSortOrder();

// Sorts the rows stably by the order: each key's value is computed once per row before the
// sort, never inside the comparison. Texts compare as plain byte strings, numbers by value.
// `mask` is the Hide Names naming (null when names show); `localeId` names the countries.
void sortDrillRows(std::vector<DrillRow>& rows, const DrillSortOrder& order, const DrillRowMask* mask,
                   const std::string& localeId = {});

}  // namespace zentor
