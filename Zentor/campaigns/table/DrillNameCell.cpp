#include "Zentor/campaigns/table/DrillNameCell.h"

#include "ZentorCore/drill/BidiText.h"

namespace zentor::DrillCells {

DrillNameCell nameCell(const DrillRow& row, const TableKind& kind, AppLook look, const DrillRowMask* mask,
                       const std::optional<std::string>& note) {
    DrillNameCell cell;
    switch (kind.screenKind()) {
        case DrillScreenKind::campaigns: cell.appIcon = true; break;
        case DrillScreenKind::adGroups: cell.symbol = "rectangle.stack"; break;
        case DrillScreenKind::keywords: cell.symbol = "magnifyingglass"; break;
    }
    switch (rowStateOf(row.status, row.isPaused)) {
        case RowState::running:
            if (look != AppLook::classic) {
                cell.dot = DrillStatusDot::running;
                cell.dotHelp = "Running";
            }
            break;
        case RowState::paused:
            cell.dot = DrillStatusDot::paused;
            cell.dotHelp = "Paused";
            break;
        case RowState::onHold:
            cell.dot = DrillStatusDot::onHold;
            cell.dotHelp = "On hold";
            break;
    }
    cell.help = row.displayName(mask);
    cell.name = BidiText::isolate(cell.help);
    cell.secondary = mask != nullptr;
    if (note) cell.noteHelp = mask ? std::string("Note (hidden)") : *note;
    cell.searchNote = row.note;
    cell.opacity = row.isPaused ? 0.5 : 1;
    return cell;
}

}  // namespace zentor::DrillCells
