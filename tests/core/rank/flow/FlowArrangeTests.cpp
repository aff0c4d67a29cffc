#include "ZentorCore/rank/ChipFlow.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace zentor {
namespace {

using ChipFlow::Arrangement;
using ChipFlow::Frame;
using ChipFlow::Size;

constexpr double noWidth = std::numeric_limits<double>::infinity();

TEST(FlowArrange, WrapsOnlyWhenAnItemEndsBeyondTheWidth) {
    struct Case {
        const char* name;
        std::vector<Size> sizes;
        double maxWidth;
        Arrangement expected;
    };
    const std::vector<Case> cases = {
        // 70 + 30 = 100 fits exactly; 110 + 20 = 130 does not.
        {"third wraps",
         {{60, 20}, {30, 12}, {20, 16}},
         100,
         {{{0, 0, 0, 60, 20}, {0, 70, 0, 30, 12}, {1, 0, 25, 20, 16}}, 100, 41}},
        {"no width: one line",
         {{60, 20}, {30, 12}, {20, 16}},
         noWidth,
         {{{0, 0, 0, 60, 20}, {0, 70, 0, 30, 12}, {0, 110, 0, 20, 16}}, 130, 20}},
        // The first item of a line never wraps, however wide.
        {"oversized item", {{150, 10}}, 100, {{{0, 0, 0, 150, 10}}, 150, 10}},
        {"oversized after another",
         {{40, 10}, {150, 30}, {20, 10}},
         100,
         {{{0, 0, 0, 40, 10}, {1, 0, 15, 150, 30}, {2, 0, 50, 20, 10}}, 150, 60}},
        {"no width at all keeps one per line",
         {{40, 10}, {20, 10}},
         0,
         {{{0, 0, 0, 40, 10}, {1, 0, 15, 20, 10}}, 40, 25}},
        {"none", {}, 100, {{}, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChipFlow::arrange(c.sizes, 10, 5, c.maxWidth), c.expected);
    }
}

}  // namespace
}  // namespace zentor
