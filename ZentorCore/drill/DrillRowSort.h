#pragma once

#include "ZentorCore/drill/DrillColumn.h"
#include "ZentorCore/drill/DrillRow.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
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

// What a row sorts by in one column: texts compare as plain byte strings, numbers by value.
using DrillSortValue = std::variant<double, std::int64_t, std::string>;

// The sort key of `row` in `column` (none: the Name column).
DrillSortValue drillSortValue(const DrillRow& row, const std::optional<DrillColumn>& column, const DrillRowMask* mask,
                              const std::string& localeId);

// The positions 0 to count - 1 stably sorted by the order: `keys` holds, for each step of the
// order, one key a position.
std::vector<std::uint32_t> sortedDrillPositions(std::size_t count,
                                                const std::vector<const std::vector<DrillSortValue>*>& keys,
                                                const DrillSortOrder& order);
// The same for some of the positions: `positions` holds indexes into each step's keys and is
// sorted in place, stably.
void sortDrillPositions(std::vector<std::uint32_t>& positions,
                        const std::vector<const std::vector<DrillSortValue>*>& keys, const DrillSortOrder& order);

// Each value's place among the distinct values, 0 for the least, read off `sorted`: every
// position of `values` once, sorted by them in the direction `ascending` says. Equal values
// share a rank and ranks compare as their values do, so a sort by ranks orders as a sort by the
// values. None when a value has no place (a number that is not a number).
std::optional<std::vector<std::uint32_t>> drillSortRanks(const std::vector<DrillSortValue>& values,
                                                         const std::vector<std::uint32_t>& sorted, bool ascending);
// sortDrillPositions() by ranks: `ranks` holds, for each step of the order, one rank a position.
void sortDrillPositionsByRank(std::vector<std::uint32_t>& positions,
                              const std::vector<const std::vector<std::uint32_t>*>& ranks, const DrillSortOrder& order);

// Sorts the rows stably by the order: each key's value is computed once per row before the
// sort, never inside the comparison. Texts compare as plain byte strings, numbers by value.
// `mask` is the Hide Names naming (null when names show); `localeId` names the countries.
void sortDrillRows(std::vector<DrillRow>& rows, const DrillSortOrder& order, const DrillRowMask* mask,
                   const std::string& localeId = {});

}  // namespace zentor
