#pragma once

#include <QString>

#include "Zentor/bids/ChangeBidText.h"
#include "Zentor/bids/RaisePreview.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/bids/BidEditPlan.h"
#include "ZentorCore/bids/BidHistory.h"

#include <optional>
#include <string>
#include <vector>

// What the rows of the bid sheets' previews show, worked out once per row so that their
// widgets in any look only show it.

namespace zentor {

class NameMask;

// Which way a bid moves (raised, lowered or same), judged on the amounts' decimal values (a
// text that does not read counts as 0).
BidDirection changeDirection(const Money& oldBid, const Money& newBid);

// A row's old and new bid as its amounts cell shows them: "–" for a missing one; the new one
// is set off only when there is one.
struct BidAmountsDisplay {
    QString oldBid;
    QString newBid;
    bool hasNew = false;

    static BidAmountsDisplay make(const std::optional<Money>& oldBid, const std::optional<Money>& newBid);
    friend bool operator==(const BidAmountsDisplay&, const BidAmountsDisplay&) = default;
};

// A row's change cell: why nothing changes, the change with its direction, or "–" when a bid
// is missing. One value serves the plain text, the capsule and the bold look's short form.
struct BidChangeDisplay {
    QString text;                           // "+$0.25 (+25%)", the skip reason, or "–"
    QString pillText;                       // "+$0.25 · +25%" in a capsule; else as `text`
    QString amount;                         // "+$0.25": the change without its percent; else as `text`
    std::optional<BidDirection> direction;  // only for a change between two bids
    bool skipped = false;

    static BidChangeDisplay make(const std::optional<Money>& oldBid, const std::optional<Money>& newBid,
                                 const std::optional<std::string>& skip);
    friend bool operator==(const BidChangeDisplay&, const BidChangeDisplay&) = default;
};

// What one row of the raise preview shows, worked out once per row so that the row's widgets
// in any look only show it.
struct RaiseRowDisplay {
    QString keyword;    // masked while names are hidden
    QString countries;  // every code, ", " between them; a narrow cell shows whole codes of it
    BidAmountsDisplay amounts;
    BidChangeDisplay change;
    QString cap;  // the limit that held the raise back ("Capped +30%"), empty when none did
    bool capAtCeiling = false;
    QString reason;  // empty on a skipped row
    // The line beside the keyword where rows are told in a sentence: the countries, then the
    // skip or the reason, " · " between them.
    QString detail;
    std::optional<QString> recentNote;
    bool skipped = false;
    // The bids as numbers (0 when missing), for the bar of a raise; only a row that is not
    // skipped and has both bids has a bar.
    bool hasBar = false;
    double oldAmount = 0;
    double newAmount = 0;

    static RaiseRowDisplay make(const RaiseRow& row, const std::string& currency, NameMask* mask);
    friend bool operator==(const RaiseRowDisplay&, const RaiseRowDisplay&) = default;
};

// What one row of the change-bid preview shows, worked out once per row so that the table
// and the list only show it.
struct ChangeRowDisplay {
    QString keyword;  // masked while names are hidden
    QString match;    // "Exact", "Broad"
    QString current;  // "—" without a bid
    QString newBid;   // "—" without one
    // The amounts cell of the list, which marks a missing bid with "–" as the other sheets do.
    BidAmountsDisplay amounts;
    BidChangeDisplay change;
    std::optional<QString> recentNote;
    QString warnings;  // "; " between them
    ChangeBidText::RowClass rowClass = ChangeBidText::RowClass::other;

    // `recentNote` is the keyword's recent-raise note, if it was raised lately.
    static ChangeRowDisplay make(const BidEditRow& row, NameMask* mask, const std::optional<std::string>& recentNote);
    bool excluded() const { return rowClass == ChangeBidText::RowClass::excluded; }
    // The note column as one text: the recent-raise note, then " | " and the warnings.
    QString note() const;
    // The row as text: keyword, match, current, new, change, note.
    std::vector<QString> texts() const;
    friend bool operator==(const ChangeRowDisplay&, const ChangeRowDisplay&) = default;
};

}  // namespace zentor
