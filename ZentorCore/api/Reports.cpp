#include "ZentorCore/api/Reports.h"

#include "ZentorCore/api/DateRangeSplitter.h"
#include "ZentorCore/api/Queries.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor {

JSONValue reportTimeRange(TimePoint start, TimePoint end, const std::string& timeZone,
                          const std::optional<std::string>& granularity) {
    JSONValue::Object range{{"start", Days::string(start)}, {"end", Days::string(end)}, {"timeZone", timeZone}};
    if (granularity) range.emplace("granularity", *granularity);
    return range;
}

JSONValue reportBody(std::int64_t offset, int pageSize, std::int64_t campaignId, const JSONValue& timeRange,
                     bool groupByCountry) {
    // Unlike the entity queries, the reports want the campaign id as a string.
    JSONValue::Object body{
        {"filters", JSONValue::Array{condition("campaignId", "EQUALS", formatInt(campaignId))}},
        {"timeRange", timeRange},
        {"pagination", JSONValue::Object{{"offset", offset}, {"pageSize", pageSize}}},
    };
    if (groupByCountry) body.emplace("groupBy", JSONValue::Array{"countryOrRegion"});
    return body;
}

JSONValue::Array impressionShareFilters(const std::string& adamId, const std::vector<std::string>& countries) {
    JSONValue::Array filters{condition("promotedObjectId", "IN", JSONValue::Array{adamId})};
    if (countries.size() == 1) {
        filters.push_back(condition("countryOrRegion", "EQUALS", countries.front()));
    } else if (countries.size() > 1) {
        JSONValue::Array codes(countries.begin(), countries.end());
        filters.push_back(condition("countryOrRegion", "IN", std::move(codes)));
    }
    return filters;
}

}  // namespace zentor
