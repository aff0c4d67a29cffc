#include "ZentorCore/revenuecat/RevenueCatRateLimiter.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

// A limiter over a clock the test sets; waits are recorded, not slept.
struct LimiterAtTime {
    explicit LimiterAtTime(int limit, double window) : limiter(limit, window, [this] { return now; }) {}
    double acquire() { return limiter.acquire(sleeper.sleeper()); }
    double now = 0;
    RecordingSleeper sleeper;
    RevenueCatRateLimiter limiter;
};

TEST(RateLimiterWindow, TwentySixthAndTwentySeventhWaitAMinute) {
    LimiterAtTime l(25, 60);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(l.acquire(), 0) << i;
    EXPECT_EQ(l.acquire(), 60);
    EXPECT_EQ(l.acquire(), 60);
    EXPECT_EQ(l.sleeper.waits(), (std::vector<double>{60, 60}));
}

TEST(RateLimiterWindow, SlotsLeaveTheWindowExactlyAtItsLength) {
    LimiterAtTime l(2, 10);
    EXPECT_EQ(l.acquire(), 0);
    EXPECT_EQ(l.acquire(), 0);
    EXPECT_EQ(l.acquire(), 10);  // reserved at 10
    l.now = 10.5;                // both slots at 0 have left; the one at 10 stays
    EXPECT_EQ(l.acquire(), 0);

    LimiterAtTime exact(1, 10);
    EXPECT_EQ(exact.acquire(), 0);
    exact.now = 10;  // a slot exactly a window old is free
    EXPECT_EQ(exact.acquire(), 0);
    exact.now = 15;
    EXPECT_EQ(exact.acquire(), 5);  // reports the reserved time, not the time slept
}

TEST(RateLimiterWindow, LimitBelowOneCountsAsOne) {
    for (int limit : {0, -3}) {
        LimiterAtTime l(limit, 5);
        EXPECT_EQ(l.limiter.limit(), 1);
        EXPECT_EQ(l.acquire(), 0);
        EXPECT_EQ(l.acquire(), 5);
    }
}

TEST(RateLimiterRegistry, OneLimiterPerKey) {
    auto a = RevenueCatRateLimiter::shared("https://a.test/v2|proj1");
    EXPECT_EQ(a, RevenueCatRateLimiter::shared("https://a.test/v2|proj1"));
    EXPECT_NE(a, RevenueCatRateLimiter::shared("https://b.test/v2|proj1"));
    EXPECT_EQ(a->limit(), 25);
    EXPECT_EQ(a->window(), 60);
}

}  // namespace
}  // namespace zentor
