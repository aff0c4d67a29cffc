#pragma once

#include "ZentorCore/bids/BidChange.h"
#include "ZentorCore/bids/BidHistory.h"

#include <vector>

namespace zentor::RecentRaise {

struct Split {
    std::vector<BidChange> kept;
    std::vector<BidChange> skipped;  // raised within the last `days` calendar days
};

Split split(const std::vector<BidChange>& changes, const BidHistory& history, TimePoint now,
            const ZonedCalendar& calendar, int days);

}  // namespace zentor::RecentRaise
