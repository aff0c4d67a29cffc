/*
 * Derives what a drill table's filter bar shows from the values passed in and keeps no state of
 * its own. chosenColumns settles the set that columnToggles and showsRankSource then take as
 * `chosen`.
 */
#include "ZentorCore/drill/FilterBarMenu.h"

#include "ZentorCore/drill/ColumnLayout.h"

namespace zentor::FilterBarMenu {

std::string statusTitle(const DrillFilters& filters) { return "Status: " + rawValue(filters.status()); }

bool showsReset(const DrillFilters& filters, const DrillFilters& defaults) { return !(filters == defaults); }

std::set<DrillColumn> chosenColumns(const std::optional<std::set<DrillColumn>>& chosen, const TableKind& kind) {
    // A set that is present but empty still counts as a choice; only a missing one brings the
    // defaults.
    return chosen ? *chosen : ColumnLayout::defaults(kind.screenKind(), kind.showAdGroup());
}

std::vector<ColumnToggle> columnToggles(const TableKind& kind,
                                        const std::optional<std::vector<DrillColumn>>& savedOrder,
                                        const ColumnAvailability& availability, const std::set<DrillColumn>& chosen) {
    std::vector<ColumnToggle> toggles;
    for (DrillColumn column :
         ColumnLayout::applyOrder(ColumnLayout::columns(kind.screenKind(), kind.showAdGroup()), savedOrder)) {
        const std::optional<std::string> reason = availability.reason(column);
        std::string title = DrillColumns::title(column);
        if (reason) title += " \u2014 " + *reason;
        // A reason overrules the choice without changing `chosen`, so the column is on again once
        // the reason is gone.
        toggles.push_back({column, std::move(title), !reason && chosen.contains(column), !reason});
    }
    return toggles;
}

bool showsRankSource(const TableKind& kind, const ColumnAvailability& availability,
                     const std::set<DrillColumn>& chosen) {
    if (!kind.isKeywords()) return false;
    if (!availability.isAvailable(DrillColumn::rank) && !availability.isAvailable(DrillColumn::share)) return false;
    return chosen.contains(DrillColumn::rank) || chosen.contains(DrillColumn::share);
}

std::string proposedName(const std::string& fileName) {
    // Goes by length alone, so the name must end in a four-character extension: "report.csv" gives
    // "report".
    return fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : fileName;
}

}  // namespace zentor::FilterBarMenu
