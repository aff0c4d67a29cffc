#pragma once

#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/ThreadSignalStack.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace zentor {

// Runs `work(item, stop)` for every item with at most `limit` running at once, on threads of
// its own, and returns the results in input order. The first failure asks the others to stop
// (through the stop token they receive), waits for them, and is rethrown. A stop request on
// `outerStop` reaches every worker's token as well.
template <typename Item, typename Work>
auto boundedParallelMap(const std::vector<Item>& items, std::size_t limit, Work work, std::stop_token outerStop = {})
    -> std::vector<decltype(work(items.front(), std::stop_token{}))> {
    using Result = decltype(work(items.front(), std::stop_token{}));
    std::vector<std::optional<Result>> slots(items.size());
    if (items.empty()) return {};

    std::stop_source innerStop;
    std::stop_callback forward(outerStop, [&] { innerStop.request_stop(); });
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;

    auto runner = [&] {
        useAlternateSignalStack();
        while (!innerStop.stop_requested()) {
            std::size_t index = next.fetch_add(1);
            if (index >= items.size()) return;
            try {
                slots[index].emplace(work(items[index], innerStop.get_token()));
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
                innerStop.request_stop();
                return;
            }
        }
    };

    std::size_t threadCount = std::max<std::size_t>(1, std::min(limit, items.size()));
    {
        std::vector<std::jthread> threads;
        threads.reserve(threadCount);
        for (std::size_t i = 0; i < threadCount; ++i) threads.emplace_back(runner);
    }
    if (failure) std::rethrow_exception(failure);

    std::vector<Result> results;
    results.reserve(items.size());
    for (auto& slot : slots) {
        if (!slot) {
            // Only a stop request can leave a slot empty without a failure.
            throw CancelledError();
        }
        results.push_back(std::move(*slot));
    }
    return results;
}

// For work without a result.
template <typename Item, typename Work>
void boundedParallelForEach(const std::vector<Item>& items, std::size_t limit, Work work,
                            std::stop_token outerStop = {}) {
    boundedParallelMap(
        items, limit,
        [&](const Item& item, std::stop_token stop) {
            work(item, stop);
            return true;
        },
        outerStop);
}

// Runs `work(item, stop)` for the items in list order with at most `limit` (at least 1)
// running at once, and hands each result to `onResult` as each finishes, on the calling
// thread, one call at a time. The next item starts only after the finished one was handed
// over. After a stop request on `outerStop`, finished results are dropped, nothing new starts
// and the call returns once the running work ends. A failure of `work` stops the rest the
// same way and is rethrown at the end.
template <typename Item, typename Work, typename OnResult>
void boundedParallelAsEachFinishes(const std::vector<Item>& items, std::size_t limit, Work work, OnResult onResult,
                                   std::stop_token outerStop = {}) {
    using Result = decltype(work(items.front(), std::stop_token{}));
    if (items.empty()) return;
    limit = std::max<std::size_t>(1, limit);

    std::stop_source innerStop;
    std::stop_callback forward(outerStop, [&] { innerStop.request_stop(); });
    std::mutex mutex;
    std::condition_variable finishedChanged;
    std::deque<std::optional<Result>> finished;  // empty optional: the work failed
    std::exception_ptr failure;
    std::vector<std::jthread> threads;  // declared last: joined before the state above goes
    threads.reserve(items.size());

    std::size_t next = 0;
    std::size_t running = 0;
    auto start = [&](std::size_t index) {
        ++running;
        threads.emplace_back([&, index] {
            useAlternateSignalStack();
            std::optional<Result> result;
            try {
                result.emplace(work(items[index], innerStop.get_token()));
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                innerStop.request_stop();
            }
            {
                std::lock_guard lock(mutex);
                finished.push_back(std::move(result));
            }
            finishedChanged.notify_all();
        });
    };

    while (next < items.size() && running < limit) start(next++);
    while (running > 0) {
        std::optional<Result> result;
        {
            std::unique_lock lock(mutex);
            finishedChanged.wait(lock, [&] { return !finished.empty(); });
            result = std::move(finished.front());
            finished.pop_front();
        }
        --running;
        // The outer token is read as well: its flag is set before the forwarding callback runs,
        // and a result finished in between must not be handed over after the stop.
        if (outerStop.stop_requested() || innerStop.stop_requested() || !result) continue;
        try {
            onResult(std::move(*result));
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!failure) failure = std::current_exception();
            innerStop.request_stop();
            continue;
        }
        if (!outerStop.stop_requested() && !innerStop.stop_requested() && next < items.size()) start(next++);
    }
    for (auto& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace zentor
