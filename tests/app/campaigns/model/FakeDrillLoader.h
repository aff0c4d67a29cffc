#pragma once

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/model/DrillLoader.h"
#include "app/helpers/QtWait.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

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

    // Answers the last overview with one active campaign ("Summer", id 1) over `range` (the
    // range asked for when none), ends its child load without children and waits until
    // `model` has stopped loading. False when there was no overview or the wait ran out.
    bool answerWithOneCampaign(const CampaignsModel& model, std::optional<DayRange> range = std::nullopt) {
        if (overviews.empty()) return false;
        Campaign campaign;
        campaign.id = 1;
        campaign.name = "Summer";
        campaign.status = "ENABLED";
        DrillOverview overview;
        overview.campaigns = {campaign};
        overview.range = range.value_or(overviews.back().range);
        const std::size_t before = childLoads.size();
        overviews.back().done(overview);
        if (!waitFor([&] { return childLoads.size() > before; })) return false;
        childLoads.back().finished();
        return waitFor([&] { return !model.tree()->status()->loading(); });
    }

    std::vector<OverviewCall> overviews;
    std::vector<ChildrenCall> childLoads;
};

}  // namespace zentor::test
