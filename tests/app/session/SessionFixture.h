#pragma once

#include <QCoreApplication>
#include <QThreadPool>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/RankCheckService.h"
#include "ZentorCore/bids/SharedBidHistory.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/rank/ZentorService.h"
#include "tests/app/helpers/QtWait.h"
#include "tests/helpers/FakeTokenProvider.h"
#include "tests/helpers/ScriptedTransport.h"
#include "tests/helpers/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace zentor::test {

// A rank service whose calls wait until the test completes them, one by one. Every call is
// recorded with what it asked for; a stop request ends a waiting call with CancelledError.
class HandFakeRankService : public RankCheckService {
public:
    struct CheckCall {
        CheckRequest request;
        CheckProgressHandler progress;
        std::optional<std::variant<CheckResult, std::string>> outcome;  // a result or an error text
        bool cancelled = false;
    };
    struct DailyCall {
        std::string adamId;
        DayRange range;
        ImpressionShareReportType slot = ImpressionShareReportType::firstSlot;
        std::optional<std::variant<std::vector<ImpressionShareRow>, std::string>> outcome;
        bool cancelled = false;
    };

    CheckResult check(const AdsAPIClient&, const CheckRequest& request, const CheckProgressHandler& progress,
                      std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        const std::size_t index = checks_.size();
        checks_.push_back(CheckCall{request, progress, std::nullopt, false});
        changed_.notify_all();
        return waitFor<CheckResult>(
            lock, stop, [ this, index ]() -> auto& { return checks_[index]; });
    }

    std::vector<ImpressionShareRow> dailyReport(const AdsAPIClient&, const std::string& adamId, const DayRange& range,
                                                ImpressionShareReportType slot, std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        const std::size_t index = dailies_.size();
        dailies_.push_back(DailyCall{adamId, range, slot, std::nullopt, false});
        changed_.notify_all();
        return waitFor<std::vector<ImpressionShareRow>>(
            lock, stop, [ this, index ]() -> auto& { return dailies_[index]; });
    }

    // Calls then wait for their outcome even after a stop request, like a service that only
    // notices the stop once its answer is in. Every call must then be completed by the test.
    void ignoreStops() {
        std::lock_guard lock(mutex_);
        ignoreStops_ = true;
    }

    std::size_t checkCount() const {
        std::lock_guard lock(mutex_);
        return checks_.size();
    }
    std::size_t dailyCount() const {
        std::lock_guard lock(mutex_);
        return dailies_.size();
    }
    CheckRequest checkRequest(std::size_t index) const {
        std::lock_guard lock(mutex_);
        return checks_.at(index).request;
    }
    DailyCall daily(std::size_t index) const {
        std::lock_guard lock(mutex_);
        return dailies_.at(index);
    }
    bool checkCancelled(std::size_t index) const {
        std::lock_guard lock(mutex_);
        return checks_.at(index).cancelled;
    }

    void completeCheck(std::size_t index, CheckResult result) { settle(checks_, index, std::move(result)); }
    void failCheck(std::size_t index, std::string error) { settle(checks_, index, std::move(error)); }
    void completeDaily(std::size_t index, std::vector<ImpressionShareRow> rows) {
        settle(dailies_, index, std::move(rows));
    }
    void failDaily(std::size_t index, std::string error) { settle(dailies_, index, std::move(error)); }

    // Reports progress the way the service does, from another thread than the main one.
    void reportProgress(std::size_t index, CheckProgress progress) {
        CheckProgressHandler handler;
        {
            std::lock_guard lock(mutex_);
            handler = checks_.at(index).progress;
        }
        std::thread([handler, progress] {
            if (handler) handler(progress);
        }).join();
    }

private:
    template <typename Calls, typename Outcome>
    void settle(Calls& calls, std::size_t index, Outcome outcome) {
        {
            std::lock_guard lock(mutex_);
            calls.at(index).outcome = std::move(outcome);
        }
        changed_.notify_all();
    }

    // The wait itself wakes on a stop request: a callback of our own that took the mutex would
    // run at once, on this thread and with the mutex held, when the stop came before the call.
    template <typename Value, typename Pick>
    Value waitFor(std::unique_lock<std::mutex>& lock, std::stop_token stop, Pick pick) {
        const bool settled = changed_.wait_for(lock, ignoreStops_ ? std::stop_token() : stop, std::chrono::seconds(20),
                                               [&] { return pick().outcome.has_value(); });
        if (!settled || !pick().outcome) {
            pick().cancelled = true;
            throw CancelledError();
        }
        auto& outcome = *pick().outcome;
        if (outcome.index() == 1) throw Error(std::get<1>(outcome));
        return std::get<0>(outcome);
    }

    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<CheckCall> checks_;
    std::vector<DailyCall> dailies_;
    bool ignoreStops_ = false;
};

inline KeywordRankStatus sessionStatus(std::int64_t id, std::string text, RankVerdict verdict,
                                       std::optional<std::string> country = "US") {
    KeywordRankStatus s;
    s.keywordId = id;
    s.text = std::move(text);
    s.matchType = "EXACT";
    s.verdict = verdict;
    s.country = std::move(country);
    s.campaignId = 100;
    s.campaignName = "Campaign";
    s.adGroupId = 200;
    s.adGroupName = "Group";
    return s;
}

// A change of keyword `keywordId` from 1.00 to 1.20 USD and its outcome.
inline BidChangeResult bidResult(std::int64_t keywordId, std::vector<std::string> countries = {"US"},
                                 bool success = true) {
    BidChangeResult result;
    result.change.keywordId = keywordId;
    result.change.text = "alpha";
    result.change.matchType = "EXACT";
    result.change.countries = std::move(countries);
    result.change.oldBid = Money("1.00", "USD");
    result.change.newBid = Money("1.20", "USD");
    result.success = success;
    return result;
}

// A result over the UTC days `start`…`end` ("2025-06-01").
inline CheckResult checkResult(std::vector<KeywordRankStatus> statuses, const std::string& start = "2025-06-01",
                               const std::string& end = "2025-06-07") {
    CheckResult result;
    result.statuses = std::move(statuses);
    result.range = DayRange(*Days::parse(start), *Days::parse(end));
    result.pausedCampaignIds = std::vector<std::int64_t>{};
    return result;
}

// A session over fakes: its own folders, clock, defaults, mask, pool and shared history.
class SessionFixture : public ::testing::Test {
protected:
    SessionFixture()
        : clock(*Days::parse("2025-06-10") + std::chrono::hours(12)),
          mask(std::make_shared<InMemoryDefaults>(), LaunchOptions{}) {
        pool.setMaxThreadCount(8);
    }

    ~SessionFixture() override {
        sessions.clear();
        pool.waitForDone();
    }

    SessionDependencies dependencies() {
        SessionDependencies deps;
        deps.service = service;
        deps.defaults = defaults;
        deps.clock = clock.clock();
        deps.pool = &pool;
        deps.mask = &mask;
        deps.cacheDirectory = folder / "cache";
        deps.rankHistoryDirectory = folder / "history";
        deps.bidHistory = histories.history(key.adamId);
        deps.calendar = ZonedCalendar{"UTC"};
        deps.noteDuration = noteDuration;
        deps.campaignsLoader = campaignsLoader;
        return deps;
    }

    // Apple Ads answers nothing: a request fails as a transport error (the campaigns area
    // loads as soon as it shows).
    AdsAPIClient client(std::optional<std::int64_t> account = 7) {
        return AdsAPIClient(std::make_shared<ScriptedTransport>(), std::make_shared<FakeTokenProvider>(), account,
                            "http://127.0.0.1:1/v1", [](double, std::stop_token) {});
    }

    AppSession& makeSession(AppKey sessionKey) {
        auto deps = dependencies();
        deps.bidHistory = histories.history(sessionKey.adamId);
        sessions.push_back(
            std::make_unique<AppSession>(sessionKey, client(sessionKey.accountId), nullptr, std::move(deps)));
        return *sessions.back();
    }

    AppSession& session() {
        if (sessions.empty()) makeSession(key);
        return *sessions.front();
    }

    // The main thread's queued calls and the pool's work are all done. Only while no call of
    // the service waits for the test. The main thread keeps answering while it waits: a task
    // may ask the RevenueCat model something there before it can end.
    void settle() {
        for (int round = 0; round < 3; ++round) {
            while (!pool.waitForDone(10)) QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
    }

    TempDir folder;
    ManualClock clock;
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    NameMask mask;
    QThreadPool pool;
    std::shared_ptr<HandFakeRankService> service = std::make_shared<HandFakeRankService>();
    BidHistoryRegistry histories{BidHistoryStore(folder / "bid-history")};
    std::chrono::milliseconds noteDuration{4000};
    // What the sessions' campaigns load from; null: the live loader over `client()`.
    std::shared_ptr<DrillLoader> campaignsLoader;
    AppKey key{7, "123456"};
    std::vector<std::unique_ptr<AppSession>> sessions;
};

}  // namespace zentor::test
