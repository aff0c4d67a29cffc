#include "ZentorCore/rank/RowUpdate.h"

#include <algorithm>
#include <unordered_map>

namespace zentor {

RowUpdate RowUpdate::between(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after,
                             const std::function<bool(std::size_t oldRow, std::size_t newRow)>& differs) {
    RowUpdate update;
    if (before.size() != after.size()) return update;
    const std::size_t count = after.size();
    // The old position of each new row.
    std::vector<std::size_t> from(count);
    if (std::equal(before.begin(), before.end(), after.begin())) {
        update.kind = Kind::kept;
        for (std::size_t row = 0; row < count; ++row) from[row] = row;
    } else {
        std::unordered_map<std::string_view, std::size_t> oldRowOf;
        oldRowOf.reserve(count);
        for (std::size_t row = 0; row < count; ++row)
            if (!oldRowOf.emplace(before[row], row).second) return update;
        update.movedTo.assign(count, -1);
        for (std::size_t row = 0; row < count; ++row) {
            const auto found = oldRowOf.find(after[row]);
            if (found == oldRowOf.end() || update.movedTo[found->second] >= 0) return RowUpdate{};
            update.movedTo[found->second] = static_cast<int>(row);
            from[row] = found->second;
        }
        update.kind = Kind::moved;
    }
    for (std::size_t row = 0; row < count; ++row) {
        if (!differs(from[row], row)) continue;
        const int at = static_cast<int>(row);
        if (!update.changed.empty() && update.changed.back().second == at - 1) {
            update.changed.back().second = at;
        } else {
            update.changed.emplace_back(at, at);
        }
    }
    return update;
}

}  // namespace zentor
