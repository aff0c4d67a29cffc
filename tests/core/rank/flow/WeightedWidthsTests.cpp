#include "ZentorCore/rank/RatioSplit.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentor {
namespace {

TEST(WeightedWidths, ShareTheRoomTheGapsLeave) {
    struct Case {
        const char* name;
        double width;
        std::vector<double> weights;
        std::size_t count;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        // 912 less one gap of 12 is 900: 1.25 / 2.25 and 1 / 2.25 of it.
        {"money and funnel cards", 912, {1.25, 1.0}, 2, {500, 400}},
        {"weights for another count: equal parts", 324, {1.25, 1.0}, 3, {100, 100, 100}},
        {"no weight at all", 212, {0, 0}, 2, {0, 0}},
        {"narrower than the gaps", 10, {1, 1}, 2, {0, 0}},
        {"one child takes everything", 80, {3}, 1, {80}},
        {"none", 100, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> widths = RatioSplit::weighted(c.width, c.weights, c.count, 12);
        ASSERT_EQ(widths.size(), c.expected.size());
        for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_DOUBLE_EQ(widths[i], c.expected[i]);
    }
}

}  // namespace
}  // namespace zentor
