#pragma once

#include "ZentorCore/drill/DrillRowSort.h"
#include "ZentorCore/drill/OrderedDrillRows.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// Orders one table's shared rows without copying them. The sort keys of a column are made
// once per set of kept rows and kept while the rows are the ones last asked for, so a header
// click on a column sorted before, or a search that picks other rows of the same set, sorts
// positions alone; the same rows asked for in the same order get the very same order back, so
// the table sees that nothing moved. The rows are held through a weak pointer: a freed set is
// never taken for a new one made at its address.
class DrillRowOrdering {
public:
    OrderedDrillRows order(const PickedDrillRows& rows, const DrillSortOrder& order, const DrillRowMask* mask,
                           const std::string& localeId = {});
    OrderedDrillRows order(const SharedDrillRows& rows, const DrillSortOrder& order, const DrillRowMask* mask,
                           const std::string& localeId = {});

    // How many columns' keys were made since this was created, for tests.
    std::int64_t keyColumnsMade() const { return keyColumnsMade_; }

private:
    // One column's sort keys of every kept row, and their ranks: a sort by a column sorted
    // before compares small numbers rather than texts and numbers of any kind.
    struct ColumnKeys {
        std::vector<DrillSortValue> values;
        std::optional<std::vector<std::uint32_t>> ranks;
    };

    // The keys of every kept row in `column`, ranked; masked names are made anew each time,
    // only for the picked rows, and have no ranks.
    ColumnKeys& keys(const PickedDrillRows& picked, const std::optional<DrillColumn>& column, const DrillRowMask* mask,
                     const std::string& localeId);

    std::weak_ptr<const std::vector<DrillRow>> rows_;
    const DrillRowMask* mask_ = nullptr;
    std::string localeId_;
    std::map<std::optional<DrillColumn>, ColumnKeys> keys_;
    DrillSortOrder sorted_;
    OrderedDrillRows::SharedOrder sortedPick_;  // the pick `order_` orders (null: every row)
    OrderedDrillRows::SharedOrder order_;
    std::int64_t keyColumnsMade_ = 0;
};

}  // namespace zentor
