#include "ZentorCore/drill/DrillRowOrdering.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zentor {

namespace {

// Names under Hide Names sort by placeholders, which are numbered anew as lists change.
bool namesMasked(const std::optional<DrillColumn>& column, const DrillRowMask* mask) {
    return mask && (!column || *column == DrillColumn::adGroup);
}

}  // namespace

OrderedDrillRows DrillRowOrdering::order(const SharedDrillRows& rows, const DrillSortOrder& order,
                                         const DrillRowMask* mask, const std::string& localeId) {
    return this->order(PickedDrillRows{rows, nullptr}, order, mask, localeId);
}

OrderedDrillRows DrillRowOrdering::order(const PickedDrillRows& picked, const DrillSortOrder& order,
                                         const DrillRowMask* mask, const std::string& localeId) {
    const SharedDrillRows& rows = picked.kept;
    if (!rows) return {};
    const bool sameRows = !rows_.expired() && rows_.lock() == rows && mask == mask_ && localeId == localeId_;
    if (!sameRows) {
        keys_.clear();
        order_.reset();
        sortedPick_.reset();
        rows_ = rows;
        mask_ = mask;
        localeId_ = localeId;
    }
    bool masked = false;
    for (const DrillSortKey& key : order) masked = masked || namesMasked(key.column, mask);
    if (order_ && order == sorted_ && sortedPick_ == picked.picked && !masked) return OrderedDrillRows(picked, order_);
    std::vector<const std::vector<DrillSortValue>*> valueSteps;
    std::vector<const std::vector<std::uint32_t>*> rankSteps;
    valueSteps.reserve(order.size());
    for (const DrillSortKey& key : order) {
        ColumnKeys& made = keys(picked, key.column, mask, localeId);
        valueSteps.push_back(&made.values);
        if (made.ranks) rankSteps.push_back(&*made.ranks);
    }
    OrderedDrillRows::Order positions;
    if (picked.picked) {
        positions = *picked.picked;
    } else {
        positions.resize(rows->size());
        std::iota(positions.begin(), positions.end(), std::uint32_t{0});
    }
    if (rankSteps.size() == valueSteps.size())
        sortDrillPositionsByRank(positions, rankSteps, order);
    else
        sortDrillPositions(positions, valueSteps, order);
    order_ = std::make_shared<const OrderedDrillRows::Order>(std::move(positions));
    sorted_ = order;
    sortedPick_ = picked.picked;
    return OrderedDrillRows(picked, order_);
}

DrillRowOrdering::ColumnKeys& DrillRowOrdering::keys(const PickedDrillRows& picked,
                                                     const std::optional<DrillColumn>& column, const DrillRowMask* mask,
                                                     const std::string& localeId) {
    const std::vector<DrillRow>& rows = *picked.kept;
    auto [found, added] = keys_.try_emplace(column);
    ColumnKeys& made = found->second;
    if (namesMasked(column, mask)) {
        // Asking for a placeholder may number it: only the rows shown are asked, as the table
        // shows them, so that rows left out are numbered when their own list is.
        made.values.assign(rows.size(), DrillSortValue{});
        made.ranks.reset();
        if (picked.picked) {
            for (std::uint32_t at : *picked.picked) made.values[at] = drillSortValue(rows[at], column, mask, localeId);
        } else {
            for (std::size_t at = 0; at < rows.size(); ++at)
                made.values[at] = drillSortValue(rows[at], column, mask, localeId);
        }
        ++keyColumnsMade_;
    } else if (added) {
        made.values.reserve(rows.size());
        for (const DrillRow& row : rows) made.values.push_back(drillSortValue(row, column, mask, localeId));
        // Ranked once, so that every later order by this column compares small numbers; masked
        // names are made anew each time and never ranked.
        const std::vector<DrillSortValue>& values = made.values;
        const bool orderable = std::none_of(values.begin(), values.end(), [](const DrillSortValue& value) {
            const double* number = std::get_if<double>(&value);
            return number && std::isnan(*number);
        });
        if (orderable) {
            std::vector<std::uint32_t> byValue(rows.size());
            std::iota(byValue.begin(), byValue.end(), std::uint32_t{0});
            std::sort(byValue.begin(), byValue.end(),
                      [&](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
            made.ranks = drillSortRanks(values, byValue, true);
        }
        ++keyColumnsMade_;
    }
    return made;
}

}  // namespace zentor
