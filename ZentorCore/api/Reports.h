#pragma once

#include "ZentorCore/api/AdsAPIClient.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zentor {

// The request bodies of Apple's report endpoints.

// {"start", "end", "timeZone", "granularity"?}: the UTC days of start and end as day texts;
// "granularity" only when one is given.
JSONValue reportTimeRange(TimePoint start, TimePoint end, const std::string& timeZone,
                          const std::optional<std::string>& granularity = std::nullopt);

// The body of the search-term, keyword and ad-group reports: the campaign condition (its id
// as a string of digits), the time range, "groupBy": ["countryOrRegion"] when asked, and
// "pagination" without a total count.
JSONValue reportBody(std::int64_t offset, int pageSize, std::int64_t campaignId, const JSONValue& timeRange,
                     bool groupByCountry);

// The filters of the impression-share report: the app, then its countries ("EQUALS" for one,
// "IN" for several, none for an empty list).
JSONValue::Array impressionShareFilters(const std::string& adamId, const std::vector<std::string>& countries);

}  // namespace zentor
