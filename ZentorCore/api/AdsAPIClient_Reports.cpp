#include "ZentorCore/api/AdsAPIClient.h"

#include "ZentorCore/api/DateRangeSplitter.h"
#include "ZentorCore/api/Queries.h"
#include "ZentorCore/api/Reports.h"

#include <iterator>

namespace zentor {

namespace {
constexpr int reportPageSize = 1000;
constexpr int impressionSharePageSize = 10000;
}  // namespace

std::vector<SearchTermRow> AdsAPIClient::searchTermReport(std::int64_t campaignId, TimePoint start, TimePoint end,
                                                          std::optional<ReportGranularity> granularity,
                                                          std::stop_token stop) const {
    JSONValue timeRange = reportTimeRange(
        start, end, "ORTZ", granularity ? std::optional<std::string>(rawValue(*granularity)) : std::nullopt);
    return pagedQuery<SearchTermRow>(
        "/reports/apps/searchterms/query", reportPageSize,
        [&](std::int64_t offset, int pageSize) { return reportBody(offset, pageSize, campaignId, timeRange, true); },
        PageShape::reportRows, stop);
}

std::vector<KeywordReportRow> AdsAPIClient::keywordReport(std::int64_t campaignId, TimePoint start, TimePoint end,
                                                          std::optional<ReportGranularity> granularity,
                                                          std::stop_token stop) const {
    JSONValue timeRange = reportTimeRange(
        start, end, "ORTZ", granularity ? std::optional<std::string>(rawValue(*granularity)) : std::nullopt);
    return pagedQuery<KeywordReportRow>(
        "/reports/apps/keywords/query", reportPageSize,
        [&](std::int64_t offset, int pageSize) { return reportBody(offset, pageSize, campaignId, timeRange, false); },
        PageShape::reportRows, stop);
}

std::vector<ImpressionShareRow> AdsAPIClient::impressionShare(
    const std::string& adamId, const std::vector<std::string>& countries, TimePoint start, TimePoint end,
    ImpressionShareGranularity granularity, ImpressionShareReportType reportType, std::stop_token stop) const {
    JSONValue::Array filters = impressionShareFilters(adamId, countries);
    JSONValue options = JSONValue::Object{{"impressionShareReportType", rawValue(reportType)}};
    // The report accepts only so many days per request; each chunk is paged on its own.
    std::vector<DayRange> chunks = DateRangeSplitter::split(start, end, granularity);

    std::vector<ImpressionShareRow> all;
    for (const DayRange& chunk : chunks) {
        JSONValue timeRange = reportTimeRange(chunk.start, chunk.end, "UTC", rawValue(granularity));
        auto rows = pagedQuery<ImpressionShareRow>(
            "/insights/apps/impression-share/query", impressionSharePageSize,
            [&](std::int64_t offset, int pageSize) {
                return JSONValue(JSONValue::Object{
                    {"filters", filters},
                    {"options", options},
                    {"timeRange", timeRange},
                    {"pagination", JSONValue::Object{{"offset", offset}, {"pageSize", pageSize}}},
                });
            },
            PageShape::reportRows, stop);
        if (all.empty()) {
            all = std::move(rows);
        } else {
            all.insert(all.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        }
    }
    return all;
}

}  // namespace zentor
