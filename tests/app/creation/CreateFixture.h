#pragma once

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/session/AppSession.h"
#include "ZentorCore/drill/DrillCache.h"
#include "tests/app/session/SessionFixture.h"
#include "tests/helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace zentor::test {

// A gate a worker thread waits at until the test opens it.
class WorkerGate {
public:
    explicit WorkerGate(bool open = true) : open_(open) {}
    void close() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void pass() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        --waiting_;
    }
    bool someoneWaits() const {
        std::lock_guard lock(mutex_);
        return waiting_ > 0;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_;
    int waiting_ = 0;
};

// A session whose client reads Apple Ads through a scripted transport: every request waits at
// `reloadGate` (open unless a test closes it) and then fails, so that a reload of the campaigns
// is seen as requests and can be held open. The campaigns can be shown the way a relaunch
// does: from the drill cache of the current report range.
class CreateFixture : public SessionFixture {
protected:
    CreateFixture() {
        transport->setFallback([this](const HTTPRequest&) {
            reloadGate.pass();
            return answer(500, "");
        });
    }
    ~CreateFixture() override {
        reloadGate.open();
        settle();
        sessions.clear();
    }

    // The root model the session belongs to, for its test-mode flag.
    AppModel& appModel() {
        if (!model_) {
            AppModelDependencies deps;
            deps.defaults = std::make_shared<InMemoryDefaults>();
            deps.mask = &mask;
            deps.pool = &pool;
            deps.bidHistoryDirectory = folder / "model-history";
            model_ = std::make_unique<AppModel>(std::move(deps));
        }
        return *model_;
    }

    AppSession& session() {
        if (!session_) {
            sessions.push_back(std::make_unique<AppSession>(
                key,
                AdsAPIClient(transport, std::make_shared<FakeTokenProvider>(), key.accountId, "http://ads.test/v1",
                             [](double, std::stop_token) {}),
                &appModel(), dependencies()));
            session_ = sessions.back().get();
        }
        return *session_;
    }

    // Requests sent to Apple Ads: reloads of the campaigns, since creating goes through fakes.
    std::size_t reloads() const { return transport->requestCount(); }

    void showCampaigns(const std::vector<CampaignNode>& campaigns) {
        CampaignsModel& model = *session().campaigns();
        const CampaignsTree::Key key = model.range()->currentKey();
        const DayRange range(*Days::parse(key.start), *Days::parse(key.end));
        DrillCache(folder / "cache")
            .save(DrillCacheEntry(clock.now(), range, campaigns, {}),
                  DrillCacheKey(session().key().accountId, session().key().adamId, key.start, key.end));
        bool found = false;
        bool done = false;
        model.tree()->restoreFromCache(key, [&](bool wasFound) {
            found = wasFound;
            done = true;
        });
        ASSERT_TRUE(waitFor([&] { return done; }));
        ASSERT_TRUE(found);
        ASSERT_TRUE(model.tree()->result());
    }

    static CampaignNode campaignNode(std::int64_t id, std::vector<std::int64_t> adGroupIds = {},
                                     bool childrenLoaded = true) {
        CampaignNode node;
        node.id = id;
        node.name = "Campaign " + std::to_string(id);
        node.status = "ENABLED";
        node.childrenLoaded = childrenLoaded;
        for (std::int64_t adGroupId : adGroupIds) {
            AdGroupNode group;
            group.id = adGroupId;
            group.name = "Group " + std::to_string(adGroupId);
            group.status = "ENABLED";
            node.adGroups.push_back(group);
        }
        return node;
    }

    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    WorkerGate reloadGate;
    std::unique_ptr<AppModel> model_;
    AppSession* session_ = nullptr;
};

}  // namespace zentor::test
