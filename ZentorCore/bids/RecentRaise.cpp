#include "ZentorCore/bids/RecentRaise.h"

namespace zentor::RecentRaise {

Split split(const std::vector<BidChange>& changes, const BidHistory& history, TimePoint now,
            const ZonedCalendar& calendar, int days) {
    Split result;
    for (const BidChange& change : changes) {
        if (history.recentRaise(change.keywordId, now, calendar, days)) {
            result.skipped.push_back(change);
        } else {
            result.kept.push_back(change);
        }
    }
    return result;
}

}  // namespace zentor::RecentRaise
