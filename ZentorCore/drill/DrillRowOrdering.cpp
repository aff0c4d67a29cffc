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
    std::vector<const std::vector<DrillSortValue>*> steps;
    steps.reserve(order.size());
    for (const DrillSortKey& key : order) steps.push_back(&keys(picked, key.column, mask, localeId));
    if (picked.picked) {
        OrderedDrillRows::Order positions = *picked.picked;
        sortDrillPositions(positions, steps, order);
        order_ = std::make_shared<const OrderedDrillRows::Order>(std::move(positions));
    } else {
        order_ = std::make_shared<const OrderedDrillRows::Order>(sortedDrillPositions(rows->size(), steps, order));
    }
    sorted_ = order;
    sortedPick_ = picked.picked;
    return OrderedDrillRows(picked, order_);
}

const std::vector<DrillSortValue>& DrillRowOrdering::keys(const PickedDrillRows& picked,
                                                          const std::optional<DrillColumn>& column,
                                                          const DrillRowMask* mask, const std::string& localeId) {
    const std::vector<DrillRow>& rows = *picked.kept;
    auto [found, added] = keys_.try_emplace(column);
    std::vector<DrillSortValue>& made = found->second;
    if (namesMasked(column, mask)) {
        // Asking for a placeholder may number it: only the rows shown are asked, as the table
        // shows them, so that rows left out are numbered when their own list is.
        made.assign(rows.size(), DrillSortValue{});
        if (picked.picked) {
            for (std::uint32_t at : *picked.picked) made[at] = drillSortValue(rows[at], column, mask, localeId);
        } else {
            for (std::size_t at = 0; at < rows.size(); ++at)
                made[at] = drillSortValue(rows[at], column, mask, localeId);
        }
        ++keyColumnsMade_;
    } else if (added) {
        made.reserve(rows.size());
        for (const DrillRow& row : rows) made.push_back(drillSortValue(row, column, mask, localeId));
        ++keyColumnsMade_;
    }
    return made;
}

}  // namespace zentor
