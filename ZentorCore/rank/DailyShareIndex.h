#pragma once

#include "ZentorCore/api/ImpressionShare.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/rank/RankModel.h"
#include "ZentorCore/rank/RankSource.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The numbers of one search term in one country on one day.
struct DailyShareEntry {
    std::string day;  // day text
    std::optional<std::int64_t> rank;
    std::optional<double> low;               // share fraction, lower bound
    std::optional<double> high;              // share fraction, upper bound
    std::optional<std::int64_t> popularity;  // 1 to 5

    // "–" without a rank, else the share range ("40–50%").
    std::string shareText() const;
    // "–" without a rank, else "#3".
    std::string rankText() const;

    friend bool operator==(const DailyShareEntry&, const DailyShareEntry&) = default;
    // "day" required; absent optionals left out.
    Json toJson() const;
    static DailyShareEntry fromJson(const Json& json);
};

// The daily series of one term in one country, oldest day first; never empty.
struct DailyKeywordShare {
    std::string term;     // normalised
    std::string country;  // upper case
    std::vector<DailyShareEntry> days;

    const DailyShareEntry& newest() const { return days.back(); }

    friend bool operator==(const DailyKeywordShare&, const DailyKeywordShare&) = default;
};

// Every daily series of one app, by "<normalised term>|<COUNTRY>".
class DailyShareIndex {
public:
    DailyShareIndex() = default;
    // Rows without a day of at least 10 characters, a search term or a country are skipped;
    // a later row of the same series and day replaces the earlier one.
    explicit DailyShareIndex(const std::vector<ImpressionShareRow>& rows);

    const std::map<std::string, std::vector<DailyShareEntry>>& entries() const { return entries_; }
    const std::optional<std::string>& newestDay() const { return newestDay_; }
    bool isEmpty() const { return entries_.empty(); }

    // The series of a status: for an exact keyword its own term only; otherwise its ranked
    // term, then its matched terms, then its own term; the first with a series wins.
    std::optional<DailyKeywordShare> pick(const KeywordRankStatus& status) const;

    // The best series of several statuses (as a rule one keyword in several countries): the
    // lowest newest rank, then the later newest day; the earlier one on a tie.
    std::optional<DailyKeywordShare> best(const std::vector<KeywordRankStatus>& statuses) const;
    // The same over statuses held elsewhere, for callers that pick for many keywords at once.
    std::optional<DailyKeywordShare> best(std::span<const KeywordRankStatus* const> statuses) const;

    friend bool operator==(const DailyShareIndex&, const DailyShareIndex&) = default;

private:
    std::map<std::string, std::vector<DailyShareEntry>> entries_;
    std::optional<std::string> newestDay_;
};

// The texts and range of the current week's daily numbers.
namespace DailyShare {

// The age after which the daily numbers refresh themselves: 6 hours.
inline constexpr std::chrono::seconds maxAge{21'600};

inline constexpr const char* emptyNote = "Apple has no daily numbers yet for this week";

// Today's UTC day and the six days before it.
DayRange thisWeekRange(TimePoint today);

// "Sat 3 May" for 2025-05-03; a text that is not a day is returned unchanged.
std::string dayLabel(std::string_view day);
// "Sat" for 2025-05-03; a text that is not a day is returned unchanged.
std::string weekdayLabel(std::string_view day);

// "Rank (Tue 10 Jun)", or "Rank (this wk)" without a newest day.
std::string headerLabel(std::string_view title, const std::optional<std::string>& newestDay);

// True when the series' newest day lies before the index's newest day.
bool isOlder(const DailyKeywordShare& share, const std::optional<std::string>& newestDay);

// "Mon #2 · 40–50%, Tue – · –, ..." oldest first.
std::string perDayText(const DailyKeywordShare& share);

// The help text of a daily cell.
std::string tooltip(const std::optional<DailyKeywordShare>& share, const std::optional<std::string>& newestDay);

}  // namespace DailyShare

}  // namespace zentor
