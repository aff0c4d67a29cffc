/*
 * Checks the switch, line format, clock and wrappers of the timing log, and then the rule that
 * decides whether an export waits or starts.
 */
#include "ZentorCore/platform/DrillTiming.h"

#include <gtest/gtest.h>

using namespace zentor;

// Anything but the exact text "1" leaves timing off, including the null pointer that getenv gives
// for an unset variable.
TEST(DrillTiming, OnlyExactlyOneEnablesIt) {
    EXPECT_TRUE(DrillTiming::enabledFor("1"));
    for (const char* value : {"true", "01", "", "yes", "1 "}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(DrillTiming::enabledFor(value));
    }
    EXPECT_FALSE(DrillTiming::enabledFor(nullptr));
}

TEST(DrillTiming, LineFormat) {
    EXPECT_EQ(DrillTiming::line(1.234, "page campaigns offset=0 rows=3 took 0.12s"),
              "[timing +   1.23s] page campaigns offset=0 rows=3 took 0.12s\n");
    // Seconds are padded to seven characters; this value needs eight and widens the field instead
    // of being cut.
    EXPECT_EQ(DrillTiming::line(12345.678, "x"), "[timing +12345.68s] x\n");
}

TEST(DrillTiming, ClockIsMonotonic) {
    double first = DrillTiming::now();
    double second = DrillTiming::now();
    EXPECT_GE(first, 0);
    // Two readings in quick succession may be equal.
    EXPECT_GE(second, first);
}

TEST(DrillTiming, MeasurePassesResultsAndFailuresThrough) {
    EXPECT_EQ(DrillTiming::measure("load", [] { return 7; }), 7);
    EXPECT_THROW(DrillTiming::measure("load", []() -> int { throw std::runtime_error("x"); }), std::runtime_error);
}

TEST(DrillTiming, LogDoesNotBuildTheMessageWhenOff) {
    // When timing is on, the message has to be built, so the check below would not apply.
    if (DrillTiming::enabled()) GTEST_SKIP() << "ZENTOR_TIMING=1 is set for this run";
    bool built = false;
    DrillTiming::log([&] {
        built = true;
        return std::string("x");
    });
    EXPECT_FALSE(built);
}

TEST(ExportWait, Decisions) {
    using ExportWait::Decision;
    EXPECT_EQ(ExportWait::decide(true, 29.9), Decision::wait);
    // The limit itself already counts as over: 29.9 waits, 30 exports.
    EXPECT_EQ(ExportWait::decide(true, 30), Decision::exportNow);
    EXPECT_EQ(ExportWait::decide(true, 31), Decision::exportNow);
    EXPECT_EQ(ExportWait::decide(false, 0), Decision::exportNow);
    // The third argument replaces the default limit of 30.
    EXPECT_EQ(ExportWait::decide(true, 4, 5), Decision::wait);
    EXPECT_EQ(ExportWait::timeout, 30);
}
