#include "ZentorCore/drill/DrillRowSort.h"

#include <algorithm>
#include <numeric>
#include <variant>

namespace zentor {

namespace {

using SortValue = std::variant<double, std::int64_t, std::string>;

SortValue sortValue(const DrillRow& row, const std::optional<DrillColumn>& column, const DrillRowMask* mask,
                    const std::string& localeId) {
    if (!column) return row.nameKey(mask);
    switch (*column) {
        case DrillColumn::adGroup: return row.adGroupKey(mask);
        case DrillColumn::status: return row.statusText();
        case DrillColumn::dailyBudget: return row.dailyBudgetValue();
        case DrillColumn::countries: return row.countriesKey(localeId);
        case DrillColumn::spend: return row.spendValue();
        case DrillColumn::installs: return row.installs();
        case DrillColumn::cpi: return row.cpiValue();
        case DrillColumn::revenue: return row.revenueValue();
        case DrillColumn::proceeds: return row.proceedsValue();
        case DrillColumn::appleCut: return row.appleCutValue();
        case DrillColumn::netProfit: return row.netProfitValue();
        case DrillColumn::profit: return row.profitValue();
        case DrillColumn::returnBar: return row.returnValue();
        case DrillColumn::roas: return row.roasValue();
        case DrillColumn::netRoas: return row.netRoasValue();
        case DrillColumn::trials: return row.trialsValue();
        case DrillColumn::purchases: return row.purchasesValue();
        case DrillColumn::impressions: return row.impressions();
        case DrillColumn::taps: return row.taps();
        case DrillColumn::ttr: return row.ttrValue();
        case DrillColumn::avgCPT: return row.avgCPTValue();
        case DrillColumn::match: return row.matchType;
        case DrillColumn::bid: return row.bidValue();
        case DrillColumn::rank: return row.rankValue();
        case DrillColumn::share: return row.shareValue();
    }
    return 0.0;
}

}  // namespace

DrillSortOrder defaultDrillSortOrder() { return {DrillSortKey{DrillColumn::spend, false}}; }

void sortDrillRows(std::vector<DrillRow>& rows, const DrillSortOrder& order, const DrillRowMask* mask,
                   const std::string& localeId) {
    if (order.empty() || rows.size() < 2) return;
    const std::size_t keyCount = order.size();
    std::vector<SortValue> values;
    values.reserve(rows.size() * keyCount);
    for (const DrillRow& row : rows) {
        for (const DrillSortKey& key : order) values.push_back(sortValue(row, key.column, mask, localeId));
    }
    std::vector<std::size_t> index(rows.size());
    std::iota(index.begin(), index.end(), std::size_t{0});
    std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < keyCount; ++k) {
            // One comparison a key: names would otherwise be compared twice.
            const auto ordering = values[a * keyCount + k] <=> values[b * keyCount + k];
            if (ordering == 0) continue;
            return order[k].ascending ? ordering < 0 : ordering > 0;
        }
        return false;
    });
    // Position i takes the row at index[i]. Rows are large: each is moved once, along the
    // cycles of that permutation, rather than into a second vector.
    std::vector<bool> placed(rows.size(), false);
    for (std::size_t start = 0; start < rows.size(); ++start) {
        if (placed[start] || index[start] == start) continue;
        DrillRow held = std::move(rows[start]);
        std::size_t at = start;
        while (index[at] != start) {
            rows[at] = std::move(rows[index[at]]);
            placed[at] = true;
            at = index[at];
        }
        rows[at] = std::move(held);
        placed[at] = true;
    }
}

}  // namespace zentor
