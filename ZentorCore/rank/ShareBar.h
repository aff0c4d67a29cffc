#pragma once

#include "ZentorCore/rank/KeywordFilter.h"

#include <vector>

namespace zentor::ShareBar {

// The gap between two capsules of the bar.
inline constexpr double gap = 2;

struct Segment {
    VerdictKind kind;
    double x = 0;
    double width = 0;

    friend bool operator==(const Segment&, const Segment&) = default;
};

// The capsules of the stacked verdict bar: behind, low share and leading in that order, each
// kind with a count above 0 as wide as its part of the bar less the gaps. Keywords with too
// few impressions take no part. Empty when no kind has a count: the bar is then one track.
std::vector<Segment> segments(const VerdictCounts& counts, double width);

}  // namespace zentor::ShareBar
