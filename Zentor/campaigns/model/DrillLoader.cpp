#include "Zentor/campaigns/model/DrillLoader.h"

#include <QThreadPool>

#include "Zentor/foundation/MainThreadHop.h"
#include "ZentorCore/drill/DrillService.h"

namespace zentor {

namespace {

class LiveDrillLoader : public DrillLoader {
public:
    LiveDrillLoader(AdsAPIClient client, QThreadPool* pool) : service_(std::move(client)), pool_(pool) {}

    void overview(const std::string& adamId, const DayRange& range, std::stop_token stop, OverviewDone done,
                  Failed failed) override {
        startOnPool(pool_,
                    [service = service_, adamId, range, stop, done = std::move(done), failed = std::move(failed)] {
                        DrillOverview answer;
                        try {
                            answer = service.drillOverview(adamId, range, stop);
                        } catch (...) {
                            failed(std::current_exception());
                            return;
                        }
                        done(std::move(answer));
                    });
    }

    void children(std::vector<Campaign> campaigns, DrillOverview overview, std::stop_token stop, EventHandler onEvent,
                  std::function<void()> finished) override {
        startOnPool(pool_, [service = service_, campaigns = std::move(campaigns), overview = std::move(overview), stop,
                            onEvent = std::move(onEvent), finished = std::move(finished)] {
            service.loadDrillChildren(campaigns, overview, DrillService::drillConcurrency, onEvent, stop);
            finished();
        });
    }

private:
    DrillService service_;
    QThreadPool* pool_;
};

}  // namespace

std::shared_ptr<DrillLoader> DrillLoader::live(AdsAPIClient client, QThreadPool* pool) {
    return std::make_shared<LiveDrillLoader>(std::move(client), pool);
}

}  // namespace zentor
