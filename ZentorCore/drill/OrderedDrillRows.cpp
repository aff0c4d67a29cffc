#include "ZentorCore/drill/OrderedDrillRows.h"

namespace zentor {

namespace {

const SharedDrillRows& noRows() {
    static const SharedDrillRows none = std::make_shared<const std::vector<DrillRow>>();
    return none;
}

}  // namespace

OrderedDrillRows::OrderedDrillRows() : kept_(noRows()) {}

OrderedDrillRows::OrderedDrillRows(SharedDrillRows rows) : kept_(rows ? std::move(rows) : noRows()) {}

OrderedDrillRows::OrderedDrillRows(SharedDrillRows rows, SharedOrder order)
    : kept_(rows ? std::move(rows) : noRows()), order_(std::move(order)) {
    if (order_ && order_->size() != kept_->size()) order_.reset();
}

bool OrderedDrillRows::showsAlike(const OrderedDrillRows& other) const {
    if (!sameKept(other)) return false;
    if (order_ == other.order_) return true;
    for (std::size_t i = 0; i < size(); ++i)
        if (keptIndex(i) != other.keptIndex(i)) return false;
    return true;
}

std::vector<DrillRow> OrderedDrillRows::inOrder() const { return {begin(), end()}; }

}  // namespace zentor
