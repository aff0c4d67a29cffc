#include "ZentorCore/rank/CalmColumn.h"

#include <algorithm>
#include <cmath>

namespace zentor::CalmColumns {

namespace {

struct ColumnInfo {
    const char* raw;
    const char* title;
    int minimum;
    int ideal;
    std::optional<int> drop;
    KeywordSortKey sort;
};

const ColumnInfo& info(CalmColumn column) {
    static const std::array<ColumnInfo, 13> table = {{
        {"keyword", "Keyword", 180, 200, std::nullopt, KeywordSortKey::keyword},
        {"verdict", "Verdict", 90, 130, std::nullopt, KeywordSortKey::verdict},
        {"rank", "Rank", 150, 150, std::nullopt, KeywordSortKey::rank},
        {"share", "Share", 140, 140, std::nullopt, KeywordSortKey::share},
        {"popularity", "Popularity", 60, 70, 3, KeywordSortKey::popularity},
        {"impressions", "Impressions", 60, 85, 6, KeywordSortKey::impressions},
        {"taps", "Taps", 40, 50, 4, KeywordSortKey::taps},
        {"installs", "Installs", 45, 55, 5, KeywordSortKey::installs},
        {"spend", "Spend", 50, 65, std::nullopt, KeywordSortKey::spend},
        {"bid", "Bid", 100, 140, std::nullopt, KeywordSortKey::bid},
        {"suggested", "Suggested", 60, 75, 2, KeywordSortKey::suggested},
        {"campaign", "Campaign", 80, 140, 1, KeywordSortKey::campaign},
        {"adGroup", "Ad group", 80, 140, 0, KeywordSortKey::adGroup},
    }};
    return table[static_cast<std::size_t>(column)];
}

}  // namespace

std::string rawValue(CalmColumn column) { return info(column).raw; }

std::optional<CalmColumn> parse(const std::string& raw) {
    for (CalmColumn column : all)
        if (raw == info(column).raw) return column;
    return std::nullopt;
}

std::string title(CalmColumn column) { return info(column).title; }
int minimumWidth(CalmColumn column) { return info(column).minimum; }
int idealWidth(CalmColumn column) { return info(column).ideal; }
std::optional<int> dropOrder(CalmColumn column) { return info(column).drop; }
KeywordSortKey sortKey(CalmColumn column) { return info(column).sort; }

int totalWidth(const std::vector<CalmColumn>& columns) {
    int total = 0;
    for (CalmColumn column : columns) total += idealWidth(column) + 12;
    return total;
}

Fit fit(double width) {
    std::vector<CalmColumn> shown(all.begin(), all.end());
    const double available = width - 56;

    std::vector<CalmColumn> optional;
    for (CalmColumn column : all)
        if (dropOrder(column)) optional.push_back(column);
    std::sort(optional.begin(), optional.end(),
              [](CalmColumn a, CalmColumn b) { return *dropOrder(a) < *dropOrder(b); });

    for (CalmColumn column : optional) {
        if (totalWidth(shown) <= available) break;
        shown.erase(std::find(shown.begin(), shown.end(), column));
    }
    return {shown, static_cast<int>(all.size() - shown.size())};
}

namespace {

// Columns that give way before the keyword: not the counts and the spend, whose numbers would
// lose their last digits.
bool givesWayFirst(CalmColumn column) {
    switch (column) {
        case CalmColumn::keyword:
        case CalmColumn::impressions:
        case CalmColumn::taps:
        case CalmColumn::installs:
        case CalmColumn::spend: return false;
        default: return true;
    }
}

}  // namespace

std::vector<int> widths(const std::vector<CalmColumn>& shown, double available) {
    std::vector<int> result;
    double ideal = 0;
    double othersSlack = 0;
    for (CalmColumn column : shown) {
        result.push_back(idealWidth(column));
        ideal += idealWidth(column);
        if (givesWayFirst(column)) othersSlack += idealWidth(column) - minimumWidth(column);
    }
    double shortage = ideal - available;
    if (shortage <= 0) return result;

    const double fromOthers = std::min(shortage, othersSlack);
    if (fromOthers > 0) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!givesWayFirst(shown[i])) continue;
            const double slack = idealWidth(shown[i]) - minimumWidth(shown[i]);
            result[i] = static_cast<int>(std::lround(idealWidth(shown[i]) - slack * fromOthers / othersSlack));
        }
    }
    shortage -= fromOthers;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != CalmColumn::keyword) continue;
        result[i] = std::max(0, static_cast<int>(std::lround(idealWidth(CalmColumn::keyword) - shortage)));
    }
    return result;
}

std::string identity(const std::vector<CalmColumn>& shown, bool namesHidden) {
    std::string text;
    for (CalmColumn column : shown) {
        if (!text.empty()) text += ",";
        text += rawValue(column);
    }
    if (namesHidden) text += "|names-hidden";
    return text;
}

}  // namespace zentor::CalmColumns
