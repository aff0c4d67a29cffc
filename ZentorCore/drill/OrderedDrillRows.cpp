/*
 * Presents a shared list of rows through an optional pick and an optional order, without copying
 * the rows until inOrder is called. The constructors replace a missing list with an empty one and
 * drop a pick or order that does not fit.
 */
#include "ZentorCore/drill/OrderedDrillRows.h"

#include <algorithm>

namespace zentor {

namespace {

// One shared empty list, so that kept_ is never null.
const SharedDrillRows& noRows() {
    static const SharedDrillRows none = std::make_shared<const std::vector<DrillRow>>();
    return none;
}

}  // namespace

OrderedDrillRows::OrderedDrillRows() : kept_(noRows()) {}

OrderedDrillRows::OrderedDrillRows(SharedDrillRows rows) : kept_(rows ? std::move(rows) : noRows()) {}

OrderedDrillRows::OrderedDrillRows(SharedDrillRows rows, SharedOrder order)
    : OrderedDrillRows(PickedDrillRows{std::move(rows), nullptr}, std::move(order)) {}

OrderedDrillRows::OrderedDrillRows(PickedDrillRows rows, SharedOrder order)
    : kept_(rows.kept ? std::move(rows.kept) : noRows()), picked_(std::move(rows.picked)), order_(std::move(order)) {
    // An order must show each picked row once; a pick can only hold kept rows.
    if (picked_ && !picked_->empty() && *std::max_element(picked_->begin(), picked_->end()) >= kept_->size())
        picked_.reset();
    // Must follow the pick's check: an order of 3 for 3 picked out of 10 rows no longer fits once
    // the pick is dropped.
    if (order_ && order_->size() != (picked_ ? picked_->size() : kept_->size())) order_.reset();
}

bool OrderedDrillRows::showsAlike(const OrderedDrillRows& other) const {
    if (!sameRows(other)) return false;
    // Sharing one order settles it at once; separate orders may still agree row by row.
    if (order_ == other.order_) return true;
    for (std::size_t i = 0; i < size(); ++i)
        if (keptIndex(i) != other.keptIndex(i)) return false;
    return true;
}

std::vector<DrillRow> OrderedDrillRows::inOrder() const { return {begin(), end()}; }

}  // namespace zentor
