#include "ZentorCore/api/DateRangeSplitter.h"

#include <algorithm>

namespace zentor {

namespace DateRangeSplitter {

DayRange lookback(int days, ImpressionShareGranularity granularity, TimePoint today) {
    TimePoint t = Days::startOfDay(today);
    TimePoint y = Days::add(t, -1);
    if (granularity == ImpressionShareGranularity::daily) {
        int n = std::max(days, 1);
        return {Days::add(y, -(n - 1)), y};
    }
    // The Saturday on or before yesterday (yesterday itself when it is a Saturday).
    TimePoint saturday = Days::add(y, -(Days::weekday(y) % 7));
    // 7 * ceil(days / 7) - 1, at least 6.
    long long k = static_cast<long long>(days) + 6;
    long long offset = k >= 14 ? k - (k % 7) - 1 : 6;
    return {Days::add(saturday, -static_cast<int>(offset)), saturday};
}

std::vector<DayRange> split(TimePoint start, TimePoint end, ImpressionShareGranularity granularity) {
    TimePoint u = Days::startOfDay(start);
    TimePoint t = Days::startOfDay(end);
    if (u > t) throw DateRangeError(DateRangeError::Kind::endBeforeStart);
    bool weekly = granularity == ImpressionShareGranularity::weekly;
    if (weekly && !Days::isSunday(u)) u = Days::add(u, -(Days::weekday(u) - 1));
    int chunkDays = weekly ? maxWeeklyWeeks * 7 : maxDailyDays;
    std::vector<DayRange> chunks;
    while (u <= t) {
        TimePoint chunkEnd = std::min(Days::add(u, chunkDays - 1), t);
        chunks.emplace_back(u, chunkEnd);
        u = Days::add(chunkEnd, 1);
    }
    return chunks;
}

}  // namespace DateRangeSplitter

}  // namespace zentor
