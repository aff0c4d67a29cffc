#include "ZentorCore/rank/ReportRange.h"

#include "ZentorCore/api/LenientJSONTemplates.h"

#include <algorithm>
#include <array>

namespace zentor {

namespace {

struct PresetInfo {
    ReportPreset preset;
    const char* raw;
    const char* title;
};

constexpr PresetInfo presetTable[] = {
    {ReportPreset::today, "today", "Today"},
    {ReportPreset::yesterday, "yesterday", "Yesterday"},
    {ReportPreset::last7, "last7", "Last 7 days"},
    {ReportPreset::last14, "last14", "Last 14 days"},
    {ReportPreset::last30, "last30", "Last 30 days"},
    {ReportPreset::last90, "last90", "Last 90 days"},
    {ReportPreset::lastWeek, "lastWeek", "Last full week (Mon-Sun)"},
    {ReportPreset::last4Weeks, "last4Weeks", "Last 4 full weeks"},
    {ReportPreset::last12Weeks, "last12Weeks", "Last 12 full weeks"},
    {ReportPreset::thisMonth, "thisMonth", "This month"},
    {ReportPreset::lastMonth, "lastMonth", "Last month"},
    {ReportPreset::last3Months, "last3Months", "Last 3 months"},
    {ReportPreset::custom, "custom", "Custom range"},
};

const PresetInfo& info(ReportPreset preset) { return presetTable[static_cast<int>(preset)]; }

}  // namespace

std::string rawValue(ReportPreset preset) { return info(preset).raw; }

std::optional<ReportPreset> reportPresetFromRawValue(std::string_view text) {
    for (const auto& entry : presetTable) {
        if (text == entry.raw) return entry.preset;
    }
    return std::nullopt;
}

std::string title(ReportPreset preset) { return info(preset).title; }

const std::vector<ReportPreset>& allReportPresets() {
    static const std::vector<ReportPreset> all = [] {
        std::vector<ReportPreset> out;
        for (const auto& entry : presetTable) out.push_back(entry.preset);
        return out;
    }();
    return all;
}

const std::vector<ReportPreset>& menuReportPresets() {
    static const std::vector<ReportPreset> menu = [] {
        std::vector<ReportPreset> out;
        for (const auto& entry : presetTable) {
            if (entry.preset != ReportPreset::custom) out.push_back(entry.preset);
        }
        return out;
    }();
    return menu;
}

DayRange ReportRangeSpec::clamp(TimePoint start, TimePoint end, TimePoint today) {
    TimePoint e = std::min(Days::startOfDay(end), Days::startOfDay(today));
    TimePoint s = std::min(Days::startOfDay(start), e);
    if (Days::daysBetween(s, e) + 1 > maxDays) s = Days::add(e, -(maxDays - 1));
    return {s, e};
}

ReportRangeSpec ReportRangeSpec::custom(TimePoint start, TimePoint end, TimePoint today) {
    DayRange range = clamp(start, end, today);
    return {ReportPreset::custom, range.startString(), range.endString()};
}

DayRange ReportRangeSpec::resolve(TimePoint today) const {
    TimePoint t = Days::startOfDay(today);
    TimePoint y = Days::add(t, -1);
    TimePoint m = Days::add(t, -((Days::weekday(t) + 5) % 7));
    switch (preset) {
        case ReportPreset::today: return {t, t};
        case ReportPreset::yesterday: return {y, y};
        case ReportPreset::last7: return {Days::add(y, -6), y};
        case ReportPreset::last14: return {Days::add(y, -13), y};
        case ReportPreset::last30: return {Days::add(y, -29), y};
        case ReportPreset::last90: return {Days::add(y, -89), y};
        case ReportPreset::lastWeek: return {Days::add(m, -7), Days::add(m, -1)};
        case ReportPreset::last4Weeks: return {Days::add(m, -28), Days::add(m, -1)};
        case ReportPreset::last12Weeks: return {Days::add(m, -84), Days::add(m, -1)};
        case ReportPreset::thisMonth: return {Days::monthStart(t, 0), t};
        case ReportPreset::lastMonth: return {Days::monthStart(t, 1), Days::add(Days::monthStart(t, 0), -1)};
        case ReportPreset::last3Months: return {Days::monthStart(t, 3), Days::add(Days::monthStart(t, 0), -1)};
        case ReportPreset::custom: {
            std::optional<TimePoint> start = customStart ? Days::parse(*customStart) : std::nullopt;
            std::optional<TimePoint> end = customEnd ? Days::parse(*customEnd) : std::nullopt;
            if (start && end) return clamp(*start, *end, t);
            return ReportRangeSpec{}.resolve(today);
        }
    }
    return ReportRangeSpec{}.resolve(today);
}

std::string ReportRangeSpec::title(TimePoint today) const {
    if (preset != ReportPreset::custom) return zentor::title(preset);
    DayRange range = resolve(today);
    if (range.dayCount() == 1) return range.startString();
    return range.startString() + " to " + range.endString();
}

Json ReportRangeSpec::toJson() const {
    Json json = Json::object();
    json["preset"] = rawValue(preset);
    putOptional(json, "customStart", customStart);
    putOptional(json, "customEnd", customEnd);
    return json;
}

ReportRangeSpec ReportRangeSpec::fromJson(const Json& json) {
    requireObject(json);
    const Json* presetValue = member(json, "preset");
    if (presetValue == nullptr || !presetValue->is_string()) throw JSONDecodingError("preset");
    auto preset = reportPresetFromRawValue(presetValue->get<std::string>());
    if (!preset) throw JSONDecodingError("Unknown report preset \"" + presetValue->get<std::string>() + "\".");
    ReportRangeSpec spec;
    spec.preset = *preset;
    auto optionalText = [&](const char* key) -> std::optional<std::string> {
        const Json* value = member(json, key);
        if (value == nullptr || value->is_null()) return std::nullopt;
        if (!value->is_string()) throw JSONDecodingError(key);
        return value->get<std::string>();
    };
    spec.customStart = optionalText("customStart");
    spec.customEnd = optionalText("customEnd");
    return spec;
}

}  // namespace zentor
