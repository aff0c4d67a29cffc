#pragma once

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/ImpressionShare.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/rank/ZentorService.h"

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace zentor {

// What a session asks of Apple: the rank check and this week's daily report. Both block,
// run on the worker pool, throw CancelledError when `stop` is requested and the client's
// errors otherwise.
class RankCheckService {
public:
    virtual ~RankCheckService() = default;

    virtual CheckResult check(const AdsAPIClient& client, const CheckRequest& request,
                              const CheckProgressHandler& progress, std::stop_token stop) = 0;
    // Every daily impression-share row of the app over the range, for all countries.
    virtual std::vector<ImpressionShareRow> dailyReport(const AdsAPIClient& client, const std::string& adamId,
                                                        const DayRange& range, ImpressionShareReportType slot,
                                                        std::stop_token stop) = 0;

    // ZentorService::check and AdsAPIClient::impressionShare.
    static std::shared_ptr<RankCheckService> live();
};

}  // namespace zentor
