#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZentorCore/api/ImpressionShare.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Error.h"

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

// The UTC day with the same year, month and day as `date` has in `calendar`.
TimePoint day(TimePoint date, const ZonedCalendar& calendar);

// 12:00 in `calendar` of the day's year, month and day, for local date pickers (noon keeps the
// shown date stable whatever the zone offset). The day itself when the calendar cannot do it.
TimePoint localDate(TimePoint day, const ZonedCalendar& calendar);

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

// The report range the user picks for the campaign drill-down.
enum class ReportPreset {
    today,
    yesterday,
    last7,
    last14,
    last30,
    last90,
    lastWeek,
    last4Weeks,
    last12Weeks,
    thisMonth,
    lastMonth,
    last3Months,
    custom,
};

std::string rawValue(ReportPreset preset);
std::optional<ReportPreset> reportPresetFromRawValue(std::string_view text);  // exact match only
std::string title(ReportPreset preset);
const std::vector<ReportPreset>& allReportPresets();
// Every preset but `custom`, in menu order.
const std::vector<ReportPreset>& menuReportPresets();

struct ReportRangeSpec {
    ReportPreset preset = ReportPreset::last7;
    std::optional<std::string> customStart;  // day text; only for `custom`
    std::optional<std::string> customEnd;

    static constexpr int maxDays = 365;

    // Last 7 days.
    static ReportRangeSpec defaultSpec() { return {}; }

    // The end no later than today, the start no later than the end, and at most 365 days.
    static DayRange clamp(TimePoint start, TimePoint end, TimePoint today);
    // A custom spec holding the clamped days.
    static ReportRangeSpec custom(TimePoint start, TimePoint end, TimePoint today);

    // The range for the day `today`; a custom spec without two readable days resolves as last7.
    DayRange resolve(TimePoint today) const;
    // The text of the report range button.
    std::string title(TimePoint today) const;

    // {"preset": raw value, "customStart"?, "customEnd"?}. Reading throws JSONDecodingError for
    // a missing or unknown preset.
    Json toJson() const;
    static ReportRangeSpec fromJson(const Json& json);

    friend bool operator==(const ReportRangeSpec&, const ReportRangeSpec&) = default;
};

}  // namespace zentor

template <>
struct std::hash<zentor::ReportRangeSpec> {
    std::size_t operator()(const zentor::ReportRangeSpec& spec) const noexcept {
        std::size_t h = std::hash<int>()(static_cast<int>(spec.preset));
        auto mix = [&h](const std::optional<std::string>& text) {
            h = h * 31 + (text ? std::hash<std::string>()(*text) + 1 : 0);
        };
        mix(spec.customStart);
        mix(spec.customEnd);
        return h;
    }
};
