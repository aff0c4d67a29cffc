/*
 * Checks how RowUpdate::between sorts the step from an old list of row ids to a new one into kept,
 * moved or replaced. Each case gives both lists and the ids with news; the callback answers from
 * those ids, and the test compares the kind, the new positions and the runs of changed rows. A
 * replaced list expects neither positions nor runs.
 */
#include "ZentorCore/rank/RowUpdate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentor {
namespace {

using Runs = std::vector<std::pair<int, int>>;

// The views point into the given strings, so the vector passed in must outlive their use; the case
// table does.
std::vector<std::string_view> idsOf(const std::vector<std::string>& ids) {
    return std::vector<std::string_view>(ids.begin(), ids.end());
}

TEST(RowUpdate, TellsKeptMovedAndReplacedRowsApart) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> after;
        // The ids that show something new.
        std::set<std::string> touched;
        RowUpdate::Kind kind;
        // Indexed by old row and holding the new one, filled only for moved: a b c becoming b c a
        // gives 2, 0, 1.
        std::vector<int> movedTo;
        Runs changed;
    };
    using K = RowUpdate::Kind;
    const std::vector<Case> cases = {
        {"nothing new", {"a", "b", "c"}, {"a", "b", "c"}, {}, K::kept, {}, {}},
        {"no rows at all", {}, {}, {}, K::kept, {}, {}},
        {"one row shows something new", {"a", "b", "c"}, {"a", "b", "c"}, {"b"}, K::kept, {}, {{1, 1}}},
        {"neighbours make one run",
         {"a", "b", "c", "d", "e"},
         {"a", "b", "c", "d", "e"},
         {"a", "b", "d"},
         K::kept,
         {},
         {{0, 1}, {3, 3}}},
        {"a row moves under the sort", {"a", "b", "c"}, {"b", "c", "a"}, {"a"}, K::moved, {2, 0, 1}, {{2, 2}}},
        {"rows swap without news", {"a", "b"}, {"b", "a"}, {}, K::moved, {1, 0}, {}},
        {"a row more", {"a", "b"}, {"a", "b", "c"}, {}, K::replaced, {}, {}},
        {"a row fewer", {"a", "b", "c"}, {"a", "c"}, {}, K::replaced, {}, {}},
        {"another row in the same count", {"a", "b", "c"}, {"a", "b", "d"}, {}, K::replaced, {}, {}},
        {"a row twice", {"a", "b", "c"}, {"a", "a", "b"}, {}, K::replaced, {}, {}},
        {"everything replaced", {"a", "b"}, {"x", "y"}, {}, K::replaced, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto update =
            RowUpdate::between(idsOf(c.before), idsOf(c.after), [&](std::size_t oldRow, std::size_t newRow) {
                // A row is compared with itself, wherever it went.
                EXPECT_EQ(c.before.at(oldRow), c.after.at(newRow));
                return c.touched.count(c.after[newRow]) > 0;
            });
        EXPECT_EQ(update.kind, c.kind);
        EXPECT_EQ(update.movedTo, c.movedTo);
        // A run is its first and last new row, both included: news in a, b and d of five rows
        // gives 0 to 1 and 3 to 3.
        EXPECT_EQ(update.changed, c.changed);
    }
}

}  // namespace
}  // namespace zentor
