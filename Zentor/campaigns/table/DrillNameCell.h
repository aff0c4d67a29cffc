#pragma once

#include "Zentor/look/AppLook.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/TableKind.h"

#include <optional>
#include <string>

namespace zentor {

// The status dot before a row's name: calm and bold show every state, classic only paused and
// on-hold rows.
enum class DrillStatusDot { none, running, paused, onHold };

// What the Name cell of a drill row shows: the level's symbol, the status dot, the name, the
// note mark and the search note under it.
struct DrillNameCell {
    // Campaign tables show the app's icon; the others "rectangle.stack" or "magnifyingglass".
    bool appIcon = false;
    std::string symbol;
    DrillStatusDot dot = DrillStatusDot::none;
    std::string dotHelp;                  // "Running", "Paused", "On hold"
    std::string name;                     // isolated for display
    std::string help;                     // the shown name without the isolation marks
    bool secondary = false;               // names hidden
    std::optional<std::string> noteHelp;  // a saved note: its text, "Note (hidden)" while names are hidden
    std::optional<std::string> searchNote;
    double opacity = 1;

    friend bool operator==(const DrillNameCell&, const DrillNameCell&) = default;
};

namespace DrillCells {

// `mask` is the Hide Names naming (null while names show); `note` the row's saved note text.
DrillNameCell nameCell(const DrillRow& row, const TableKind& kind, AppLook look, const DrillRowMask* mask,
                       const std::optional<std::string>& note);

}  // namespace DrillCells

}  // namespace zentor
