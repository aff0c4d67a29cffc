/*
 * Turns raw report rows into one series of days per search term and country, and picks from them
 * the series that suits a keyword. The constructor fills the map and the newest day; pick looks up
 * one status, and best compares the picks of several. The DailyShare functions then word the
 * result for headers, cells and tooltips. Building and look-up must form the map key in the same
 * way, or series are not found.
 */
#include "ZentorCore/rank/DailyShareIndex.h"

#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/api/StrictJSON.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/rank/KeywordFilter.h"
#include "ZentorCore/rank/RankAnalyzer.h"

#include <algorithm>
#include <limits>

namespace zentor {

namespace SJ = StrictJSON;

namespace {

const char* const enDash = "\xE2\x80\x93";   // –
const char* const middleDot = " \xC2\xB7 ";  // " · "

const char* const weekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The first 10 characters of a report day, when it has that many.
std::optional<std::string> dayText(const std::string& day) {
    // For ASCII text the byte count serves as the character count, which avoids the grapheme work
    // below for ordinary dates.
    if (isAsciiText(day)) {
        if (day.size() < 10) return std::nullopt;
        return day.substr(0, 10);
    }
    // Bytes are no measure of characters here, so the text is counted in graphemes, and only once
    // it is known to be valid UTF-8.
    if (!isValidUTF8(day) || graphemeCount(day) < 10) return std::nullopt;
    return graphemePrefix(day, 10);
}

// The numbers of a day text as Days::parse reads them: pieces between hyphens that are
// whole decimal numbers.
std::vector<std::int64_t> dayNumbers(std::string_view text) {
    std::vector<std::int64_t> numbers;
    std::size_t start = 0;
    // With <= an empty last piece is still looked at; the loop ends because start then moves one
    // past the size. "2025-05-03" gives 2025, 5 and 3, and a piece that is no number is left out,
    // so later numbers move forward.
    while (start <= text.size()) {
        std::size_t end = text.find('-', start);
        if (end == std::string_view::npos) end = text.size();
        if (auto number = parseInt(text.substr(start, end - start))) numbers.push_back(*number);
        start = end + 1;
    }
    return numbers;
}

std::optional<std::string> weekdayOf(std::string_view day) {
    auto parsed = Days::parse(day);
    if (!parsed) return std::nullopt;
    // The weekday number starts at 1 for Sunday, hence the subtraction.
    return weekdayNames[Days::weekday(*parsed) - 1];
}

// A missing rank counts as the largest integer, so a series whose newest day has no rank loses to
// one that has a rank.
std::int64_t rankOrMax(const DailyKeywordShare& share) {
    return share.newest().rank.value_or(std::numeric_limits<std::int64_t>::max());
}

}  // namespace

std::string DailyShareEntry::shareText() const {
    // The rank decides alone: without it the dash is shown even if low or high is set.
    if (!rank) return enDash;
    return ShareFormat::text(low, high);
}

std::string DailyShareEntry::rankText() const {
    if (!rank) return enDash;
    return "#" + formatInt(*rank);
}

Json DailyShareEntry::toJson() const {
    Json json = Json::object();
    json["day"] = day;
    putOptional(json, "rank", rank);
    putOptional(json, "low", low);
    putOptional(json, "high", high);
    putOptional(json, "popularity", popularity);
    return json;
}

DailyShareEntry DailyShareEntry::fromJson(const Json& json) {
    SJ::object(json, "entry");
    return DailyShareEntry{SJ::requiredString(json, "day"), SJ::optionalInt(json, "rank"),
                           SJ::optionalNumber(json, "low"), SJ::optionalNumber(json, "high"),
                           SJ::optionalInt(json, "popularity")};
}

DailyShareIndex::DailyShareIndex(const std::vector<ImpressionShareRow>& rows) {
    for (const auto& row : rows) {
        if (!row.day || !row.searchTerm || !row.countryOrRegion) continue;
        auto day = dayText(*row.day);
        if (!day) continue;
        // Term and country are brought to one spelling, so rows that differ only in the case of
        // the country join the same series.
        const std::string key =
            RankAnalyzer::normalize(*row.searchTerm) + "|" + unicodeUppercased(*row.countryOrRegion);
        DailyShareEntry entry{*day, row.rank, row.lowImpressionShare, row.highImpressionShare,
                              row.searchPopularity1to5};
        auto& list = entries_[key];
        // Days are compared after the cut to 10 characters, so two rows of one day with different
        // endings count as duplicates.
        auto same = std::find_if(list.begin(), list.end(), [&](const DailyShareEntry& e) { return e.day == *day; });
        if (same != list.end())
            *same = std::move(entry);
        else
            list.push_back(std::move(entry));
        // Days are compared as text, which matches calendar order as long as they are written
        // year, month, day with leading zeros.
        if (!newestDay_ || *newestDay_ < *day) newestDay_ = *day;
    }
    for (auto& [key, list] : entries_) {
        // Sorting comes last because rows may arrive in any day order, and newest() relies on the
        // last element being the latest day.
        std::stable_sort(list.begin(), list.end(),
                         [](const DailyShareEntry& a, const DailyShareEntry& b) { return a.day < b.day; });
    }
}

std::optional<DailyKeywordShare> DailyShareIndex::pick(const KeywordRankStatus& status) const {
    if (!status.country || entries_.empty()) return std::nullopt;
    const std::string country = unicodeUppercased(*status.country);
    std::string ownTerm = RankAnalyzer::normalize(status.text);
    // One key buffer for every look-up: the table of a large campaign asks for thousands.
    std::string key;
    // The pointer leads into the index's own map, so nothing is copied until a series is chosen.
    // The shared key is rewritten in full on each call.
    auto series = [&](const std::string& term) -> const std::vector<DailyShareEntry>* {
        key.assign(term).append("|").append(country);
        auto found = entries_.find(key);
        return found != entries_.end() && !found->second.empty() ? &found->second : nullptr;
    };

    // An exact keyword stops here even without a series, so it never shows the numbers of another
    // term.
    if (equalUppercased(status.matchType, "EXACT")) {
        const std::vector<DailyShareEntry>* days = series(ownTerm);
        if (!days) return std::nullopt;
        return DailyKeywordShare{std::move(ownTerm), country, *days};
    }
    std::vector<std::string> candidates;
    // Keeps the first occurrence of a term, so the order of the calls below is the order of
    // preference and no term is looked up twice.
    auto add = [&candidates](const std::string& term) {
        if (std::find(candidates.begin(), candidates.end(), term) == candidates.end()) candidates.push_back(term);
    };
    if (status.rankedTerm) add(*status.rankedTerm);
    for (const auto& matched : status.matchedTerms) add(matched.term);
    add(ownTerm);
    for (const auto& term : candidates) {
        if (const std::vector<DailyShareEntry>* days = series(term)) return DailyKeywordShare{term, country, *days};
    }
    return std::nullopt;
}

std::optional<DailyKeywordShare> DailyShareIndex::best(const std::vector<KeywordRankStatus>& statuses) const {
    // The pointers refer to the caller's vector and are used only during this call.
    std::vector<const KeywordRankStatus*> held;
    held.reserve(statuses.size());
    for (const KeywordRankStatus& status : statuses) held.push_back(&status);
    return best(held);
}

std::optional<DailyKeywordShare> DailyShareIndex::best(std::span<const KeywordRankStatus* const> statuses) const {
    std::optional<DailyKeywordShare> best;
    for (const KeywordRankStatus* status : statuses) {
        auto share = pick(*status);
        if (!share) continue;
        if (!best) {
            best = std::move(share);
            continue;
        }
        const auto rank = rankOrMax(*share);
        const auto bestRank = rankOrMax(*best);
        // For newest ranks 5, 3 and 3 on 10, 8 and 9 June, the second replaces the first by rank
        // and the third replaces the second by its later day. A fourth with rank 3 on 9 June would
        // change nothing, since both comparisons are strict.
        if (rank < bestRank || (rank == bestRank && share->newest().day > best->newest().day)) best = std::move(share);
    }
    return best;
}

namespace DailyShare {

DayRange thisWeekRange(TimePoint today) {
    const auto end = Days::startOfDay(today);
    // Both ends count, so going back 6 days gives 7: for 10 June the range is 4 to 10 June.
    return DayRange(Days::add(end, -6), end);
}

std::string dayLabel(std::string_view day) {
    auto weekday = weekdayOf(day);
    auto numbers = dayNumbers(day);
    // The size is tested before the month is read, and the month must be 1 to 12 because it
    // indexes monthNames. For "2025-05-03" the second number, 5, selects "May".
    if (!weekday || numbers.size() < 3 || numbers[1] < 1 || numbers[1] > 12) return std::string(day);
    return *weekday + " " + formatInt(numbers[2]) + " " + monthNames[numbers[1] - 1];
}

std::string weekdayLabel(std::string_view day) { return weekdayOf(day).value_or(std::string(day)); }

std::string headerLabel(std::string_view title, const std::optional<std::string>& newestDay) {
    return std::string(title) + " (" + (newestDay ? dayLabel(*newestDay) : std::string("this wk")) + ")";
}

bool isOlder(const DailyKeywordShare& share, const std::optional<std::string>& newestDay) {
    // Without a newest day in the index there is nothing to compare with, and the result is false.
    return newestDay && share.newest().day < *newestDay;
}

std::string perDayText(const DailyKeywordShare& share) {
    std::string text;
    for (const auto& entry : share.days) {
        if (!text.empty()) text += ", ";
        text += weekdayLabel(entry.day) + " ";
        // A day without a rank keeps its place in the text with two dashes, so gaps in the week
        // stay visible.
        if (entry.rank)
            text += "#" + formatInt(*entry.rank) + middleDot + ShareFormat::text(entry.low, entry.high);
        else
            text += std::string(enDash) + middleDot + enDash;
    }
    return text;
}

std::string tooltip(const std::optional<DailyKeywordShare>& share, const std::optional<std::string>& newestDay) {
    if (!share) {
        return "No daily number for this keyword in the last 7 days. Apple only reports search terms with 10+ "
               "impressions.";
    }
    // The day is named first here because the column header shows the index's newest day, which
    // this series does not reach.
    if (isOlder(*share, newestDay)) {
        return "From " + dayLabel(share->newest().day) + ": Apple has no newer number for this keyword. " +
               perDayText(*share);
    }
    return perDayText(*share);
}

}  // namespace DailyShare

}  // namespace zentor
