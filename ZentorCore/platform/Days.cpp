/*
 * Turns instants into UTC days, day texts and local wall-clock dates, and back. Most functions cut
 * an instant to its UTC day with dayOf, work on calendar fields, and return midnight through
 * instant. Days built from loose numbers, whether read from a text or from an ICU calendar, go
 * through composeDay, which rolls fields over and checks the range. The functions that take a
 * ZonedCalendar build a new ICU calendar on each call and fall back to a UTC result or to their
 * input when ICU fails.
 */
#include "ZentorCore/platform/Days.h"

#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/NumberText.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace zentor {

using namespace std::chrono;

namespace {

// system_clock counts nanoseconds in 64 bits, so only years 1678 to 2261 have an instant.
constexpr int firstRepresentableYear = 1678;
// 64 bits of nanoseconds reach about 292 years either side of 1970, so 1677 and 2262 fit only in
// part and are left out.
constexpr int lastRepresentableYear = 2261;

// floor, not a cast, keeps instants before 1970 in their own day: 1969-12-31 18:00 is minus six
// hours and must give day -1, not day 0.
sys_days dayOf(TimePoint date) { return floor<days>(date); }

TimePoint instant(sys_days day) { return time_point_cast<TimePoint::duration>(day); }

std::optional<TimePoint> composeDay(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Out-of-range months and days roll over, as a lenient calendar composes them (month 13
    // is January of the next year, day 0 the last day of the month before).
    if (year < -100000 || year > 100000 || month < -1200000 || month > 1200000 || day < -1000000 || day > 1000000) {
        // Bounding the raw numbers first keeps the products and casts below from overflowing on
        // huge parsed values.
        return std::nullopt;
    }
    // Months counted from January of year 0. For 2025 and month 13 this is 24312, which splits
    // into year 2026 and month 1.
    std::int64_t months = year * 12 + (month - 1);
    // Division rounded down for negative counts too: -1 gives year -1 and month 12, where plain
    // division would give year 0 and month 0.
    std::int64_t normalizedYear = months >= 0 ? months / 12 : -((-months + 11) / 12);
    std::int64_t normalizedMonth = months - normalizedYear * 12 + 1;
    // A million days is about 2738 years, so the day offset can still bring a year this far
    // outside back into range. The final check is on the result.
    if (normalizedYear < firstRepresentableYear - 3000 || normalizedYear > lastRepresentableYear + 3000) {
        return std::nullopt;
    }
    sys_days first = sys_days(std::chrono::year(static_cast<int>(normalizedYear)) /
                              std::chrono::month(static_cast<unsigned>(normalizedMonth)) / 1);
    sys_days result = first + days(day - 1);
    int resultYear = static_cast<int>(year_month_day(result).year());
    // Must come before instant, whose conversion to nanoseconds would overflow outside these
    // years.
    if (resultYear < firstRepresentableYear || resultYear > lastRepresentableYear) return std::nullopt;
    return instant(result);
}

// The sign counts towards the width: -5 at width 4 becomes "-005".
void appendPadded(std::string& out, int value, int width) {
    // As "%0Nd" writes it: the sign first, then zeros up to the width.
    char digits[16];
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
    int length = static_cast<int>(result.ptr - digits) + (value < 0 ? 1 : 0);
    if (value < 0) out.push_back('-');
    for (int i = length; i < width; ++i) out.push_back('0');
    out.append(digits, result.ptr);
}

// Returns null when the zone is unknown or ICU reports an error; callers then use their fallback.
std::unique_ptr<icu::Calendar> makeCalendar(const ZonedCalendar& calendar) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toUnicode(calendar.timeZoneId)));
    // ICU answers an unrecognized identifier with its "unknown" zone, which behaves like GMT, so a
    // null test alone would miss it.
    if (!zone || *zone == icu::TimeZone::getUnknown()) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    // The calendar adopts the zone, hence release.
    auto result = std::make_unique<icu::GregorianCalendar>(zone.release(), status);
    if (U_FAILURE(status)) return nullptr;
    return result;
}

double icuMillis(TimePoint date) {
    return static_cast<double>(duration_cast<milliseconds>(date.time_since_epoch()).count());
}

}  // namespace

ZonedCalendar ZonedCalendar::current() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    if (zone) zone->getID(id);
    std::string text = toUTF8(id);
    if (text.empty()) text = "UTC";
    return {text};
}

namespace Days {

std::string string(TimePoint date) {
    year_month_day ymd(dayOf(date));
    std::string out;
    out.reserve(10);
    appendPadded(out, static_cast<int>(ymd.year()), 4);
    out.push_back('-');
    appendPadded(out, static_cast<int>(static_cast<unsigned>(ymd.month())), 2);
    out.push_back('-');
    appendPadded(out, static_cast<int>(static_cast<unsigned>(ymd.day())), 2);
    return out;
}

// Empty pieces are skipped, so a leading hyphen is not a minus sign. Out-of-range fields roll over
// in composeDay: "2025-13-01" reads as 2026-01-01.
std::optional<TimePoint> parse(std::string_view text) {
    std::vector<std::int64_t> numbers;
    std::size_t position = 0;
    while (position <= text.size()) {
        std::size_t hyphen = text.find('-', position);
        if (hyphen == std::string_view::npos) hyphen = text.size();
        std::string_view piece = text.substr(position, hyphen - position);
        if (!piece.empty()) {
            if (auto number = parseInt(piece)) numbers.push_back(*number);
        }
        position = hyphen + 1;
    }
    if (numbers.size() != 3) return std::nullopt;
    return composeDay(numbers[0], numbers[1], numbers[2]);
}

TimePoint startOfDay(TimePoint date) { return instant(dayOf(date)); }

TimePoint add(TimePoint date, int count) { return date + days(count); }

// Both ends are cut to days first, so 23:59 to 00:01 the next morning counts as 1.
int daysBetween(TimePoint from, TimePoint to) { return static_cast<int>((dayOf(to) - dayOf(from)).count()); }

int weekday(TimePoint date) { return static_cast<int>(std::chrono::weekday(dayOf(date)).c_encoding()) + 1; }

bool isSunday(TimePoint date) { return weekday(date) == 1; }

TimePoint monthStart(TimePoint date, int monthsBack) {
    year_month_day ymd(dayOf(date));
    year_month ym = ymd.year() / ymd.month();
    // Stepping a year and month avoids days that do not exist: one month back from 31 March is 1
    // February.
    ym -= months(monthsBack);
    return instant(sys_days(ym / 1));
}

// At 23:30 UTC on 10 June a Berlin calendar already shows 11 June, so the result is 00:00 UTC on
// 11 June.
TimePoint day(TimePoint date, const ZonedCalendar& calendar) {
    auto local = makeCalendar(calendar);
    if (!local) return startOfDay(date);
    UErrorCode status = U_ZERO_ERROR;
    local->setTime(icuMillis(date), status);
    int32_t year = local->get(UCAL_EXTENDED_YEAR, status);
    // ICU numbers months from 0.
    int32_t month = local->get(UCAL_MONTH, status) + 1;
    int32_t dayOfMonth = local->get(UCAL_DATE, status);
    // ICU calls do nothing once status holds a failure, so one check covers all of them.
    if (U_FAILURE(status)) return startOfDay(date);
    return composeDay(year, month, dayOfMonth).value_or(startOfDay(date));
}

std::pair<int, int> hourAndMinute(TimePoint date, const ZonedCalendar& calendar) {
    const auto utc = [&] {
        const hh_mm_ss time(floor<seconds>(date) - floor<days>(date));
        return std::pair<int, int>(static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
    };
    auto local = makeCalendar(calendar);
    if (!local) return utc();
    UErrorCode status = U_ZERO_ERROR;
    local->setTime(icuMillis(date), status);
    const int32_t hour = local->get(UCAL_HOUR_OF_DAY, status);
    const int32_t minute = local->get(UCAL_MINUTE, status);
    if (U_FAILURE(status)) return utc();
    return {hour, minute};
}

TimePoint localDate(TimePoint dayDate, const ZonedCalendar& calendar) {
    auto local = makeCalendar(calendar);
    if (!local) return dayDate;
    year_month_day ymd(dayOf(dayDate));
    // A new calendar holds the current time; without clearing it, the present minutes and seconds
    // would leak into the result.
    local->clear();
    local->set(UCAL_EXTENDED_YEAR, static_cast<int>(ymd.year()));
    local->set(UCAL_MONTH, static_cast<int>(static_cast<unsigned>(ymd.month())) - 1);
    local->set(UCAL_DATE, static_cast<int>(static_cast<unsigned>(ymd.day())));
    local->set(UCAL_HOUR_OF_DAY, 12);
    UErrorCode status = U_ZERO_ERROR;
    UDate millis = local->getTime(status);
    if (U_FAILURE(status)) return dayDate;
    return TimePoint(duration_cast<TimePoint::duration>(milliseconds(static_cast<std::int64_t>(millis))));
}

}  // namespace Days

}  // namespace zentor
