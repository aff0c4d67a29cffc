#include "Zentor/campaigns/model/CampaignsLoadStatus.h"
#include "tests/app/helpers/QtWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace zentor::test {
namespace {

TEST(CampaignsLoadStatusTest, EachSetterTellsItsOwnSignalOnlyOnAChange) {
    using Signal = void (CampaignsLoadStatus::*)();
    struct Case {
        const char* name;
        std::function<void(CampaignsLoadStatus&)> set;
        Signal signal;
    };
    const std::vector<Case> cases{
        {"loading", [](CampaignsLoadStatus& s) { s.setLoading(true); }, &CampaignsLoadStatus::loadingChanged},
        {"loading all", [](CampaignsLoadStatus& s) { s.setLoadingAll(true); }, &CampaignsLoadStatus::loadingAllChanged},
        {"progress",
         [](CampaignsLoadStatus& s) {
             s.setProgress(CheckProgress{1, 4, "Loading campaigns"});
         },
         &CampaignsLoadStatus::progressChanged},
        {"detail", [](CampaignsLoadStatus& s) { s.setDetailText("Loading details \u00b7 1 of 4"); },
         &CampaignsLoadStatus::detailTextChanged},
        {"error", [](CampaignsLoadStatus& s) { s.setError("offline"); }, &CampaignsLoadStatus::errorChanged},
        {"failed", [](CampaignsLoadStatus& s) { s.setFailedIds({7}); }, &CampaignsLoadStatus::failedIdsChanged},
    };
    const std::vector<Signal> all{&CampaignsLoadStatus::loadingChanged,  &CampaignsLoadStatus::loadingAllChanged,
                                  &CampaignsLoadStatus::progressChanged, &CampaignsLoadStatus::detailTextChanged,
                                  &CampaignsLoadStatus::errorChanged,    &CampaignsLoadStatus::failedIdsChanged};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignsLoadStatus status;
        std::vector<std::unique_ptr<SignalLog>> logs;
        for (Signal signal : all) logs.push_back(std::make_unique<SignalLog>(&status, signal));
        c.set(status);
        c.set(status);
        for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(logs[i]->count(), all[i] == c.signal ? 1 : 0);
    }
}

}  // namespace
}  // namespace zentor::test
