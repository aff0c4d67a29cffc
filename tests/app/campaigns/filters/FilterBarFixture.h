#pragma once

#include <QThreadPool>

#include "Zentor/campaigns/filters/FilterBar.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/session/AppSession.h"
#include "ZentorCore/bids/SharedBidHistory.h"
#include "ZentorCore/drill/CSVFile.h"
#include "app/campaigns/model/CampaignsFixture.h"
#include "app/campaigns/model/FakeRevenueCatConnection.h"
#include "app/helpers/TestPool.h"
#include "tests/app/session/SessionFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace zentor::test {

// A filter bar over a hand-answered campaigns model (today 10 March 2026, last 7 days by
// default) and a session of the app "123456".
class FilterBarFixture : public CampaignsFixture {
protected:
    FilterBarFixture() : mask(std::make_shared<InMemoryDefaults>(), LaunchOptions{}) {}

    ~FilterBarFixture() override {
        bar_.reset();
        session_.reset();
        pool.waitForDone();
    }

    AppSession& session() {
        if (!session_) {
            SessionDependencies deps;
            deps.service = std::make_shared<HandFakeRankService>();
            deps.defaults = std::make_shared<InMemoryDefaults>();
            deps.clock = clock.clock();
            deps.pool = &pool;
            deps.mask = &mask;
            deps.cacheDirectory = dir / "session-cache";
            deps.rankHistoryDirectory = dir / "history";
            deps.bidHistory = histories.history("123456");
            deps.calendar = ZonedCalendar{"UTC"};
            deps.campaignsLoader = loader;
            AdsAPIClient client(nullptr, std::make_shared<FakeTokenProvider>(), 7, "http://127.0.0.1:1/v1",
                                [](double, std::stop_token) {});
            session_ = std::make_unique<AppSession>(AppKey{7, "123456"}, std::move(client), nullptr, std::move(deps));
        }
        return *session_;
    }

    // A model that joins RevenueCat through `revenueCat`.
    void useRevenueModel() {
        model_ = makeModel([this](CampaignsDependencies& deps) {
            deps.revenueCat = revenueCat;
            deps.bundleId = [](std::function<void(const std::optional<std::string>&)> done) {
                done(std::string("com.example.app"));
            };
            deps.appName = [] { return std::string("Photo App"); };
        });
    }

    FilterBar& makeBar(TableKind kind, std::string label, bool showCountry = false) {
        FilterBar::Options options;
        options.showCountry = showCountry;
        options.revenueWait = revenueWait;
        options.localeId = "en_US";
        bar_ = std::make_unique<FilterBar>(model(), session(), kind, std::move(label), std::move(options));
        return *bar_;
    }

    FilterBar& bar() { return *bar_; }

    // The file the bar should write for these rows.
    std::string csvOf(const std::vector<DrillRow>& rows, TableKind kind) {
        return CSVFile::build(rows, kind, model().rows()->rowMask(), "en_US").data;
    }

    // A row of each loaded campaign.
    std::vector<DrillRow> rows() const { return model_->rows()->campaignRows(""); }

    NameMask mask;
    test::TestPool pool;
    BidHistoryRegistry histories{BidHistoryStore(dir / "bid-history")};
    std::unique_ptr<AppSession> session_;
    std::shared_ptr<FakeRevenueCatConnection> revenueCat = std::make_shared<FakeRevenueCatConnection>();
    std::chrono::milliseconds revenueWait{30000};
    std::unique_ptr<FilterBar> bar_;
};

}  // namespace zentor::test
