/*
 * Turns shares and counts into short display text. compact leaves counts up to 9,999 to grouped
 * and scales larger ones itself, working on the magnitude and putting the sign back last.
 */
#include "ZentorCore/drill/MetricFormat.h"

#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/KeptNumberFormatter.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor::MetricFormat {

std::string percent(double fraction) {
    std::string text = formatFixed(fraction * 100, 1);
    if (text.size() >= 2 && text.ends_with(".0")) text.resize(text.size() - 2);
    return text + "%";
}

std::string grouped(std::int64_t count) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = keptIntegerFormatter().formatInt(count, status).toString(status);
    // If ICU fails, the count is still shown, through formatInt.
    if (U_FAILURE(status)) return formatInt(count);
    return toUTF8(formatted);
}

std::string compact(std::int64_t count) {
    // The magnitude as unsigned, so that the smallest 64-bit value has one as well.
    std::uint64_t magnitude = count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);

    double scaled = 0;
    const char* suffix = "";
    // The unit is picked before rounding, so 999,999 becomes 999.999 and then "1000K", not "1M".
    if (magnitude > 999'999'999) {
        scaled = static_cast<double>(magnitude) / 1e9;
        suffix = "B";
    } else if (magnitude > 999'999) {
        scaled = static_cast<double>(magnitude) / 1e6;
        suffix = "M";
    } else if (magnitude > 9'999) {
        scaled = static_cast<double>(magnitude) / 1e3;
        suffix = "K";
    } else {
        return grouped(count);
    }

    // Aims at three significant digits: 12,345 gives "12.3K" and 1,500,000 gives "1.50", trimmed
    // to "1.5M".
    int places = scaled >= 100 ? 0 : (scaled >= 10 ? 1 : 2);
    std::string text = formatFixed(scaled, places);
    // Without this test, the zeros of a whole number such as "100" would be cut too.
    if (text.find('.') != std::string::npos) {
        while (text.ends_with('0')) text.pop_back();
        if (text.ends_with('.')) text.pop_back();
    }
    return (count < 0 ? "-" : "") + text + suffix;
}

}  // namespace zentor::MetricFormat
