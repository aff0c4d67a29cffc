/*
 * Turns optional numbers into display and spoken wording; the spoken return is made from the
 * displayed one, so both carry the same digits.
 */
#include "Zentor/look/MeterText.h"

#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/rank/KeywordFilter.h"

namespace zentor {

namespace {

constexpr const char* times = "\u00D7";

}  // namespace

std::string shareSpokenText(std::optional<double> low, std::optional<double> high) {
    if (!low || !high) return "Share unknown";
    return "Shown in " + ShareFormat::text(low, high) + " of searches";
}

std::string returnText(std::optional<double> ratio) {
    if (!ratio) return "\u2013";
    // The unrounded ratio picks the decimals: 9.996 still gets two, 10 gets one.
    return formatFixed(*ratio, *ratio >= 10 ? 1 : 2) + times;
}

std::string returnSpokenText(std::optional<double> ratio) {
    if (!ratio) return "Return unknown";
    std::string text = returnText(ratio);
    const std::string sign(times);
    for (std::size_t at = text.find(sign); at != std::string::npos; at = text.find(sign, at)) {
        text.replace(at, sign.size(), " times");
    }
    // Judged on the ratio itself, not its text; exactly 1 counts as above.
    return "Return " + text + ", " + (*ratio >= 1 ? "above break-even" : "below break-even");
}

}  // namespace zentor
