/*
 * Turns a time text into a time point in UTC. The text is trimmed, its fixed 19-character date and
 * time is checked by position, and only then are an optional fraction and zone read from what
 * follows. One index walks that tail, so the fraction must be consumed before the zone is looked
 * at. Malformed input gives nothing instead of throwing.
 */
#include "ZentorCore/drill/AppleTime.h"

#include <chrono>
#include <string_view>

namespace zentor::AppleTime {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number in text[at, at + length) when every byte is an ASCII digit.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t length) {
    // Gives nothing for a range running past the end, so callers may ask for digits near the end
    // of a short text.
    if (at + length > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<TimePoint> parse(const std::optional<std::string>& input) {
    using namespace std::chrono;
    if (!input) return std::nullopt;
    std::string_view text = *input;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // 19 is the length of "2024-03-05T07:08:09"; the fixed indexes below rely on it.
    if (text.size() < 19) return std::nullopt;

    if (text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const auto y = digitsAt(text, 0, 4), mo = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2), h = digitsAt(text, 11, 2),
               mi = digitsAt(text, 14, 2), s = digitsAt(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    // Second 60 passes as a leap second and carries into the next minute when added below.
    if (*mo < 1 || *mo > 12 || *d < 1 || *d > 31 || *h > 23 || *mi > 59 || *s > 60) return std::nullopt;

    std::size_t at = 19;
    nanoseconds fraction{0};
    if (at < text.size() && text[at] == '.') {
        ++at;
        // A full stop ends the text or starts the fraction; one before the zone is no time.
        if (at < text.size() && !isDigit(text[at])) return std::nullopt;
        // Each digit is worth a tenth of the one before: ".25" adds 200,000,000 and 50,000,000 ns.
        // After nine digits the scale is 0, so further digits are read but add nothing.
        std::int64_t scale = 100'000'000;
        while (at < text.size() && isDigit(text[at])) {
            fraction += nanoseconds((text[at] - '0') * scale);
            scale /= 10;
            ++at;
        }
    }

    seconds offset{0};
    if (at < text.size()) {
        const char zone = text[at];
        if (zone == '+' || zone == '-') {
            const auto zoneHours = digitsAt(text, at + 1, 2);
            if (!zoneHours) return std::nullopt;
            std::size_t next = at + 3;
            if (next < text.size() && text[next] == ':') ++next;
            // Minutes are optional: "+02" counts as 02:00.
            const int zoneMinutes = digitsAt(text, next, 2).value_or(0);
            offset = seconds((zone == '-' ? -1 : 1) * (*zoneHours * 3600 + zoneMinutes * 60));
        } else if (zone != 'Z') {
            return std::nullopt;
        }
    }

    // A day the month does not have rolls over into the next month, as a lenient calendar does.
    const sys_days monthStart{year(*y) / month(static_cast<unsigned>(*mo)) / day(1)};
    // Days are added to the first of the month: 2024-02-30 is February 1 plus 29 days, so March 1.
    const TimePoint civil = TimePoint(monthStart + days(*d - 1)) + hours(*h) + minutes(*mi) + seconds(*s);
    // The offset is subtracted to reach UTC: 07:08:09+02:00 becomes 05:08:09.
    return civil + duration_cast<TimePoint::duration>(fraction) - offset;
}

}  // namespace zentor::AppleTime
