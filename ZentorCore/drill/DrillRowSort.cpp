#include "ZentorCore/drill/DrillRowSort.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <variant>

namespace zentor {

DrillSortValue drillSortValue(const DrillRow& row, const std::optional<DrillColumn>& column, const DrillRowMask* mask,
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

DrillSortOrder defaultDrillSortOrder() { return {DrillSortKey{DrillColumn::spend, false}}; }

std::vector<std::uint32_t> sortedDrillPositions(std::size_t count,
                                                const std::vector<const std::vector<DrillSortValue>*>& keys,
                                                const DrillSortOrder& order) {
    std::vector<std::uint32_t> index(count);
    std::iota(index.begin(), index.end(), std::uint32_t{0});
    sortDrillPositions(index, keys, order);
    return index;
}

void sortDrillPositions(std::vector<std::uint32_t>& positions,
                        const std::vector<const std::vector<DrillSortValue>*>& keys, const DrillSortOrder& order) {
    if (keys.empty() || positions.size() < 2) return;
    std::stable_sort(positions.begin(), positions.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // One comparison a key: names would otherwise be compared twice.
            const auto ordering = (*keys[k])[a] <=> (*keys[k])[b];
            if (ordering == 0) continue;
            return order[k].ascending ? ordering < 0 : ordering > 0;
        }
        return false;
    });
}

std::optional<std::vector<std::uint32_t>> drillSortRanks(const std::vector<DrillSortValue>& values,
                                                         const std::vector<std::uint32_t>& sorted, bool ascending) {
    if (sorted.size() != values.size()) return std::nullopt;
    for (const DrillSortValue& value : values) {
        if (const double* number = std::get_if<double>(&value); number && std::isnan(*number)) return std::nullopt;
    }
    std::vector<std::uint32_t> ranks(values.size());
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // From the least value up, whichever way they were sorted.
        const std::uint32_t at = sorted[ascending ? i : sorted.size() - 1 - i];
        if (i > 0) {
            const std::uint32_t before = sorted[ascending ? i - 1 : sorted.size() - i];
            if (values[before] < values[at]) ++rank;
        }
        ranks[at] = rank;
    }
    return ranks;
}

void sortDrillPositionsByRank(std::vector<std::uint32_t>& positions,
                              const std::vector<const std::vector<std::uint32_t>*>& ranks,
                              const DrillSortOrder& order) {
    if (ranks.empty() || positions.size() < 2) return;
    std::stable_sort(positions.begin(), positions.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (std::size_t k = 0; k < ranks.size(); ++k) {
            const std::uint32_t left = (*ranks[k])[a];
            const std::uint32_t right = (*ranks[k])[b];
            if (left == right) continue;
            return order[k].ascending ? left < right : left > right;
        }
        return false;
    });
}

void sortDrillRows(std::vector<DrillRow>& rows, const DrillSortOrder& order, const DrillRowMask* mask,
                   const std::string& localeId) {
    if (order.empty() || rows.size() < 2) return;
    std::vector<std::vector<DrillSortValue>> values(order.size());
    std::vector<const std::vector<DrillSortValue>*> keys;
    for (std::size_t k = 0; k < order.size(); ++k) {
        values[k].reserve(rows.size());
        for (const DrillRow& row : rows) values[k].push_back(drillSortValue(row, order[k].column, mask, localeId));
        keys.push_back(&values[k]);
    }
    const std::vector<std::uint32_t> index = sortedDrillPositions(rows.size(), keys, order);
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
