#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stop_token>
#include <thread>

namespace zentor::test {
namespace {

class HandFakeRankServiceTest : public SessionFixture {};

// A call whose stop was requested before it began (a newer check replaced it at once) ends
// cancelled, for both kinds of call, as the live service does.
TEST_F(HandFakeRankServiceTest, ACallStoppedBeforeItBeganEndsCancelled) {
    auto fake = std::make_shared<HandFakeRankService>();
    auto api = std::make_shared<AdsAPIClient>(client());
    std::stop_source stop;
    stop.request_stop();
    const std::vector<std::function<void()>> calls{
        [fake, api, token = stop.get_token()] { fake->check(*api, CheckRequest{}, {}, token); },
        [fake, api, token = stop.get_token()] {
            fake->dailyReport(*api, "1", DayRange(), ImpressionShareReportType::firstSlot, token);
        },
    };
    for (const std::function<void()>& call : calls) {
        auto cancelled = std::make_shared<std::promise<bool>>();
        std::future<bool> outcome = cancelled->get_future();
        // Its own thread, left behind should the call never end, so the suite goes on.
        std::thread([call, cancelled] {
            try {
                call();
                cancelled->set_value(false);
            } catch (const CancelledError&) {
                cancelled->set_value(true);
            }
        }).detach();
        ASSERT_EQ(outcome.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the call never ended";
        EXPECT_TRUE(outcome.get());
    }
    EXPECT_TRUE(fake->checkCancelled(0));
}

}  // namespace
}  // namespace zentor::test
