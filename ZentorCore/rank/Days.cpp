/*
 * Does the day arithmetic behind report ranges. A day is held as its UTC midnight, and points in
 * time are floored to it before days are counted or named. The Days functions are the base:
 * DateRangeSplitter builds look-back ranges and request chunks on them, and ReportRangeSpec turns
 * a preset or two stored day texts into an inclusive range. ICU serves the conversions to and from
 * a named time zone, which fall back to the UTC day when ICU fails. Callers pass in today, so the
 * range code reads no clock itself.
 */
#include "ZentorCore/rank/Days.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor {

using namespace std::chrono;

namespace {

// system_clock counts nanoseconds in 64 bits, so only years 1678 to 2261 have an instant.
constexpr int firstRepresentableYear = 1678;
constexpr int lastRepresentableYear = 2261;

// Flooring rather than truncating matters before 1970: one hour before the epoch belongs to
// 1969-12-31, not to 1970-01-01.
sys_days dayOf(TimePoint date) { return floor<days>(date); }

TimePoint instant(sys_days day) { return time_point_cast<TimePoint::duration>(day); }

// Works on a single month count, so that any month number carries into the year, and then adds the
// days to the first of that month. Gives nullopt when the resulting day has no instant.
std::optional<TimePoint> composeDay(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Out-of-range months and days roll over, as a lenient calendar composes them (month 13
    // is January of the next year, day 0 the last day of the month before).
    if (year < -100000 || year > 100000 || month < -1200000 || month > 1200000 || day < -1000000 ||
        day > 1000000) {
        // Refused before any arithmetic, so that year * 12 below cannot overflow on a huge parsed
        // number.
        return std::nullopt;
    }
    // Months counted from year 0: 2025 with month 13 gives 24312, which splits into year 2026 and
    // month 1.
    std::int64_t months = year * 12 + (month - 1);
    // Rounds down for negative counts too, where plain division would round toward zero: -1 gives
    // year -1 and month 12. This keeps the month within 1 to 12.
    std::int64_t normalizedYear = months >= 0 ? months / 12 : -((-months + 11) / 12);
    std::int64_t normalizedMonth = months - normalizedYear * 12 + 1;
    // A wide margin, because the day offset of up to a million days (about 2738 years) can still
    // bring the result back into range. It also keeps the year within what std::chrono::year can
    // hold.
    if (normalizedYear < firstRepresentableYear - 3000 || normalizedYear > lastRepresentableYear + 3000) {
        return std::nullopt;
    }
    sys_days first = sys_days(std::chrono::year(static_cast<int>(normalizedYear)) /
                              std::chrono::month(static_cast<unsigned>(normalizedMonth)) / 1);
    // Day 1 adds nothing and day 0 steps back one day. Day 30 of February 2025 becomes March 2.
    sys_days result = first + days(day - 1);
    int resultYear = static_cast<int>(year_month_day(result).year());
    // Must come before instant(), whose conversion to nanoseconds would overflow for years outside
    // these limits.
    if (resultYear < firstRepresentableYear || resultYear > lastRepresentableYear) return std::nullopt;
    return instant(result);
}

// The sign counts toward the width: -5 with width 4 gives "-005".
void appendPadded(std::string& out, int value, int width) {
    // As "%0Nd" writes it: the sign first, then zeros up to the width.
    char digits[16];
    // Negated as unsigned, because negating the smallest int would overflow.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
    int length = static_cast<int>(result.ptr - digits) + (value < 0 ? 1 : 0);
    if (value < 0) out.push_back('-');
    for (int i = length; i < width; ++i) out.push_back('0');
    out.append(digits, result.ptr);
}

// Gives null for an identifier ICU does not know or when the calendar cannot be built. Callers
// must test for it and fall back.
std::unique_ptr<icu::Calendar> makeCalendar(const ZonedCalendar& calendar) {
    std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(toUnicode(calendar.timeZoneId)));
    // ICU answers an unknown identifier with its "unknown" zone, which behaves like GMT, so
    // without this test a misspelled zone would pass for a real one.
    if (!zone || *zone == icu::TimeZone::getUnknown()) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone, hence release().
    auto result = std::make_unique<icu::GregorianCalendar>(zone.release(), status);
    if (U_FAILURE(status)) return nullptr;
    return result;
}

// ICU expects milliseconds since the epoch as a double.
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

// Month and day roll over as in composeDay, so "2025-13-01" reads as 2026-01-01. Hyphens only
// separate, so a minus sign is not read as part of a number.
std::optional<TimePoint> parse(std::string_view text) {
    std::vector<std::int64_t> numbers;
    std::size_t position = 0;
    // After the last piece the position becomes size + 1, which ends the loop. Empty text makes
    // one pass with an empty piece and yields no numbers.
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

// A day is a fixed 24 hours here, which holds because UTC days have no daylight saving shifts.
TimePoint add(TimePoint date, int count) { return date + days(count); }

// Both sides are floored first, so 23:59 to 00:01 of the next day counts as 1.
int daysBetween(TimePoint from, TimePoint to) {
    return static_cast<int>((dayOf(to) - dayOf(from)).count());
}

int weekday(TimePoint date) { return static_cast<int>(std::chrono::weekday(dayOf(date)).c_encoding()) + 1; }

bool isSunday(TimePoint date) { return weekday(date) == 1; }

// For 2025-06-10 23:00 UTC in "Europe/Berlin" the local date is already June 11, so the result is
// 2025-06-11 00:00 UTC.
TimePoint day(TimePoint date, const ZonedCalendar& calendar) {
    auto local = makeCalendar(calendar);
    if (!local) return startOfDay(date);
    UErrorCode status = U_ZERO_ERROR;
    local->setTime(icuMillis(date), status);
    int32_t year = local->get(UCAL_EXTENDED_YEAR, status);
    // ICU counts months from 0, composeDay from 1.
    int32_t month = local->get(UCAL_MONTH, status) + 1;
    int32_t dayOfMonth = local->get(UCAL_DATE, status);
    // One test covers all the calls above, since ICU functions do nothing once the status holds a
    // failure.
    if (U_FAILURE(status)) return startOfDay(date);
    return composeDay(year, month, dayOfMonth).value_or(startOfDay(date));
}

// The counterpart of day(): June 11, 2025 in "Europe/Berlin" gives 10:00 UTC, which day() turns
// back into June 11.
TimePoint localDate(TimePoint dayDate, const ZonedCalendar& calendar) {
    auto local = makeCalendar(calendar);
    if (!local) return dayDate;
    year_month_day ymd(dayOf(dayDate));
    // A new calendar holds the current time. Clearing it keeps its minutes, seconds and
    // milliseconds out of the result.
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

namespace DateRangeSplitter {

DayRange lookback(int days, ImpressionShareGranularity granularity, TimePoint today) {
    TimePoint t = Days::startOfDay(today);
    TimePoint y = Days::add(t, -1);
    if (granularity == ImpressionShareGranularity::daily) {
        // Zero or negative counts become one day, so the start cannot fall after yesterday.
        int n = std::max(days, 1);
        return {Days::add(y, -(n - 1)), y};
    }
    // The Saturday on or before yesterday (yesterday itself when it is a Saturday).
    TimePoint saturday = Days::add(y, -(Days::weekday(y) % 7));
    // 7 * ceil(days / 7) - 1, at least 6.
    long long k = static_cast<long long>(days) + 6;
    // For 10 days k is 16 and the offset 13, so two weeks are covered; up to 7 days give one week.
    // With yesterday on Wednesday, June 11, 2025 the range is May 25 to June 7. The sum is taken
    // in long long because adding 6 could overflow an int.
    long long offset = k >= 14 ? k - (k % 7) - 1 : 6;
    return {Days::add(saturday, -static_cast<int>(offset)), saturday};
}

// The result holds at least one chunk, as equal days still pass the loop once. Daily, January 1 to
// February 14 gives January 1-30 and January 31 to February 14.
std::vector<DayRange> split(TimePoint start, TimePoint end, ImpressionShareGranularity granularity) {
    TimePoint u = Days::startOfDay(start);
    TimePoint t = Days::startOfDay(end);
    if (u > t) throw DateRangeError(DateRangeError::Kind::endBeforeStart);
    bool weekly = granularity == ImpressionShareGranularity::weekly;
    // Only the start is aligned. The end stays as given, so the last weekly chunk may stop in the
    // middle of a week.
    if (weekly && !Days::isSunday(u)) u = Days::add(u, -(Days::weekday(u) - 1));
    int chunkDays = weekly ? maxWeeklyWeeks * 7 : maxDailyDays;
    std::vector<DayRange> chunks;
    while (u <= t) {
        // The range is inclusive, so a chunk of 30 days ends 29 days after its start.
        TimePoint chunkEnd = std::min(Days::add(u, chunkDays - 1), t);
        chunks.emplace_back(u, chunkEnd);
        u = Days::add(chunkEnd, 1);
    }
    return chunks;
}

}  // namespace DateRangeSplitter

namespace {

struct PresetInfo {
    ReportPreset preset;
    const char* raw;
    const char* title;
};

// The entries must stay in the order of the ReportPreset enumerators, because info() indexes by
// enum value. The same order feeds the preset lists, and the raw names are what toJson writes and
// fromJson accepts.
constexpr PresetInfo presetTable[] = {
    {ReportPreset::today, "today", "Today"},
    {ReportPreset::yesterday, "yesterday", "Yesterday"},
    {ReportPreset::last7, "last7", "Last 7 days"},
    {ReportPreset::last14, "last14", "Last 14 days"},
    {ReportPreset::last30, "last30", "Last 30 days"},
    {ReportPreset::last90, "last90", "Last 90 days"},
    {ReportPreset::lastWeek, "lastWeek", "Last full week (Mon-Sun)"},
    {ReportPreset::last4Weeks, "last4Weeks", "Last 4 full weeks"},
    {ReportPreset::last12Weeks, "last12Weeks", "Last 12 full weeks"},
    {ReportPreset::thisMonth, "thisMonth", "This month"},
    {ReportPreset::lastMonth, "lastMonth", "Last month"},
    {ReportPreset::last3Months, "last3Months", "Last 3 months"},
    {ReportPreset::custom, "custom", "Custom range"},
};

const PresetInfo& info(ReportPreset preset) { return presetTable[static_cast<int>(preset)]; }

// The first day of the month `monthsBack` months before the month of `today`.
TimePoint monthStart(TimePoint today, int monthsBack) {
    year_month_day ymd(dayOf(today));
    year_month ym = ymd.year() / ymd.month();
    // Subtracting from a year and month carries across the year (January 2025 less 1 is December
    // 2024) and avoids days the target month lacks.
    ym -= months(monthsBack);
    return instant(sys_days(ym / 1));
}

}  // namespace

std::string rawValue(ReportPreset preset) { return info(preset).raw; }

std::optional<ReportPreset> reportPresetFromRawValue(std::string_view text) {
    for (const auto& entry : presetTable) {
        if (text == entry.raw) return entry.preset;
    }
    return std::nullopt;
}

std::string title(ReportPreset preset) { return info(preset).title; }

// Built on the first call and kept for the life of the program, so the reference stays valid.
const std::vector<ReportPreset>& allReportPresets() {
    static const std::vector<ReportPreset> all = [] {
        std::vector<ReportPreset> out;
        for (const auto& entry : presetTable) out.push_back(entry.preset);
        return out;
    }();
    return all;
}

const std::vector<ReportPreset>& menuReportPresets() {
    static const std::vector<ReportPreset> menu = [] {
        std::vector<ReportPreset> out;
        for (const auto& entry : presetTable) {
            if (entry.preset != ReportPreset::custom) out.push_back(entry.preset);
        }
        return out;
    }();
    return menu;
}

// The order of steps matters: the end is limited first, then the start against that end, then the
// length. A start after the end collapses to one day instead of being swapped.
DayRange ReportRangeSpec::clamp(TimePoint start, TimePoint end, TimePoint today) {
    TimePoint e = std::min(Days::startOfDay(end), Days::startOfDay(today));
    TimePoint s = std::min(Days::startOfDay(start), e);
    // Too long a range loses its oldest days: 2023-01-01 to 2024-12-31 becomes 2024-01-02 to
    // 2024-12-31, which is 365 days.
    if (Days::daysBetween(s, e) + 1 > maxDays) s = Days::add(e, -(maxDays - 1));
    return {s, e};
}

ReportRangeSpec ReportRangeSpec::custom(TimePoint start, TimePoint end, TimePoint today) {
    DayRange range = clamp(start, end, today);
    return {ReportPreset::custom, range.startString(), range.endString()};
}

// The "last N days" presets end yesterday, while today and thisMonth include the current day.
DayRange ReportRangeSpec::resolve(TimePoint today) const {
    TimePoint t = Days::startOfDay(today);
    TimePoint y = Days::add(t, -1);
    // The Monday on or before today: Monday (2) goes back 0 days, Wednesday (4) 2 and Sunday (1)
    // 6. For Wednesday, June 11, 2025 it is June 9, so lastWeek is June 2 to 8.
    TimePoint m = Days::add(t, -((Days::weekday(t) + 5) % 7));
    switch (preset) {
        case ReportPreset::today: return {t, t};
        case ReportPreset::yesterday: return {y, y};
        case ReportPreset::last7: return {Days::add(y, -6), y};
        case ReportPreset::last14: return {Days::add(y, -13), y};
        case ReportPreset::last30: return {Days::add(y, -29), y};
        case ReportPreset::last90: return {Days::add(y, -89), y};
        case ReportPreset::lastWeek: return {Days::add(m, -7), Days::add(m, -1)};
        case ReportPreset::last4Weeks: return {Days::add(m, -28), Days::add(m, -1)};
        case ReportPreset::last12Weeks: return {Days::add(m, -84), Days::add(m, -1)};
        case ReportPreset::thisMonth: return {monthStart(t, 0), t};
        // The day before the first of this month is the last of the previous one, whatever its
        // length.
        case ReportPreset::lastMonth: return {monthStart(t, 1), Days::add(monthStart(t, 0), -1)};
        case ReportPreset::last3Months: return {monthStart(t, 3), Days::add(monthStart(t, 0), -1)};
        case ReportPreset::custom: {
            std::optional<TimePoint> start = customStart ? Days::parse(*customStart) : std::nullopt;
            std::optional<TimePoint> end = customEnd ? Days::parse(*customEnd) : std::nullopt;
            // Clamped again at each call, since the stored texts may come from JSON or from an
            // earlier day.
            if (start && end) return clamp(*start, *end, t);
            // The recursion ends at once, as a default spec has the preset last7.
            return ReportRangeSpec{}.resolve(today);
        }
    }
    return ReportRangeSpec{}.resolve(today);
}

std::string ReportRangeSpec::title(TimePoint today) const {
    // Qualified because this member hides the free function of the same name.
    if (preset != ReportPreset::custom) return zentor::title(preset);
    DayRange range = resolve(today);
    if (range.dayCount() == 1) return range.startString();
    return range.startString() + " to " + range.endString();
}

Json ReportRangeSpec::toJson() const {
    Json json = Json::object();
    json["preset"] = rawValue(preset);
    putOptional(json, "customStart", customStart);
    putOptional(json, "customEnd", customEnd);
    return json;
}

// Does not check that the custom texts are days; resolve() handles unreadable ones.
ReportRangeSpec ReportRangeSpec::fromJson(const Json& json) {
    requireObject(json);
    const Json* presetValue = member(json, "preset");
    if (presetValue == nullptr || !presetValue->is_string()) throw JSONDecodingError("preset");
    auto preset = reportPresetFromRawValue(presetValue->get<std::string>());
    if (!preset) throw JSONDecodingError("Unknown report preset \"" + presetValue->get<std::string>() + "\".");
    ReportRangeSpec spec;
    spec.preset = *preset;
    // An absent key and a null both mean no value, but another type is an error that names the
    // key.
    auto optionalText = [&](const char* key) -> std::optional<std::string> {
        const Json* value = member(json, key);
        if (value == nullptr || value->is_null()) return std::nullopt;
        if (!value->is_string()) throw JSONDecodingError(key);
        return value->get<std::string>();
    };
    spec.customStart = optionalText("customStart");
    spec.customEnd = optionalText("customEnd");
    return spec;
}

}  // namespace zentor
