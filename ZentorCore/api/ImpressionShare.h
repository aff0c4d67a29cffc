#pragma once

#include "ZentorCore/api/LenientJSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// The period of the impression-share report.
enum class ImpressionShareGranularity { daily, weekly };

std::string rawValue(ImpressionShareGranularity granularity);  // "DAILY", "WEEKLY_SUN_SAT"
std::optional<ImpressionShareGranularity> parseImpressionShareGranularity(std::string_view text);

// The ad slot the impression-share report covers.
enum class ImpressionShareReportType { firstSlot, allSlots };

std::string rawValue(ImpressionShareReportType type);  // "FIRST_SLOT", "ALL_SLOTS"
std::optional<ImpressionShareReportType> parseImpressionShareReportType(std::string_view text);

// One row of the impression-share report: the app's rank and share range for one search
// term in one country on one day or week. Flat; every field optional. The written form is
// the daily-share cache's file format.
struct ImpressionShareRow {
    std::optional<std::string> day{};
    std::optional<std::string> week{};
    std::optional<std::string> appName{};
    std::optional<std::string> promotedObjectId{};
    std::optional<std::string> countryOrRegion{};
    std::optional<std::string> searchTerm{};
    std::optional<double> lowImpressionShare{};   // fraction 0...1, lower bound
    std::optional<double> highImpressionShare{};  // fraction 0...1, upper bound
    std::optional<std::int64_t> rank{};
    std::optional<std::int64_t> searchPopularity1to5{};

    friend bool operator==(const ImpressionShareRow&, const ImpressionShareRow&) = default;
    static ImpressionShareRow fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace zentor
