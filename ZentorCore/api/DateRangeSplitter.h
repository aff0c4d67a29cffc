#pragma once

#include "ZentorCore/api/ImpressionShare.h"
#include "ZentorCore/platform/Days.h"

#include <vector>

namespace zentor {

// The look-back range of a rank check, and the cutting of a long range into the chunks the
// impression-share report accepts.
namespace DateRangeSplitter {

inline constexpr int maxDailyDays = 30;   // longest chunk of a daily request
inline constexpr int maxWeeklyWeeks = 4;  // longest chunk of a weekly request (28 days)

// Daily: the `days` days (at least 1) that end yesterday. Weekly: whole Sunday-to-Saturday
// weeks (at least one, enough to cover `days`) ending with the last completed Saturday.
DayRange lookback(int days, ImpressionShareGranularity granularity, TimePoint today);

// Consecutive chunks of at most 30 days (daily) or 4 weeks (weekly, the first moved back to
// its Sunday) covering the days from `start` to `end`. Throws DateRangeError when the end's
// day is before the start's.
std::vector<DayRange> split(TimePoint start, TimePoint end, ImpressionShareGranularity granularity);

}  // namespace DateRangeSplitter

}  // namespace zentor
