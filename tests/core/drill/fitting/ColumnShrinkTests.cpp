#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZentorCore/drill/ColumnShrink.h"

using namespace zentor;

namespace {

struct ShrinkCase {
    std::string name;
    std::vector<ShrinkColumn> columns;
    double overflow;
    std::vector<double> expected;
};

// Name, A, B and Open as the drill table lays them out.
const std::vector<ShrinkColumn> nameABOpen = {{300, 220}, {150, 120}, {110, 100}, {24, 24}};

}  // namespace

TEST(ColumnShrinkTest, TableOfCases) {
    const std::vector<ShrinkCase> cases = {
        {"inner columns give in proportion to their slack", nameABOpen, 30, {300, 127.5, 102.5, 24}},
        {"slack short of the overflow: inner at minimum, Name gives the rest", nameABOpen, 50, {290, 120, 100, 24}},
        {"exactly 1 point too wide is left alone", nameABOpen, 1, {300, 150, 110, 24}},
        {"1.5 points too wide is shrunk", nameABOpen, 1.5, {300, 148.875, 109.625, 24}},
        {"no overflow", nameABOpen, -40, {300, 150, 110, 24}},
        {"two columns are never shrunk", {{300, 100}, {200, 50}}, 100, {300, 200}},
        {"inner columns at minimum: Name alone gives way",
         {{300, 220}, {120, 120}, {100, 100}, {24, 24}}, 30, {270, 120, 100, 24}},
        {"Name stops at its minimum and the rest stays",
         {{240, 220}, {120, 120}, {100, 100}, {24, 24}}, 50, {220, 120, 100, 24}},
        {"an inner column below its minimum gives nothing and is not raised",
         {{300, 220}, {90, 120}, {140, 100}, {24, 24}}, 20, {300, 90, 120, 24}},
        {"the last column keeps its width even with slack",
         {{300, 220}, {150, 120}, {200, 40}}, 60, {270, 120, 200}},
    };
    for (const ShrinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> widths = ColumnShrink::shrink(c.columns, c.overflow);
        ASSERT_EQ(widths.size(), c.expected.size());
        for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_DOUBLE_EQ(widths[i], c.expected[i]) << "column " << i;
    }
}
