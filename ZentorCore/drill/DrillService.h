#pragma once

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/Campaign.h"
#include "ZentorCore/api/ImpressionShare.h"
#include "ZentorCore/drill/DrillLoad.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/rank/ZentorService.h"

#include <functional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace zentor {

// Loads one app's campaign drill-down: its campaigns, ad groups, keywords and reports, turned
// into campaign nodes. Stateless: two loads on one service may run at once.
class DrillService {
public:
    explicit DrillService(AdsAPIClient client) : client_(std::move(client)) {}

    // Campaigns whose children load at once.
    static constexpr int drillConcurrency = 6;

    // The app's campaign list and the account's campaign report, requested together. Throws
    // the list's error; a failed report becomes a warning and makes every campaign active.
    DrillOverview drillOverview(const std::string& adamId, const DayRange& range, std::stop_token stop = {}) const;
    DrillOverview drillOverview(const std::string& adamId, ImpressionShareGranularity granularity, int days,
                                TimePoint today, std::stop_token stop = {}) const;
    // One campaign's ad groups and keywords, and for an active campaign its two reports, all
    // requested together. Throws when any of them fails.
    CampaignChildren drillChildren(const Campaign& campaign, const DrillOverview& overview,
                                   std::stop_token stop = {}) const;
    LoadedCampaign loadDrillCampaign(const Campaign& campaign, const DrillOverview& overview,
                                     std::stop_token stop = {}) const;
    // Loads at most `concurrency` (at least 1) campaigns at once, in list order, and hands each
    // outcome to `onEvent` as it finishes, one call at a time. Never throws for a campaign: a
    // failure is an event (a request cancelled by anything but `stop` included), a load ended
    // by `stop` none. After a stop no event follows.
    void loadDrillChildren(const std::vector<Campaign>& campaigns, const DrillOverview& overview, int concurrency,
                           const std::function<void(const DrillLoadEvent&)>& onEvent, std::stop_token stop = {}) const;
    // The whole drill-down: overview, then active campaigns by spend, then idle ones (unless
    // `activeOnly`). Throws the overview's error, and CancelledError after a stop.
    DrillDownResult drillDown(const std::string& adamId, const DayRange& range, bool activeOnly,
                              const CheckProgressHandler& progress = {}, std::stop_token stop = {}) const;
    DrillDownResult drillDown(const std::string& adamId, ImpressionShareGranularity granularity, int days,
                              TimePoint today, bool activeOnly, const CheckProgressHandler& progress = {},
                              std::stop_token stop = {}) const;

private:
    AdsAPIClient client_;
};

}  // namespace zentor
