#include "ZentorCore/rank/BoldColumn.h"

#include <algorithm>

namespace zentor::BoldColumns {

BoldColumnFlags flags(double width) {
    return BoldColumnFlags{width >= impressionsBreakpoint, width >= tapsBreakpoint, width >= installsBreakpoint};
}

int hiddenColumnCount(const BoldColumnFlags& flags) {
    return (flags.showImpressions ? 0 : 1) + (flags.showTaps ? 0 : 1) + (flags.showInstalls ? 0 : 1);
}

std::vector<BoldColumn> shown(const BoldColumnFlags& flags) {
    std::vector<BoldColumn> columns{BoldColumn::rank, BoldColumn::keyword, BoldColumn::share};
    if (flags.showImpressions) columns.push_back(BoldColumn::impressions);
    if (flags.showTaps) columns.push_back(BoldColumn::taps);
    if (flags.showInstalls) columns.push_back(BoldColumn::installs);
    columns.insert(columns.end(), {BoldColumn::spend, BoldColumn::bid, BoldColumn::raise});
    return columns;
}

std::string title(BoldColumn column) {
    switch (column) {
        case BoldColumn::rank: return "Rank";
        case BoldColumn::keyword: return "Keyword";
        case BoldColumn::share: return "Share";
        case BoldColumn::impressions: return "Impr.";
        case BoldColumn::taps: return "Taps";
        case BoldColumn::installs: return "Installs";
        case BoldColumn::spend: return "Spend";
        case BoldColumn::bid: return "Bid \u2192 suggested";
        case BoldColumn::raise: return "";
    }
    return {};
}

double width(BoldColumn column) {
    switch (column) {
        case BoldColumn::rank: return 54;
        case BoldColumn::keyword: return 0;
        case BoldColumn::share: return 132;
        case BoldColumn::impressions: return 84;
        case BoldColumn::taps: return 54;
        case BoldColumn::installs: return 62;
        case BoldColumn::spend: return 74;
        case BoldColumn::bid: return 178;
        case BoldColumn::raise: return 82;
    }
    return 0;
}

double minimumWidth(BoldColumn column) {
    switch (column) {
        // The ring and a share such as "10–25%" over "of searches".
        case BoldColumn::share: return 100;
        // "$12.50 → $14.00", and the header's title.
        case BoldColumn::bid: return 124;
        // The Raise button.
        case BoldColumn::raise: return 64;
        default: return width(column);
    }
}

bool trailing(BoldColumn column) {
    switch (column) {
        case BoldColumn::rank:
        case BoldColumn::keyword:
        case BoldColumn::share: return false;
        default: return true;
    }
}

std::vector<Span> layout(const BoldColumnFlags& flags, double rowWidth, double leading, double trailingPadding,
                         double keywordMinimum) {
    const std::vector<BoldColumn> columns = shown(flags);
    double fixed = spacing * static_cast<double>(columns.size() - 1);
    double slack = 0;
    for (BoldColumn column : columns) {
        fixed += width(column);
        slack += width(column) - minimumWidth(column);
    }
    const double room = rowWidth - leading - trailingPadding - fixed;
    // What the other columns give up toward the keyword's minimum; a row too narrow for the
    // fixed columns alone is not theirs to make up.
    const double given = std::clamp(keywordMinimum - std::max(room, 0.0), 0.0, slack);
    const double keyword = std::max(0.0, room + given);

    std::vector<Span> spans;
    double x = leading;
    for (BoldColumn column : columns) {
        const double full = width(column);
        const double w = column == BoldColumn::keyword
                             ? keyword
                             : full - (slack > 0 ? (full - minimumWidth(column)) * given / slack : 0.0);
        spans.push_back(Span{column, x, w});
        x += w + spacing;
    }
    return spans;
}

}  // namespace zentor::BoldColumns
