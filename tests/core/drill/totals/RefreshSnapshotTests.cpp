#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ZentorCore/drill/RefreshSnapshot.h"

using namespace zentor;

namespace {

Decimal dec(const char* text) { return *Decimal::parse(text); }

TEST(RefreshSnapshotTest, ChangedComparesOnlyWhatBothSidesHave) {
    struct Case {
        const char* name;
        RefreshSnapshot before, after;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"same", {dec("1.0"), 2, dec("3"), dec("2")}, {dec("1.00"), 2, dec("3.0"), dec("2")}, false},
        {"spend", {dec("1"), 2, std::nullopt, std::nullopt}, {dec("1.01"), 2, std::nullopt, std::nullopt}, true},
        {"installs", {dec("1"), 2, std::nullopt, std::nullopt}, {dec("1"), 3, std::nullopt, std::nullopt}, true},
        {"revenue appears", {dec("1"), 2, std::nullopt, std::nullopt}, {dec("1"), 2, dec("10"), std::nullopt}, false},
        {"revenue goes", {dec("1"), 2, dec("10"), std::nullopt}, {dec("1"), 2, std::nullopt, std::nullopt}, false},
        {"revenue differs", {dec("1"), 2, dec("10"), std::nullopt}, {dec("1"), 2, dec("11"), std::nullopt}, true},
        {"proceeds differ", {dec("1"), 2, std::nullopt, dec("7")}, {dec("1"), 2, std::nullopt, dec("8")}, true},
        {"proceeds appear", {dec("1"), 2, std::nullopt, std::nullopt}, {dec("1"), 2, std::nullopt, dec("8")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.before.changed(c.after), c.changed);
    }
    EXPECT_NE(RefreshSnapshot(dec("1"), 1, std::nullopt, std::nullopt), RefreshSnapshot(dec("1"), 1, dec("0"), std::nullopt));
    EXPECT_EQ(RefreshSnapshot(dec("1"), 1, std::nullopt, std::nullopt), RefreshSnapshot(dec("1.0"), 1, std::nullopt, std::nullopt));
}

TEST(RefreshSnapshotTest, FromTotalsReadsTapInstallsRevenueAndProceeds) {
    DrillMetrics metrics{dec("12.5"), "USD", 100, 10, 4, 9};
    DrillTotals totals(metrics, AttributedMetrics{1, 2, dec("30"), dec("21"), "USD"}, 1, 2);
    RefreshSnapshot snapshot(totals);
    EXPECT_EQ(snapshot, RefreshSnapshot(dec("12.5"), 4, dec("30"), dec("21")));
}

}  // namespace
