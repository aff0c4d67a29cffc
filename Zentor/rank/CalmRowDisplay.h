#pragma once

#include <QString>

#include "ZentorCore/bids/BidChangeEntry.h"
#include "ZentorCore/bids/BidNote.h"
#include "ZentorCore/rank/KeywordRows.h"
#include "ZentorCore/support/RowNotes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zentor {

class NameMask;

// What one row of the calm table shows, worked out once per rebuild of the rows so that
// painting and data() only read it.
struct CalmRowDisplay {
    std::string rowId;
    const KeywordRankStatus* status = nullptr;
    std::optional<RankTrend> trend;
    QString keyword;       // masked while names are hidden
    QString countryMatch;  // "US · Exact"
    QString verdictTitle;  // "Behind", "Low share", "Leading", "No data"
    QString impressions;
    QString taps;
    QString installs;
    QString spend;
    QString bid;  // "–" without one, "*" after an inherited one
    QString bidHelp;
    bool testBid = false;
    // The keyword's last bid change (or outside edit), under the bid.
    std::optional<BidNote> bidNote;
    QString bidNoteLine;
    QString bidNoteHelp;
    QString suggested;  // "–" without one
    QString campaign;
    QString adGroup;
    // A bid change newer than the shown report, and the help of its mark.
    std::optional<BidChangeEntry> pending;
    QString pendingHelp;
    // The keyword's note mark: shown when it has a note; its help is the note's text, or
    // "Note (hidden)" while names are hidden.
    bool hasNote = false;
    QString noteHelp;

    static CalmRowDisplay make(const KeywordRow& row, NameMask* mask, bool testBid,
                               std::optional<BidChangeEntry> pending, std::optional<BidNote> bidNote = std::nullopt,
                               const RowNote* note = nullptr);
    // Whether the row shows the same as `other` (made from the same or an equal status): a
    // model announces only the rows for which this fails. Keep it to every field above.
    bool showsSameAs(const CalmRowDisplay& other) const;
    // "Behind", "Low share", "Leading" or "No data"; a behind verdict names no rank here.
    static QString verdictTitleOf(VerdictKind kind);
};

}  // namespace zentor
