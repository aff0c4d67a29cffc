#pragma once

#include <QString>

#include "Zentor/rank/CalmRowDisplay.h"

#include <cstddef>

namespace zentor {

// What one card of the bold board shows: the calm table's texts of the row plus the card's
// own, worked out once per rebuild so that painting and tooltips only read them.
struct BoldCardDisplay {
    // The calm table's display of the row, made by RowDisplayCache: valid until the cache's
    // next call, which is the board model's next rebuild.
    const CalmRowDisplay* row = nullptr;
    std::size_t position = 0;  // in the session's rows
    VerdictKind kind = VerdictKind::noData;
    QString share;      // "13–20%", "–" without a bound
    QString suggested;  // in the bid's currency, or two decimals without a bid; empty without a suggestion

    // `row` made by the calm table's rules (RowDisplayCache), at `position` in the session's rows.
    static BoldCardDisplay make(const CalmRowDisplay& row, std::size_t position);
};

}  // namespace zentor
