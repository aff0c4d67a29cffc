#include "Zentor/campaigns/table/DrillTableTexts.h"

#include "ZentorCore/platform/CountedNoun.h"

#include <cmath>

namespace zentor::DrillTableTexts {

std::string count(std::int64_t shown, std::int64_t total, const TableKind& kind) {
    // The noun agrees with the number next to it: "1 ad group", "0 of 1 keyword".
    if (shown == total) return std::to_string(shown) + " " + kind.noun(shown);
    return std::to_string(shown) + " of " + std::to_string(total) + " " + kind.noun(total);
}

std::string hiddenColumns(std::int64_t hidden) {
    if (hidden < 1) return {};
    return "+" + counted(hidden, "column") + " hidden \u2014 widen the window";
}

std::string rangeLine(const ReportRangeSpec& spec, TimePoint today, const DayRange& shown) {
    const std::string days = shown.startString() + " to " + shown.endString();
    if (spec.preset != ReportPreset::custom) return spec.title(today) + " \u00b7 " + days;
    return shown.dayCount() == 1 ? shown.startString() : days;
}

std::string tableIdentity(const std::vector<DrillColumn>& shown, bool namesHidden, std::int64_t widthsGeneration,
                          bool fitsWidth, double width) {
    std::string identity;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) identity += ",";
        identity += rawValue(shown[i]);
    }
    if (namesHidden) identity += "|names-hidden";
    identity += "|w" + std::to_string(widthsGeneration);
    if (fitsWidth) identity += "|b" + std::to_string(static_cast<std::int64_t>(std::trunc(width * 0.0625)));
    return identity;
}

}  // namespace zentor::DrillTableTexts
