#pragma once

#include "ZentorCore/platform/HTTP.h"

#include <optional>
#include <string>
#include <vector>

namespace zentor {

// One segment's total of the chosen measure over the whole range ("Total" for values
// without a segment).
struct RCSegmentTotal {
    std::string name;
    double value = 0;
    friend bool operator==(const RCSegmentTotal&, const RCSegmentTotal&) = default;
};

// One chart read down to a number per segment.
struct RCChartResult {
    std::vector<RCSegmentTotal> totals;
    std::optional<std::string> currency;
    std::vector<std::string> measureNames;    // lower-cased in the flat shape, as given in the nested one
    std::optional<std::string> measure;       // the summed measure; never known in the flat shape
    std::optional<std::string> segmentUsed;   // set by the chart request
    std::vector<std::string> droppedFilters;  // set by the chart request
    friend bool operator==(const RCChartResult&, const RCChartResult&) = default;
};

// Reads a chart answer in either of RevenueCat's two shapes: flat (a list of value objects
// with segment and measure indices) or nested (rows of a date and one cell per segment, a
// cell holding one value or one per measure). Lenient: only a body that is not JSON ("not
// JSON") or whose top level is not an object ("chart is not an object") throws
// RevenueCatError::decoding. Reads with the fast reader, and with the DOM reader a body the
// fast one refuses.
RCChartResult parseChart(const Bytes& body, const std::optional<std::string>& measureHint);

// The two readers behind parseChart; they give the same results and errors. The fast one
// (simdjson) gives nothing for a body it refuses: not JSON, numbers beyond 64 bits, nesting
// deeper than it goes.
std::optional<RCChartResult> parseChartWithFastReader(const Bytes& body, const std::optional<std::string>& measureHint);
RCChartResult parseChartWithDOMReader(const Bytes& body, const std::optional<std::string>& measureHint);

}  // namespace zentor
