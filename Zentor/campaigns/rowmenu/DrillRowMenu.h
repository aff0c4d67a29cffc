#pragma once

#include <QMenu>

#include "Zentor/campaigns/rowmenu/DrillMenuItem.h"
#include "Zentor/session/ChangeBidRequest.h"
#include "Zentor/session/DailyRankRequest.h"
#include "ZentorCore/drill/DrillColumn.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/TableKind.h"
#include "ZentorCore/support/RowNotes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

class AppSession;
class NameMask;
class NotesModel;
struct CheckResult;

// What a drill table hands its row menu besides the selection.
struct DrillRowMenuContext {
    AppSession* session = nullptr;
    NotesModel& notes;
    NameMask& mask;
    TableKind kind;
    // Opens a row by its entity id; empty where the rows cannot be opened.
    std::function<void(std::int64_t entityId)> open;
};

// The context menu of the campaign, ad group and keyword tables, decided as a list of items
// from the selected rows (in the table's order), the session's rank check and the notes file.
// It changes no data itself: its items hand requests to the session, the notes model or the
// table's open action, or put text on the clipboard.
namespace DrillRowMenu {

// The menu's items; none without rows. `columns` are the columns shown, `headers` "Name"
// followed by their header texts.
std::vector<DrillMenuItem> items(const DrillRowMenuContext& context, const std::vector<DrillRow>& rows,
                                 const std::vector<DrillColumn>& columns, const std::vector<std::string>& headers);

// The entries of the "Copy" submenu.
std::vector<DrillMenuItem> copyItems(const TableKind& kind, NameMask& mask, const std::vector<DrillRow>& rows,
                                     const std::vector<DrillColumn>& columns, const std::vector<std::string>& headers);

// The note of a row: the session's ad account and app, the row's level and entity id.
NoteKey noteKey(const AppSession& session, const DrillRow& row);
// One bid target per row, in order, with the row's bid as the current one.
ChangeBidRequest changeBidRequest(const std::vector<DrillRow>& rows);
// The row's keyword with its statuses in the check (none without a check).
DailyRankRequest dailyRankRequest(const DrillRow& row, const std::shared_ptr<const CheckResult>& check);
// The check's statuses of the rows' keywords, one per keyword and country, in the check's order.
std::vector<KeywordRankStatus> raiseTargets(const std::vector<DrillRow>& rows,
                                            const std::shared_ptr<const CheckResult>& check);

// Adds the items to a menu as actions named after them, with their help as tooltip.
void fill(QMenu& menu, const std::vector<DrillMenuItem>& items);

}  // namespace DrillRowMenu

// The row menu as shown: built from the items when it opens and built again whenever the rank
// check or the notes file changes while it is open. It deletes itself once closed.
class DrillRowMenuView : public QMenu {
    Q_OBJECT

public:
    // Null for an empty selection.
    static DrillRowMenuView* create(DrillRowMenuContext context, std::vector<DrillRow> rows,
                                    std::vector<DrillColumn> columns, std::vector<std::string> headers,
                                    QWidget* parent = nullptr);

private:
    DrillRowMenuView(DrillRowMenuContext context, std::vector<DrillRow> rows, std::vector<DrillColumn> columns,
                     std::vector<std::string> headers, QWidget* parent);
    void rebuild();

    DrillRowMenuContext context_;
    std::vector<DrillRow> rows_;
    std::vector<DrillColumn> columns_;
    std::vector<std::string> headers_;
};

}  // namespace zentor
