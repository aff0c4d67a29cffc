#include "Zentor/session/RankParameters.h"
#include "tests/app/helpers/QtWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace zentor::test {
namespace {

TEST(RankParametersTest, EachSetterTellsItsOwnSignalOnlyOnAChange) {
    using Signal = void (RankParameters::*)();
    struct Case {
        const char* name;
        std::function<void(RankParameters&)> set;
        Signal signal;
    };
    const std::vector<Case> cases{
        {"period", [](RankParameters& p) { p.setPeriod(Period::daily); }, &RankParameters::periodChanged},
        {"range days", [](RankParameters& p) { p.setRangeDays(14); }, &RankParameters::rangeDaysChanged},
        {"slot", [](RankParameters& p) { p.setSlot(Slot::all); }, &RankParameters::slotChanged},
        {"paused", [](RankParameters& p) { p.setIncludePaused(true); }, &RankParameters::includePausedChanged},
        {"keyword screens", [](RankParameters& p) { p.setKeywordScreensWantPaused(true); },
         &RankParameters::keywordScreensWantPausedChanged},
    };
    const std::vector<Signal> all{&RankParameters::periodChanged, &RankParameters::rangeDaysChanged,
                                  &RankParameters::slotChanged, &RankParameters::includePausedChanged,
                                  &RankParameters::keywordScreensWantPausedChanged};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankParameters parameters;
        const FetchKey before = parameters.fetchKey();
        std::vector<std::unique_ptr<SignalLog>> logs;
        for (Signal signal : all) logs.push_back(std::make_unique<SignalLog>(&parameters, signal));
        c.set(parameters);
        c.set(parameters);
        for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(logs[i]->count(), all[i] == c.signal ? 1 : 0);
        EXPECT_NE(parameters.fetchKey(), before) << "every parameter is part of the fetch key";
    }
}

TEST(RankParametersTest, StartsAtLastWeekOfTheFirstSlotWithoutPausedCampaigns) {
    const RankParameters parameters;
    EXPECT_EQ(parameters.fetchKey(), (FetchKey{Period::weekly, 7, Slot::first, false}));
    EXPECT_EQ(parameters.rangeLabel(parameters.rangeDays()), "Last week");
}

}  // namespace
}  // namespace zentor::test
