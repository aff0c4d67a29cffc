/*
 * Turns a ReportRangeSpec into the texts and checked menu entries of the range button, keeping no
 * state between calls. The spec names itself and resolves its own days; the code here compares its
 * preset and assembles sentences. The refusal texts take the remaining value as an argument, so
 * the caller decides what stays.
 */
#include "ZentorCore/drill/DateRangeMenu.h"

namespace zentor::DateRangeMenu {

std::vector<Item> presets(const ReportRangeSpec& spec) {
    std::vector<Item> items;
    for (ReportPreset preset : menuReportPresets()) items.push_back({preset, title(preset), spec.preset == preset});
    return items;
}

bool customChecked(const ReportRangeSpec& spec) { return spec.preset == ReportPreset::custom; }

std::string label(const ReportRangeSpec& spec, TimePoint today) { return spec.title(today); }

std::string tooltip(const ReportRangeSpec& spec, TimePoint today) {
    // Resolved against the same `today` as the label, so both halves of the tooltip describe one
    // range.
    const DayRange range = spec.resolve(today);
    return label(spec, today) + ": " + range.startString() + " to " + range.endString();
}

std::string limitNote() {
    return "Up to " + std::to_string(ReportRangeSpec::maxDays) + " days; the end cannot be after today.";
}

std::string refusedDate(const std::string& typed, const std::string& format, const std::string& field,
                        const std::string& kept) {
    return "\u201c" + typed + "\u201d is not a date (" + format + "); " + field + " stays " + kept + ".";
}

std::string refusedLaterDate(const std::string& typed, const std::string& field, const std::string& kept) {
    return "\u201c" + typed + "\u201d is after today; " + field + " stays " + kept + ".";
}

}  // namespace zentor::DateRangeMenu
