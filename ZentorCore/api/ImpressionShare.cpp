#include "ZentorCore/api/ImpressionShare.h"

#include "ZentorCore/api/LenientJSONTemplates.h"

#include <cmath>

namespace zentor {

namespace {

// JSON has no text for NaN or infinity (the writer would put null); such a share is left out.
void putFinite(Json& object, const char* key, const std::optional<double>& value) {
    if (value && std::isfinite(*value)) object[key] = *value;
}

}  // namespace

std::string rawValue(ImpressionShareGranularity granularity) {
    switch (granularity) {
        case ImpressionShareGranularity::daily: return "DAILY";
        case ImpressionShareGranularity::weekly: return "WEEKLY_SUN_SAT";
    }
    return "DAILY";
}

std::optional<ImpressionShareGranularity> parseImpressionShareGranularity(std::string_view text) {
    for (auto granularity : {ImpressionShareGranularity::daily, ImpressionShareGranularity::weekly}) {
        if (rawValue(granularity) == text) return granularity;
    }
    return std::nullopt;
}

std::string rawValue(ImpressionShareReportType type) {
    switch (type) {
        case ImpressionShareReportType::firstSlot: return "FIRST_SLOT";
        case ImpressionShareReportType::allSlots: return "ALL_SLOTS";
    }
    return "FIRST_SLOT";
}

std::optional<ImpressionShareReportType> parseImpressionShareReportType(std::string_view text) {
    for (auto type : {ImpressionShareReportType::firstSlot, ImpressionShareReportType::allSlots}) {
        if (rawValue(type) == text) return type;
    }
    return std::nullopt;
}

ImpressionShareRow ImpressionShareRow::fromJson(const Json& json) {
    requireObject(json);
    ImpressionShareRow row;
    row.day = decodeLenientString(json, "day");
    row.week = decodeLenientString(json, "week");
    row.appName = decodeLenientString(json, "appName");
    row.promotedObjectId = decodeLenientString(json, "promotedObjectId");
    row.countryOrRegion = decodeLenientString(json, "countryOrRegion");
    row.searchTerm = decodeLenientString(json, "searchTerm");
    row.lowImpressionShare = decodeLenientDouble(json, "lowImpressionShare");
    row.highImpressionShare = decodeLenientDouble(json, "highImpressionShare");
    row.rank = decodeLenientInt(json, "rank");
    row.searchPopularity1to5 = decodeLenientInt(json, "searchPopularity1to5");
    return row;
}

Json ImpressionShareRow::toJson() const {
    Json out = Json::object();
    putOptional(out, "day", day);
    putOptional(out, "week", week);
    putOptional(out, "appName", appName);
    putOptional(out, "promotedObjectId", promotedObjectId);
    putOptional(out, "countryOrRegion", countryOrRegion);
    putOptional(out, "searchTerm", searchTerm);
    putFinite(out, "lowImpressionShare", lowImpressionShare);
    putFinite(out, "highImpressionShare", highImpressionShare);
    putOptional(out, "rank", rank);
    putOptional(out, "searchPopularity1to5", searchPopularity1to5);
    return out;
}

}  // namespace zentor
