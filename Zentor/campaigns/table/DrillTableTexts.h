#pragma once

#include "ZentorCore/drill/DrillColumn.h"
#include "ZentorCore/drill/TableKind.h"
#include "ZentorCore/rank/ReportRange.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentor {

// The short texts of a drill table that depend on counts and layout alone.
namespace DrillTableTexts {

// "12 campaigns" when every row shows, else "3 of 12 keywords"; one row is "1 campaign".
std::string count(std::int64_t shown, std::int64_t total, const TableKind& kind);

// "+1 column hidden — widen the window", "+2 columns hidden — widen the window"; empty for 0.
std::string hiddenColumns(std::int64_t hidden);

// The footer's range line: the range's title, " · " and the shown days ("Last 7 days ·
// 2026-03-03 to 2026-03-09"). A custom range's title already is its days, so it shows the shown
// days once ("2026-02-01 to 2026-02-10", one day alone).
std::string rangeLine(const ReportRangeSpec& spec, TimePoint today, const DayRange& shown);

// The identity of the table's columns: the shown ids joined by ",", "|names-hidden" while
// names are hidden, "|w" and the widths generation, and in the calm and bold looks "|b" and
// the width in steps of 16 points. A new identity lays the header out afresh.
std::string tableIdentity(const std::vector<DrillColumn>& shown, bool namesHidden, std::int64_t widthsGeneration,
                          bool fitsWidth, double width);

}  // namespace DrillTableTexts

}  // namespace zentor
