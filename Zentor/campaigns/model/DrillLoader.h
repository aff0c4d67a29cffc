#pragma once

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/drill/DrillLoad.h"

#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

class QThreadPool;

namespace zentor {

// The two phases of a drill-down load as the campaigns model asks for them. Each call
// returns at once; its callbacks may run on any thread (the model takes them to the main
// thread). Once `stop` is requested a call may end without calling back.
class DrillLoader {
public:
    using OverviewDone = std::function<void(DrillOverview)>;
    using Failed = std::function<void(std::exception_ptr)>;
    using EventHandler = std::function<void(const DrillLoadEvent&)>;

    virtual ~DrillLoader() = default;

    // The app's campaigns and the campaign report of the range: `done` or `failed`, once.
    virtual void overview(const std::string& adamId, const DayRange& range, std::stop_token stop, OverviewDone done,
                          Failed failed) = 0;
    // The ad groups and keywords of the campaigns, at most 6 at a time: one event per
    // campaign, one at a time, then `finished` after the last.
    virtual void children(std::vector<Campaign> campaigns, DrillOverview overview, std::stop_token stop,
                          EventHandler onEvent, std::function<void()> finished) = 0;

    // Apple Ads through the session's client, on the given pool.
    static std::shared_ptr<DrillLoader> live(AdsAPIClient client, QThreadPool* pool);
};

}  // namespace zentor
