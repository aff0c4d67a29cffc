#include "ZentorCore/drill/DrillRowOrdering.h"

namespace zentor {

namespace {

// Names under Hide Names sort by placeholders, which are numbered anew as lists change.
bool namesMasked(const std::optional<DrillColumn>& column, const DrillRowMask* mask) {
    return mask && (!column || *column == DrillColumn::adGroup);
}

}  // namespace

OrderedDrillRows DrillRowOrdering::order(const SharedDrillRows& rows, const DrillSortOrder& order,
                                         const DrillRowMask* mask, const std::string& localeId) {
    if (!rows) return {};
    const bool sameRows = !rows_.expired() && rows_.lock() == rows && mask == mask_ && localeId == localeId_;
    if (!sameRows) {
        keys_.clear();
        order_.reset();
        rows_ = rows;
        mask_ = mask;
        localeId_ = localeId;
    }
    bool masked = false;
    for (const DrillSortKey& key : order) masked = masked || namesMasked(key.column, mask);
    if (order_ && order == sorted_ && !masked) return {rows, order_};
    std::vector<const std::vector<DrillSortValue>*> steps;
    steps.reserve(order.size());
    for (const DrillSortKey& key : order) steps.push_back(&keys(*rows, key.column, mask, localeId));
    order_ = std::make_shared<const OrderedDrillRows::Order>(sortedDrillPositions(rows->size(), steps, order));
    sorted_ = order;
    return {rows, order_};
}

const std::vector<DrillSortValue>& DrillRowOrdering::keys(const std::vector<DrillRow>& rows,
                                                          const std::optional<DrillColumn>& column,
                                                          const DrillRowMask* mask, const std::string& localeId) {
    auto [found, added] = keys_.try_emplace(column);
    if (added || namesMasked(column, mask)) {
        std::vector<DrillSortValue>& made = found->second;
        made.clear();
        made.reserve(rows.size());
        for (const DrillRow& row : rows) made.push_back(drillSortValue(row, column, mask, localeId));
        ++keyColumnsMade_;
    }
    return found->second;
}

}  // namespace zentor
