/*
 * Checks the day arithmetic behind report ranges: reading and writing UTC days, looking back from
 * today, splitting long ranges into pieces, and resolving presets and custom ranges. The helpers
 * turn ranges into "start..end" text, so one comparison covers both ends. Many inputs carry a time
 * of day, because the resulting ranges must depend on the UTC day alone. The last tests cover how
 * a range choice is stored as JSON, compared and hashed.
 */
#include "ZentorCore/api/DateRangeSplitter.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/rank/ReportRange.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace zentor {
namespace {

using namespace std::chrono_literals;

// Turns a day text into a time point. An unreadable text records a failure and gives a default
// time point, so a typing error in a test table is reported instead of an empty optional being
// read.
TimePoint day(const std::string& text) {
    auto parsed = Days::parse(text);
    if (!parsed) ADD_FAILURE() << "unreadable day " << text;
    return parsed.value_or(TimePoint{});
}

std::string text(const DayRange& range) { return range.startString() + ".." + range.endString(); }

std::vector<std::string> texts(const std::vector<DayRange>& ranges) {
    std::vector<std::string> out;
    for (const auto& range : ranges) out.push_back(text(range));
    return out;
}

TEST(Days, DayTextIsZeroPaddedUTC) {
    EXPECT_EQ(Days::string(day("2025-06-11")), "2025-06-11");
    // A point late in the UTC day still belongs to that day, and early years keep four digits.
    EXPECT_EQ(Days::string(day("2025-06-11") + 23h + 59min), "2025-06-11");
    EXPECT_EQ(Days::string(day("1900-01-05")), "1900-01-05");
    EXPECT_EQ(Days::string(day("2025-12-31") + 24h), "2026-01-01");
}

TEST(Days, ParseRules) {
    struct Case {
        const char* input;
        const char* expected;  // nullptr: no day
    };
    // The results fit one rule: the text is cut at hyphens, parts that are not plain numbers drop
    // out, and exactly three numbers must be left. So "x-2025-06-01" is a day, "2025-06-1x" has
    // only two numbers left, and "2025-06-01-02" has four. In the last two rows month 13 becomes
    // January of the next year, and day 0 of March becomes the last day of February.
    const std::vector<Case> cases = {
        {"2025-06-11", "2025-06-11"},
        {"2025-6-1", "2025-06-01"},
        {"+2025-+06-01", "2025-06-01"},
        {"x-2025-06-01", "2025-06-01"},
        {"2025--06-01", "2025-06-01"},
        {"2025-06", nullptr},
        {"2025-06-01-02", nullptr},
        {"", nullptr},
        {"2025-06-1x", nullptr},
        {"2025-06- 1", nullptr},
        // Out-of-range numbers roll over rather than fail.
        {"2025-13-01", "2026-01-01"},
        {"2025-03-00", "2025-02-28"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto parsed = Days::parse(c.input);
        if (c.expected == nullptr) {
            EXPECT_FALSE(parsed.has_value());
        } else {
            // ASSERT leaves the test when there is no day, because the next lines read the
            // optional.
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(Days::string(*parsed), c.expected);
            // A parsed day is the first instant of its UTC day, which the range comparisons
            // elsewhere in these tests build on.
            EXPECT_EQ(*parsed, Days::startOfDay(*parsed));
        }
    }
}

TEST(Days, Arithmetic) {
    TimePoint wednesday = day("2025-06-11");
    EXPECT_EQ(Days::add(wednesday + 5h, 3), day("2025-06-14") + 5h);  // time of day kept
    EXPECT_EQ(Days::add(wednesday, -11), day("2025-05-31"));
    // Calendar days are counted, not elapsed time: from 23:00 to the next midnight is one hour but
    // 1 day, the reverse is -1, and ten hours within one day are 0.
    EXPECT_EQ(Days::daysBetween(wednesday + 23h, day("2025-06-12")), 1);
    EXPECT_EQ(Days::daysBetween(day("2025-06-12"), wednesday + 23h), -1);
    EXPECT_EQ(Days::daysBetween(wednesday, wednesday + 10h), 0);
    // Weekdays are numbered from Sunday as 1 to Saturday as 7, so Wednesday is 4.
    EXPECT_EQ(Days::weekday(wednesday), 4);
    EXPECT_EQ(Days::weekday(day("2025-06-15")), 1);
    EXPECT_EQ(Days::weekday(day("2025-06-14")), 7);
    EXPECT_TRUE(Days::isSunday(day("2025-06-15") + 20h));
    EXPECT_FALSE(Days::isSunday(day("2025-06-14") + 23h));
    // Both ends belong to a range, so a day to itself counts 1 and 1 to 7 June counts 7.
    EXPECT_EQ(DayRange(wednesday, wednesday).dayCount(), 1);
    EXPECT_EQ(DayRange(day("2025-06-01"), day("2025-06-07")).dayCount(), 7);
}

TEST(Days, LocalCalendarConversions) {
    // 2025-06-11 03:00 UTC is still 2025-06-10 in Honolulu (UTC-10), already the 11th in Tokyo.
    TimePoint instant = day("2025-06-11") + 3h;
    EXPECT_EQ(Days::string(Days::day(instant, {"Pacific/Honolulu"})), "2025-06-10");
    // The result is the UTC start of the local date, so it can be compared with other days without
    // knowing the zone any more.
    EXPECT_EQ(Days::day(instant, {"Asia/Tokyo"}), day("2025-06-11"));
    EXPECT_EQ(Days::day(instant, {"UTC"}), day("2025-06-11"));

    // Noon local time in a UTC-10 zone is 22:00 UTC of the same date.
    EXPECT_EQ(Days::localDate(day("2025-06-11"), {"Pacific/Honolulu"}), day("2025-06-11") + 22h);
    // In UTC, noon is 12:00 of the day itself. In Kiritimati, 14 hours ahead, noon of 11 June is
    // 22:00 UTC of 10 June, so the round trip below has to read it with the same calendar; UTC
    // would give 10 June.
    EXPECT_EQ(Days::localDate(day("2025-06-11"), {"UTC"}), day("2025-06-11") + 12h);
    // It reads back as the same day in that calendar.
    EXPECT_EQ(Days::day(Days::localDate(day("2025-06-11"), {"Pacific/Kiritimati"}), {"Pacific/Kiritimati"}),
              day("2025-06-11"));
    // A calendar that cannot be made leaves the day unchanged.
    EXPECT_EQ(Days::localDate(day("2025-06-11"), {"Not/AZone"}), day("2025-06-11"));
}

TEST(DateRangeSplitter, Lookback) {
    struct Case {
        const char* today;
        int days;
        ImpressionShareGranularity granularity;
        const char* expected;
    };
    const auto daily = ImpressionShareGranularity::daily;
    const auto weekly = ImpressionShareGranularity::weekly;
    // A daily window ends yesterday; a weekly one ends on the last Saturday before today and is
    // made of whole Sunday-to-Saturday weeks. The day count is rounded up to weeks: 8 days on 11
    // June need two weeks, 25 May to 7 June, and 30 days need five, from 4 May. Counts below 1 act
    // like 1 in both modes.
    const std::vector<Case> cases = {
        {"2025-06-11", 7, daily, "2025-06-04..2025-06-10"},
        {"2025-06-11", 1, daily, "2025-06-10..2025-06-10"},
        {"2025-06-11", 0, daily, "2025-06-10..2025-06-10"},
        {"2025-06-11", -5, daily, "2025-06-10..2025-06-10"},
        {"2025-06-11", 7, weekly, "2025-06-01..2025-06-07"},
        {"2025-06-11", 1, weekly, "2025-06-01..2025-06-07"},
        {"2025-06-11", 0, weekly, "2025-06-01..2025-06-07"},
        {"2025-06-11", 8, weekly, "2025-05-25..2025-06-07"},
        {"2025-06-11", 10, weekly, "2025-05-25..2025-06-07"},
        {"2025-06-11", 14, weekly, "2025-05-25..2025-06-07"},
        {"2025-06-11", 15, weekly, "2025-05-18..2025-06-07"},
        {"2025-06-11", 30, weekly, "2025-05-04..2025-06-07"},
        // Sunday: yesterday was the Saturday ending a complete week.
        {"2025-06-15", 7, weekly, "2025-06-08..2025-06-14"},
        // Saturday: the current week is not complete yet.
        {"2025-06-14", 7, weekly, "2025-06-01..2025-06-07"},
        {"2025-06-16", 7, weekly, "2025-06-08..2025-06-14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " days " + std::to_string(c.days) +
                     (c.granularity == weekly ? " weekly" : " daily"));
        // The time of day of "today" does not matter.
        EXPECT_EQ(text(DateRangeSplitter::lookback(c.days, c.granularity, day(c.today) + 17h)), c.expected);
    }
}

TEST(DateRangeSplitter, Split) {
    struct Case {
        const char* start;
        const char* end;
        ImpressionShareGranularity granularity;
        std::vector<std::string> expected;
    };
    const auto daily = ImpressionShareGranularity::daily;
    const auto weekly = ImpressionShareGranularity::weekly;
    // Pieces follow each other without gap or overlap, and the last one takes what is left. Daily
    // pieces hold at most 30 days: 1 January to 15 March is 74 days, so 30, 30 and 14. Weekly
    // pieces hold at most 28 days, and the start first moves back to its Sunday, here from 4 to 1
    // June. The end is not moved, so a weekly piece may stop in the middle of a week.
    const std::vector<Case> cases = {
        {"2025-01-01",
         "2025-03-15",
         daily,
         {"2025-01-01..2025-01-30", "2025-01-31..2025-03-01", "2025-03-02..2025-03-15"}},
        {"2025-01-01", "2025-01-30", daily, {"2025-01-01..2025-01-30"}},
        {"2025-01-01", "2025-01-31", daily, {"2025-01-01..2025-01-30", "2025-01-31..2025-01-31"}},
        {"2025-06-04", "2025-06-04", daily, {"2025-06-04..2025-06-04"}},
        {"2025-06-04", "2025-07-20", weekly, {"2025-06-01..2025-06-28", "2025-06-29..2025-07-20"}},
        {"2025-06-04", "2025-06-04", weekly, {"2025-06-01..2025-06-04"}},
        {"2025-06-01", "2025-06-28", weekly, {"2025-06-01..2025-06-28"}},
        {"2025-06-01", "2025-06-29", weekly, {"2025-06-01..2025-06-28", "2025-06-29..2025-06-29"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.end);
        // The start carries 9 hours and the end only 1. For the one-day ranges the end instant
        // therefore lies before the start instant, and the split works only because it compares
        // days.
        EXPECT_EQ(texts(DateRangeSplitter::split(day(c.start) + 9h, day(c.end) + 1h, c.granularity)), c.expected);
    }
}

TEST(DateRangeSplitter, EndBeforeStartThrows) {
    for (auto granularity : {ImpressionShareGranularity::daily, ImpressionShareGranularity::weekly}) {
        try {
            // The end is just one hour short of 5 June but still belongs to 4 June, which is
            // enough to be refused.
            DateRangeSplitter::split(day("2025-06-05"), day("2025-06-04") + 23h, granularity);
            // Reached only when nothing was thrown; without this line the test would then pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const DateRangeError& error) {
            EXPECT_EQ(error.kind, DateRangeError::Kind::endBeforeStart);
        }
    }
}

TEST(ReportPreset, RawValuesTitlesAndMenu) {
    EXPECT_EQ(allReportPresets().size(), 13u);
    EXPECT_EQ(menuReportPresets().size(), 12u);
    EXPECT_EQ(menuReportPresets().front(), ReportPreset::today);
    EXPECT_EQ(menuReportPresets().back(), ReportPreset::last3Months);
    // The JSON form of a range choice stores this raw value, so each one must lead back to its own
    // preset.
    for (auto preset : allReportPresets()) {
        SCOPED_TRACE(rawValue(preset));
        EXPECT_EQ(reportPresetFromRawValue(rawValue(preset)), preset);
    }
    EXPECT_EQ(rawValue(ReportPreset::last4Weeks), "last4Weeks");
    EXPECT_EQ(title(ReportPreset::lastWeek), "Last full week (Mon-Sun)");
    EXPECT_EQ(title(ReportPreset::custom), "Custom range");
    // Raw values are matched exactly: another case or a trailing space finds no preset.
    EXPECT_FALSE(reportPresetFromRawValue("Last7").has_value());
    EXPECT_FALSE(reportPresetFromRawValue("last7 ").has_value());
}

TEST(ReportRangeSpec, PresetsResolve) {
    struct Case {
        ReportPreset preset;
        const char* today;
        const char* expected;
    };
    // The presets that count days end yesterday, while today and thisMonth include today. A week
    // counts only once its Sunday is past: on Sunday 15 June lastWeek still gives 2 to 8 June.
    // last4Weeks and last12Weeks end on that same Sunday and cover 28 and 84 days. lastMonth and
    // last3Months use whole calendar months and can reach into the year before.
    const std::vector<Case> cases = {
        {ReportPreset::today, "2025-06-11", "2025-06-11..2025-06-11"},
        {ReportPreset::yesterday, "2025-06-11", "2025-06-10..2025-06-10"},
        {ReportPreset::last7, "2025-06-11", "2025-06-04..2025-06-10"},
        {ReportPreset::last14, "2025-06-11", "2025-05-28..2025-06-10"},
        {ReportPreset::last30, "2025-06-11", "2025-05-12..2025-06-10"},
        {ReportPreset::last90, "2025-06-11", "2025-03-13..2025-06-10"},
        // Monday-to-Sunday weeks, the same on Monday, Wednesday and Sunday.
        {ReportPreset::lastWeek, "2025-06-09", "2025-06-02..2025-06-08"},
        {ReportPreset::lastWeek, "2025-06-11", "2025-06-02..2025-06-08"},
        {ReportPreset::lastWeek, "2025-06-15", "2025-06-02..2025-06-08"},
        {ReportPreset::last4Weeks, "2025-06-09", "2025-05-12..2025-06-08"},
        {ReportPreset::last4Weeks, "2025-06-15", "2025-05-12..2025-06-08"},
        {ReportPreset::last12Weeks, "2025-06-11", "2025-03-17..2025-06-08"},
        {ReportPreset::last12Weeks, "2025-06-15", "2025-03-17..2025-06-08"},
        {ReportPreset::thisMonth, "2025-06-11", "2025-06-01..2025-06-11"},
        {ReportPreset::thisMonth, "2025-06-01", "2025-06-01..2025-06-01"},
        {ReportPreset::lastMonth, "2025-06-11", "2025-05-01..2025-05-31"},
        {ReportPreset::lastMonth, "2025-03-15", "2025-02-01..2025-02-28"},
        {ReportPreset::lastMonth, "2025-01-15", "2024-12-01..2024-12-31"},
        {ReportPreset::last3Months, "2025-06-11", "2025-03-01..2025-05-31"},
        {ReportPreset::last3Months, "2025-02-10", "2024-11-01..2025-01-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.preset) + " on " + c.today);
        ReportRangeSpec spec{c.preset, std::nullopt, std::nullopt};
        EXPECT_EQ(text(spec.resolve(day(c.today) + 13h)), c.expected);
        // A preset is titled by its name; the custom ranges in the next test are titled by their
        // days.
        EXPECT_EQ(spec.title(day(c.today)), title(c.preset));
    }
}

TEST(ReportRangeSpec, CustomRangesAreClamped) {
    struct Case {
        // The days are optional text, so one can be missing or unreadable. A single readable day
        // is not used: with only the end 2025-06-03 the result is still 4 to 10 June.
        std::optional<std::string> start;
        std::optional<std::string> end;
        const char* expected;
        const char* title;
    };
    // The order of the cuts matters. The end is cut first, from 30 to 11 June 2025, and the start
    // is then counted back from the new end, which gives 12 June 2024, or 365 days with both ends.
    // A start of 11 June 2024 would make 366 days and moves by one. The title names a single day
    // once instead of writing "to".
    const std::vector<Case> cases = {
        {"2025-06-01", "2025-06-05", "2025-06-01..2025-06-05", "2025-06-01 to 2025-06-05"},
        {"2025-06-10", "2025-06-10", "2025-06-10..2025-06-10", "2025-06-10"},
        // End cut to today, then at most 365 days.
        {"2024-01-01", "2025-06-30", "2024-06-12..2025-06-11", "2024-06-12 to 2025-06-11"},
        {"2024-06-12", "2025-06-11", "2024-06-12..2025-06-11", "2024-06-12 to 2025-06-11"},
        {"2024-06-11", "2025-06-11", "2024-06-12..2025-06-11", "2024-06-12 to 2025-06-11"},
        // A start after the end gives the end day alone.
        {"2025-06-09", "2025-06-03", "2025-06-03..2025-06-03", "2025-06-03"},
        // Without two readable days the picker shows the last 7 days.
        {std::nullopt, "2025-06-03", "2025-06-04..2025-06-10", "2025-06-04 to 2025-06-10"},
        {"someday", "2025-06-03", "2025-06-04..2025-06-10", "2025-06-04 to 2025-06-10"},
    };
    TimePoint today = day("2025-06-11") + 8h;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.value_or("-") + " / " + c.end.value_or("-"));
        ReportRangeSpec spec{ReportPreset::custom, c.start, c.end};
        EXPECT_EQ(text(spec.resolve(today)), c.expected);
        EXPECT_EQ(spec.title(today), c.title);
    }
}

TEST(ReportRangeSpec, CustomFromDatesStoresClampedDays) {
    TimePoint today = day("2025-06-11");
    // The limits are applied when the spec is made, so it stores the clamped days as text and not
    // the ones that were passed in. The 5 hours on the start are lost in that text.
    ReportRangeSpec spec = ReportRangeSpec::custom(day("2023-01-01") + 5h, day("2025-07-01"), today);
    EXPECT_EQ(spec.preset, ReportPreset::custom);
    EXPECT_EQ(spec.customStart, "2024-06-12");
    EXPECT_EQ(spec.customEnd, "2025-06-11");
    EXPECT_EQ(ReportRangeSpec::clamp(day("2023-01-01"), day("2025-07-01"), today).dayCount(), ReportRangeSpec::maxDays);
}

TEST(ReportRangeSpec, JsonForm) {
    ReportRangeSpec custom{ReportPreset::custom, "2025-06-01", "2025-06-05"};
    Json json = custom.toJson();
    EXPECT_EQ(json, Json::parse(R"({"preset":"custom","customStart":"2025-06-01","customEnd":"2025-06-05"})"));
    EXPECT_EQ(ReportRangeSpec::fromJson(json), custom);

    // Days that are not set are left out of the JSON rather than written as null, so a preset
    // choice is a single key.
    Json plain = ReportRangeSpec::defaultSpec().toJson();
    EXPECT_EQ(plain, Json::parse(R"({"preset":"last7"})"));
    // Unknown keys are ignored, so an extra one does not make a stored choice unreadable.
    EXPECT_EQ(ReportRangeSpec::fromJson(Json::parse(R"({"preset":"lastMonth","extra":1})")),
              (ReportRangeSpec{ReportPreset::lastMonth, std::nullopt, std::nullopt}));

    // The preset is required, must be a string and is matched with its case, and the whole value
    // must be an object. Each of these throws instead of quietly giving the default range.
    for (const char* bad : {R"({})", R"({"preset":"Last7"})", R"({"preset":7})", R"("last7")"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ReportRangeSpec::fromJson(Json::parse(bad)), JSONDecodingError);
    }
}

TEST(ReportRangeSpec, EqualityAndHash) {
    ReportRangeSpec a{ReportPreset::custom, "2025-06-01", "2025-06-05"};
    ReportRangeSpec b = a;
    EXPECT_EQ(a, b);
    // Equal specs must hash alike, or a hash table could miss an entry it holds. The unequal specs
    // below are not compared by hash, since different values may share one.
    EXPECT_EQ(std::hash<ReportRangeSpec>()(a), std::hash<ReportRangeSpec>()(b));
    b.customEnd = "2025-06-06";
    EXPECT_NE(a, b);
    EXPECT_NE(ReportRangeSpec::defaultSpec(), (ReportRangeSpec{ReportPreset::last14, std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace zentor
