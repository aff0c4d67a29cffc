#include "ZentorCore/rank/RefreshRules.h"

#include "ZentorCore/platform/ICUText.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace zentor {

namespace RefreshPolicy {

bool shouldFetch(bool hasCache, bool force, bool visible) { return force || (!hasCache && visible); }

bool shouldAutoRefresh(TimePoint savedAt, TimePoint now, std::chrono::seconds maxAge, bool alreadyLoading,
                       std::optional<TimePoint> lastAttempt) {
    if (alreadyLoading) return false;
    if (!(now - savedAt > maxAge)) return false;
    if (!lastAttempt) return true;
    return now - *lastAttempt >= maxAge;
}

}  // namespace RefreshPolicy

namespace RefreshConfirmation {

std::string text(bool changed) { return changed ? "Refreshed" : "Refreshed \xC2\xB7 no changes"; }

}  // namespace RefreshConfirmation

namespace UpdatedLabel {

namespace {

// The largest calendar unit with a non-zero count between the two dates, and that count.
std::optional<std::pair<URelativeDateTimeUnit, double>> largestUnit(UDate earlier, UDate later) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createDefault(), status);
    if (U_FAILURE(status)) return std::nullopt;
    calendar.setTime(earlier, status);
    const std::pair<UCalendarDateFields, URelativeDateTimeUnit> units[] = {
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},         {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
        {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK}, {UCAL_DATE, UDAT_REL_UNIT_DAY},
        {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},  {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    };
    for (const auto& [field, unit] : units) {
        int32_t count = calendar.fieldDifference(later, field, status);
        if (U_FAILURE(status)) return std::nullopt;
        if (count != 0) return std::make_pair(unit, static_cast<double>(count));
    }
    return std::nullopt;
}

}  // namespace

std::string text(TimePoint date, TimePoint now) {
    if (now - date < std::chrono::seconds(60)) return "Updated just now";

    auto millis = [](TimePoint t) {
        return static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
    };
    auto unit = largestUnit(millis(date), millis(now));
    if (!unit) return "Updated just now";

    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(icu::Locale::getEnglish(), nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status)) return "Updated just now";
    icu::UnicodeString phrase;
    formatter.formatNumeric(-unit->second, unit->first, phrase, status);  // negative: in the past
    if (U_FAILURE(status)) return "Updated just now";
    return "Updated " + toUTF8(phrase);
}

bool isStale(TimePoint date, TimePoint now) { return now - date > staleAfter; }

}  // namespace UpdatedLabel

}  // namespace zentor
