#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace zentor {

// What became of a list of rows known by their ids from one batch to the next, so that a list
// model tells its views only that: the same rows in their places, the same rows in another
// order, or other rows altogether. Views keep their selection and current row through the
// first two; only the last needs a reset.
struct RowUpdate {
    enum class Kind {
        replaced,  // other rows, or a change that replaces them whatever they are
        moved,     // the same rows in another order
        kept,      // the same rows in the same order
    };
    Kind kind = Kind::replaced;
    // moved: the new position of the row at each old position.
    std::vector<int> movedTo;
    // moved or kept: the rows that show something new, as runs [first, last] of new positions
    // in ascending order.
    std::vector<std::pair<int, int>> changed;

    // The update from the rows `before` to the rows `after` (their ids in order, each id once).
    // `differs(oldRow, newRow)` tells whether a row found in both shows something new.
    static RowUpdate between(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after,
                             const std::function<bool(std::size_t oldRow, std::size_t newRow)>& differs);
};

}  // namespace zentor
