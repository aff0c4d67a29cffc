#include "ZentorCore/platform/BoundedParallel.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/Sleeper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace zentor;

TEST(BoundedParallel, KeepsInputOrderAndTheLimit) {
    std::vector<int> items;
    for (int i = 0; i < 40; ++i) items.push_back(i);
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    auto results = boundedParallelMap(items, 4, [&](int item, std::stop_token) {
        int now = ++running;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {}
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --running;
        return item * 2;
    });
    ASSERT_EQ(results.size(), items.size());
    for (int i = 0; i < 40; ++i) EXPECT_EQ(results[static_cast<size_t>(i)], i * 2);
    EXPECT_LE(most.load(), 4);
    EXPECT_GE(most.load(), 1);
}

TEST(BoundedParallel, FirstFailureStopsTheRestAndIsRethrown) {
    std::vector<int> items(100, 0);
    for (int i = 0; i < 100; ++i) items[static_cast<size_t>(i)] = i;
    std::atomic<int> started{0};
    // The first four items fill the four slots; three of them wait until the failure of the
    // fourth asks them to stop, so no further item may start.
    EXPECT_THROW(boundedParallelMap(items, 4,
                                    [&](int item, std::stop_token stop) {
                                        ++started;
                                        if (item == 3) throw std::runtime_error("boom");
                                        for (int i = 0; i < 10000 && !stop.stop_requested(); ++i) {
                                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                        }
                                        return item;
                                    }),
                 std::runtime_error);
    EXPECT_EQ(started.load(), 4);
}

TEST(BoundedParallel, OuterStopReachesWorkersAndCancels) {
    std::vector<int> items{1, 2, 3, 4, 5, 6};
    std::stop_source outer;
    EXPECT_THROW(boundedParallelMap(
                     items, 2,
                     [&](int item, std::stop_token stop) {
                         if (item == 1) outer.request_stop();
                         if (stop.stop_requested()) throw CancelledError();
                         return item;
                     },
                     outer.get_token()),
                 CancelledError);
}

TEST(BoundedParallel, EmptyInputGivesEmptyOutput) {
    std::vector<int> none;
    EXPECT_TRUE(boundedParallelMap(none, 4, [](int item, std::stop_token) { return item; }).empty());
}

TEST(Sleeper, RecordingSleeperRecordsAndHonoursStop) {
    RecordingSleeper recorder;
    Sleeper sleep = recorder.sleeper();
    sleep(1, {});
    sleep(2.5, {});
    EXPECT_EQ(recorder.waits(), (std::vector<double>{1, 2.5}));
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(sleep(1, stopped.get_token()), CancelledError);
}

TEST(Sleeper, LiveSleeperWakesOnStop) {
    Sleeper sleep = liveSleeper();
    std::stop_source source;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        source.request_stop();
    });
    // Far longer than the test may take: only the stop request can end it.
    EXPECT_THROW(sleep(3600, source.get_token()), CancelledError);
    EXPECT_NO_THROW(sleep(0, {}));
    EXPECT_NO_THROW(sleep(-1, {}));
}
