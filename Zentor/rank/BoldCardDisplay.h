#pragma once

#include <cstddef>
#include <optional>

#include <QString>

#include "Zentor/rank/CalmRowDisplay.h"
#include "ZentorCore/bids/BidHistory.h"
#include "ZentorCore/bids/BidNote.h"
#include "ZentorCore/platform/Days.h"

namespace zentor {

// What one card of the bold board shows: the calm table's texts of the row plus the card's
// own, worked out once per rebuild so that painting and tooltips only read them.
struct BoldCardDisplay {
    CalmRowDisplay row;
    std::size_t position = 0;  // in the session's rows
    VerdictKind kind = VerdictKind::noData;
    QString share;      // "13–20%", "–" without a bound
    QString suggested;  // in the bid's currency, or two decimals without a bid; empty without a suggestion
    std::optional<BidNote> bidNote;

    struct Context {
        NameMask* mask = nullptr;
        const BidHistory* history = nullptr;
        TimePoint now;
        ZonedCalendar calendar;
    };

    static BoldCardDisplay make(const KeywordRow& row, std::size_t position, bool testBid,
                                std::optional<BidChangeEntry> pending, const Context& context);
};

}  // namespace zentor
