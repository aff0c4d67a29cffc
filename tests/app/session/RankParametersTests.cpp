/*
 * Checks that a change to any rank parameter raises its own signal and alters the fetch key, the
 * value that tells one fetch's numbers from another's.
 */
#include "Zentor/session/RankParameters.h"
#include "tests/app/helpers/SetterSignals.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

TEST(RankParametersTest, EachSetterTellsItsOwnSignalOnlyOnAChange) {
    using P = RankParameters;
    // Each value differs from the starting one, such as 14 days against 7, since an equal value
    // would raise no signal.
    expectEachSetterTellsOnlyItsSignalOnAChange<P>(
        {
            {"period", [](P& p) { p.setPeriod(Period::daily); }, &P::periodChanged},
            {"range days", [](P& p) { p.setRangeDays(14); }, &P::rangeDaysChanged},
            {"slot", [](P& p) { p.setSlot(Slot::all); }, &P::slotChanged},
            {"paused", [](P& p) { p.setIncludePaused(true); }, &P::includePausedChanged},
            {"keyword screens", [](P& p) { p.setKeywordScreensWantPaused(true); }, &P::keywordScreensWantPausedChanged},
        },
        [](const P& set) { EXPECT_NE(set.fetchKey(), P().fetchKey()) << "every parameter is part of the fetch key"; });
}

TEST(RankParametersTest, StartsAtLastWeekOfTheFirstSlotWithoutPausedCampaigns) {
    const RankParameters parameters;
    EXPECT_EQ(parameters.fetchKey(), (FetchKey{Period::weekly, 7, Slot::first, false}));
    // The starting range of 7 days is what gets the label "Last week".
    EXPECT_EQ(parameters.rangeLabel(parameters.rangeDays()), "Last week");
}

}  // namespace
}  // namespace zentor::test
