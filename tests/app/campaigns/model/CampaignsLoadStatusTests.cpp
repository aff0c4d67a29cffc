/*
 * Checks the load status object on its own: a table pairs each setter with the signal it should
 * raise, and a shared helper runs through the table.
 */
#include "Zentor/campaigns/model/CampaignsLoadStatus.h"
#include "tests/app/helpers/SetterSignals.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

TEST(CampaignsLoadStatusTest, EachSetterTellsItsOwnSignalOnlyOnAChange) {
    using S = CampaignsLoadStatus;
    // Each value must differ from the one the object starts with, or the setter would have no
    // change to tell.
    expectEachSetterTellsOnlyItsSignalOnAChange<S>({
        {"loading", [](S& s) { s.setLoading(true); }, &S::loadingChanged},
        {"loading all", [](S& s) { s.setLoadingAll(true); }, &S::loadingAllChanged},
        {"progress",
         [](S& s) {
             s.setProgress(CheckProgress{1, 4, "Loading campaigns"});
         },
         &S::progressChanged},
        {"detail", [](S& s) { s.setDetailText("Loading details \u00b7 1 of 4"); }, &S::detailTextChanged},
        {"error", [](S& s) { s.setError("offline"); }, &S::errorChanged},
        {"failed", [](S& s) { s.setFailedIds({7}); }, &S::failedIdsChanged},
    });
}

}  // namespace
}  // namespace zentor::test
