/*
 * Tests a small record of spend, installs, revenue and proceeds that is compared before and after
 * a refresh. It has two kinds of comparison: changed() skips an optional amount that either side
 * lacks, while equality treats absent and present as different. The last test builds a snapshot
 * straight from totals.
 */
#include "ZentorCore/drill/RefreshSnapshot.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace zentor;

namespace {

// Dereferences the parse result unchecked, so the text must be a valid decimal.
Decimal snapshotDecimal(const char* text) { return *Decimal::parse(text); }

// Revenue that appears or goes is not a change, because there is no pair of values to compare; 10
// against 11 is one. Amounts are compared by value, so 1.0 and 1.00 count as the same.
TEST(RefreshSnapshotTest, ChangedComparesOnlyWhatBothSidesHave) {
    struct Case {
        const char* name;
        RefreshSnapshot before, after;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"same",
         {snapshotDecimal("1.0"), 2, snapshotDecimal("3"), snapshotDecimal("2")},
         {snapshotDecimal("1.00"), 2, snapshotDecimal("3.0"), snapshotDecimal("2")},
         false},
        {"spend",
         {snapshotDecimal("1"), 2, std::nullopt, std::nullopt},
         {snapshotDecimal("1.01"), 2, std::nullopt, std::nullopt},
         true},
        {"installs",
         {snapshotDecimal("1"), 2, std::nullopt, std::nullopt},
         {snapshotDecimal("1"), 3, std::nullopt, std::nullopt},
         true},
        {"revenue appears",
         {snapshotDecimal("1"), 2, std::nullopt, std::nullopt},
         {snapshotDecimal("1"), 2, snapshotDecimal("10"), std::nullopt},
         false},
        {"revenue goes",
         {snapshotDecimal("1"), 2, snapshotDecimal("10"), std::nullopt},
         {snapshotDecimal("1"), 2, std::nullopt, std::nullopt},
         false},
        {"revenue differs",
         {snapshotDecimal("1"), 2, snapshotDecimal("10"), std::nullopt},
         {snapshotDecimal("1"), 2, snapshotDecimal("11"), std::nullopt},
         true},
        {"proceeds differ",
         {snapshotDecimal("1"), 2, std::nullopt, snapshotDecimal("7")},
         {snapshotDecimal("1"), 2, std::nullopt, snapshotDecimal("8")},
         true},
        {"proceeds appear",
         {snapshotDecimal("1"), 2, std::nullopt, std::nullopt},
         {snapshotDecimal("1"), 2, std::nullopt, snapshotDecimal("8")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.before.changed(c.after), c.changed);
    }
    // Equality is stricter than changed(): an absent revenue and a revenue of 0 are different
    // snapshots.
    EXPECT_NE(RefreshSnapshot(snapshotDecimal("1"), 1, std::nullopt, std::nullopt),
              RefreshSnapshot(snapshotDecimal("1"), 1, snapshotDecimal("0"), std::nullopt));
    EXPECT_EQ(RefreshSnapshot(snapshotDecimal("1"), 1, std::nullopt, std::nullopt),
              RefreshSnapshot(snapshotDecimal("1.0"), 1, std::nullopt, std::nullopt));
}

TEST(RefreshSnapshotTest, FromTotalsReadsTapInstallsRevenueAndProceeds) {
    // The two install fields differ on purpose. The expected snapshot holds 4, so reading the last
    // field, 9, would fail the test.
    DrillMetrics metrics{snapshotDecimal("12.5"), "USD", 100, 10, 4, 9};
    DrillTotals totals(metrics, AttributedMetrics{1, 2, snapshotDecimal("30"), snapshotDecimal("21"), "USD"}, 1, 2);
    RefreshSnapshot snapshot(totals);
    EXPECT_EQ(snapshot, RefreshSnapshot(snapshotDecimal("12.5"), 4, snapshotDecimal("30"), snapshotDecimal("21")));
}

}  // namespace
