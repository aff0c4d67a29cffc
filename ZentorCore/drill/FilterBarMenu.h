#pragma once

#include "ZentorCore/drill/ColumnAvailability.h"
#include "ZentorCore/drill/DrillColumn.h"
#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/TableKind.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zentor {

// What the filter bar above a drill table shows: the status menu's title, whether "Reset
// filters" and the rank source picker appear, the toggles of the "Columns" menu and the texts
// of its buttons. The bar itself only wires these to the campaigns model and the session.
namespace FilterBarMenu {

inline constexpr const char* statusPickerTitle = "Status";
inline constexpr const char* resetFiltersTitle = "Reset filters";
inline constexpr const char* rankSourceText = "Rank & Share:";
inline constexpr const char* rankSourcePickerTitle = "Rank and share from";
inline constexpr const char* rankSourceTooltip =
    "Rank and Share columns: the last full week, or the newest daily numbers of this week";
inline constexpr const char* columnsTitle = "Columns";
inline constexpr const char* columnsTooltip =
    "Name is always shown. Columns without data are switched off; narrow windows hide the least important ones.";
inline constexpr const char* resetColumnsTitle = "Reset Columns";
inline constexpr const char* exportTitle = "Export CSV";
inline constexpr const char* waitingTitle = "Waiting for revenue\u2026";
inline constexpr const char* exportTooltip =
    "Save the rows shown as a CSV file with all columns, not only the visible ones";

// "Status: " and the title of the filters' status.
std::string statusTitle(const DrillFilters& filters);

// "Reset filters" shows while the filters differ from the defaults.
bool showsReset(const DrillFilters& filters, const DrillFilters& defaults);

// The columns the user chose for the table's screen kind, or its defaults before any choice.
std::set<DrillColumn> chosenColumns(const std::optional<std::set<DrillColumn>>& chosen, const TableKind& kind);

// One entry of the "Columns" menu. A column that cannot show says why after an em dash, is
// off and cannot be switched.
struct ColumnToggle {
    DrillColumn column;
    std::string title;
    bool on = false;
    bool enabled = true;

    friend bool operator==(const ColumnToggle&, const ColumnToggle&) = default;
};

// Every column that applies to the table, those of the saved order first in that order, the
// others after them in catalogue order.
std::vector<ColumnToggle> columnToggles(const TableKind& kind,
                                        const std::optional<std::vector<DrillColumn>>& savedOrder,
                                        const ColumnAvailability& availability, const std::set<DrillColumn>& chosen);

// The rank source picker: on keyword tables whose rank or share column can show and is chosen.
bool showsRankSource(const TableKind& kind, const ColumnAvailability& availability,
                     const std::set<DrillColumn>& chosen);

// The name the save dialog proposes: the file name without its ".csv", which the dialog adds.
std::string proposedName(const std::string& fileName);

}  // namespace FilterBarMenu

}  // namespace zentor
