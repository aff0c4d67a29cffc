#pragma once

#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Error.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentor {

// Apple Ads reports are asked for and answered in whole UTC days. A day is the instant
// 00:00:00 UTC of that day; operations that take a point in time use the UTC day it falls in.

// A Gregorian calendar in one time zone, such as the user's. Only the local-date
// conversions of Days need it; everything else is plain UTC.
struct ZonedCalendar {
    std::string timeZoneId;  // an IANA identifier such as "Europe/Berlin" or "UTC"

    // The user's current time zone.
    static ZonedCalendar current();
};

namespace Days {

// "2025-06-11": the one text form of a day the core writes (request bodies, cache names, keys).
std::string string(TimePoint date);

// The start of the day of a "year-month-day" text. Pieces between hyphens that are not
// decimal integers are skipped ("x-2025-06-01" reads); exactly three numbers must remain.
std::optional<TimePoint> parse(std::string_view text);

TimePoint startOfDay(TimePoint date);

// Moved by a signed number of days; the time of day is kept.
TimePoint add(TimePoint date, int days);

// Whole days from the first date's day to the second's; negative when the second is earlier.
int daysBetween(TimePoint from, TimePoint to);

// 1 (Sunday) to 7 (Saturday).
int weekday(TimePoint date);
bool isSunday(TimePoint date);

// The first day of the month `monthsBack` months before the month of `date`.
TimePoint monthStart(TimePoint date, int monthsBack = 0);

// The UTC day with the same year, month and day as `date` has in `calendar`.
TimePoint day(TimePoint date, const ZonedCalendar& calendar);

// 12:00 in `calendar` of the day's year, month and day, for local date pickers (noon keeps the
// shown date stable whatever the zone offset). The day itself when the calendar cannot do it.
TimePoint localDate(TimePoint day, const ZonedCalendar& calendar);

// The hour (0 to 23) and minute of `date` on the clocks of `calendar`; UTC's when the
// calendar cannot tell.
std::pair<int, int> hourAndMinute(TimePoint date, const ZonedCalendar& calendar);

}  // namespace Days

// An inclusive range of days.
struct DayRange {
    TimePoint start;
    TimePoint end;

    DayRange() = default;
    DayRange(TimePoint start, TimePoint end) : start(start), end(end) {}

    int dayCount() const { return Days::daysBetween(start, end) + 1; }
    std::string startString() const { return Days::string(start); }
    std::string endString() const { return Days::string(end); }

    friend bool operator==(const DayRange&, const DayRange&) = default;
};

class DateRangeError : public Error {
public:
    enum class Kind { endBeforeStart };
    explicit DateRangeError(Kind kind) : Error("The end day is before the start day."), kind(kind) {}
    Kind kind;
    friend bool operator==(const DateRangeError& a, const DateRangeError& b) { return a.kind == b.kind; }
};

}  // namespace zentor
