#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "Zentor/campaigns/model/DrillLoader.h"

namespace zentor::test {

// A drill loader the test answers by hand: every request waits in a list until the test
// calls its callbacks (from the main thread; the model takes them through its hop anyway).
class FakeDrillLoader : public DrillLoader {
public:
    struct OverviewCall {
        std::string adamId;
        DayRange range;
        std::stop_token stop;
        OverviewDone done;
        Failed failed;
    };
    struct ChildrenCall {
        std::vector<Campaign> campaigns;
        std::stop_token stop;
        EventHandler onEvent;
        std::function<void()> finished;

        std::vector<std::int64_t> ids() const {
            std::vector<std::int64_t> out;
            for (const Campaign& campaign : campaigns) out.push_back(campaign.id);
            return out;
        }
    };

    void overview(const std::string& adamId, const DayRange& range, std::stop_token stop, OverviewDone done,
                  Failed failed) override {
        overviews.push_back({adamId, range, std::move(stop), std::move(done), std::move(failed)});
    }
    void children(std::vector<Campaign> campaigns, DrillOverview, std::stop_token stop, EventHandler onEvent,
                  std::function<void()> finished) override {
        childLoads.push_back({std::move(campaigns), std::move(stop), std::move(onEvent), std::move(finished)});
    }

    std::vector<OverviewCall> overviews;
    std::vector<ChildrenCall> childLoads;
};

}  // namespace zentor::test
