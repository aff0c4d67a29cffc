#include "Zentor/session/RankCheckService.h"

namespace zentor {

namespace {

class LiveRankCheckService : public RankCheckService {
public:
    CheckResult check(const AdsAPIClient& client, const CheckRequest& request, const CheckProgressHandler& progress,
                      std::stop_token stop) override {
        return ZentorService(client).check(request, progress, stop);
    }

    std::vector<ImpressionShareRow> dailyReport(const AdsAPIClient& client, const std::string& adamId,
                                                const DayRange& range, ImpressionShareReportType slot,
                                                std::stop_token stop) override {
        return client.impressionShare(adamId, {}, range.start, range.end, ImpressionShareGranularity::daily, slot,
                                      stop);
    }
};

}  // namespace

std::shared_ptr<RankCheckService> RankCheckService::live() { return std::make_shared<LiveRankCheckService>(); }

}  // namespace zentor
