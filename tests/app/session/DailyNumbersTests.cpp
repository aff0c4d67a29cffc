/*
 * Runs the daily numbers part against a service that the test answers by hand. A load sends a
 * request, the test completes or fails it by its position in the service's list, and a shared flag
 * shows whether the callback ran. The part's key, index and save time describe what is shown, so
 * they have to change together when another slot is loaded. Waits stand between these steps
 * because requests and answers do not arrive within the call that starts them.
 */
#include "Zentor/session/DailyNumbers.h"
#include "app/helpers/QtWait.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

std::vector<ImpressionShareRow> numbersOf(const std::string& day) {
    ImpressionShareRow row;
    row.day = day;
    row.countryOrRegion = "US";
    row.searchTerm = "alpha";
    row.rank = 2;
    return {row};
}

// The daily part on its own, over the fixture's service, cache folder and clock.
class DailyNumbersTest : public SessionFixture {
protected:
    ~DailyNumbersTest() override {
        // Dropped before settle, while the fixture's client and dependencies that it was built
        // with still exist.
        daily.reset();
        settle();
    }

    DailyNumbers& part() {
        // Built on first use, so a call after daily.reset() would make a new part instead of
        // failing.
        if (!daily) daily = std::make_unique<DailyNumbers>(key.adamId, client(), dependencies());
        return *daily;
    }

    std::shared_ptr<bool> load(Slot slot, bool force = false) {
        // The callback holds its own reference to the flag, so the flag lives as long as either
        // side needs it.
        auto done = std::make_shared<bool>(false);
        part().load(slot, force, [done] { *done = true; });
        return done;
    }

    std::unique_ptr<DailyNumbers> daily;
};

TEST_F(DailyNumbersTest, TheSlotAskedForMakesTheKeyAndTheRequest) {
    struct Case {
        Slot slot;
        ImpressionShareReportType asked;
    };
    for (const Case& c : {Case{Slot::first, ImpressionShareReportType::firstSlot},
                          Case{Slot::all, ImpressionShareReportType::allSlots}}) {
        SCOPED_TRACE(rawValue(c.slot));
        // The service goes on counting over both cases: the first slot is request 0, all slots
        // request 1.
        const std::size_t index = service->dailyCount();
        auto done = load(c.slot);
        ASSERT_TRUE(waitFor([&] { return service->dailyCount() > index; }));
        EXPECT_EQ(service->daily(index).slot, c.asked);
        EXPECT_EQ(service->daily(index).adamId, key.adamId);
        service->completeDaily(index, numbersOf(Days::string(clock.now())));
        ASSERT_TRUE(waitFor([&] { return *done; }));
        EXPECT_EQ(part().key(), part().currentKey(c.slot));
        EXPECT_EQ(part().key()->slot, c.asked);
        EXPECT_FALSE(part().index().isEmpty());
        settle();
        EXPECT_TRUE(part().cache().load(part().currentKey(c.slot), clock.now()));
    }
}

TEST_F(DailyNumbersTest, AnotherKeyWithoutCachedNumbersDropsTheShownOnes) {
    auto first = load(Slot::first);
    ASSERT_TRUE(waitFor([&] { return service->dailyCount() == 1; }));
    service->completeDaily(0, numbersOf(Days::string(clock.now())));
    ASSERT_TRUE(waitFor([&] { return *first; }));
    settle();

    // Attached after the first load, so each count of 1 belongs to the switch of slot alone.
    SignalLog index(&part(), &DailyNumbers::indexChanged);
    SignalLog key(&part(), &DailyNumbers::keyChanged);
    auto second = load(Slot::all);
    // The cache has nothing for the other slot: the first slot's numbers leave the screen
    // before the fetch for the other one answers.
    ASSERT_TRUE(waitFor([&] { return service->dailyCount() == 2; }));
    EXPECT_TRUE(part().index().isEmpty());
    EXPECT_EQ(part().key(), std::nullopt);
    EXPECT_EQ(part().savedAt(), std::nullopt);
    EXPECT_EQ(index.count(), 1);
    EXPECT_EQ(key.count(), 1);
    EXPECT_TRUE(part().loading());
    service->failDaily(1, "offline");
    ASSERT_TRUE(waitFor([&] { return *second; }));
    EXPECT_EQ(part().error(), "Daily numbers could not be loaded: offline");
}

TEST_F(DailyNumbersTest, DroppingItCancelsTheRunningFetchAndNeverCallsBack) {
    auto done = load(Slot::first);
    ASSERT_TRUE(waitFor([&] { return service->dailyCount() == 1; }));
    daily.reset();
    ASSERT_TRUE(waitFor([&] { return service->daily(0).cancelled; }));
    settle();
    EXPECT_FALSE(*done);
}

}  // namespace
}  // namespace zentor::test
