#include "ZentorCore/rank/ShareBar.h"

#include <algorithm>

namespace zentor::ShareBar {

std::vector<Segment> segments(const VerdictCounts& counts, double width) {
    std::vector<std::pair<VerdictKind, std::int64_t>> retained;
    for (VerdictKind kind : {VerdictKind::behind, VerdictKind::lowShare, VerdictKind::leading})
        if (counts[kind] > 0) retained.emplace_back(kind, counts[kind]);
    std::int64_t total = 0;
    for (const auto& entry : retained) total += entry.second;
    if (total <= 0) return {};

    const double space = std::max(0.0, width - gap * static_cast<double>(retained.size() - 1));
    std::vector<Segment> result;
    double x = 0;
    for (const auto& [kind, count] : retained) {
        const double w = static_cast<double>(count) * space / static_cast<double>(total);
        result.push_back(Segment{kind, x, w});
        x += w + gap;
    }
    return result;
}

}  // namespace zentor::ShareBar
