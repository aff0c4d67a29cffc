#pragma once

#include <QThreadPool>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppModel.h"
#include "ZentorCore/api/TokenProvider.h"
#include "ZentorCore/platform/NumberText.h"
#include "app/helpers/AppFakes.h"
#include "app/helpers/QtWait.h"
#include "helpers/FakeTokenProvider.h"
#include "helpers/ScriptedTransport.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zentor::test {

inline const std::string apiBase = "https://api.test/v1";
inline const std::string storeBase = "https://itunes.test";

inline Credentials sampleCredentials(const std::string& clientId = "client-a") {
    return Credentials{clientId, "team", "key", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----", {}};
}

inline nlohmann::json campaignJson(std::int64_t id, const std::string& adamId, const std::string& status = "ENABLED") {
    return {{"id", id},
            {"name", "Campaign " + formatInt(id)},
            {"adamId", std::stoll(adamId)},
            {"promotedObjectType", "APPSTORE_APP"},
            {"promotedObjectId", adamId},
            {"status", status},
            {"deleted", false}};
}

inline HTTPResponse jsonAnswer(int status, const nlohmann::json& body) {
    return ScriptedTransport::jsonResponse(status, body.dump());
}

inline HTTPResponse apiError(int status, const std::string& message) {
    return jsonAnswer(status, {{"error", {{"code", "REFUSED"}, {"message", message}}}});
}

// The Apple Ads API and the App Store lookup service as the model meets them: answers by
// path, per ad account (the X-AP-Context header) and per storefront. Configure before use.
class FakeServices {
public:
    using Answer = std::function<HTTPResponse()>;

    // ACL entries: {id, optional name}.
    void setAccounts(const std::vector<std::pair<std::int64_t, std::optional<std::string>>>& accounts) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [id, name] : accounts) {
            nlohmann::json account{{"id", id}};
            if (name) account["name"] = *name;
            list.push_back({{"adAccount", account}, {"roles", {"Admin"}}});
        }
        setACLAnswer([list] { return jsonAnswer(200, {{"result", {{"acls", list}}}}); });
    }
    void setACLAnswer(Answer answer) {
        std::lock_guard lock(mutex_);
        acls_ = std::move(answer);
    }
    void setCampaigns(std::int64_t accountId, const std::vector<std::pair<std::int64_t, std::string>>& campaigns) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [id, adamId] : campaigns) list.push_back(campaignJson(id, adamId));
        setCampaignAnswer(accountId, [list] { return jsonAnswer(200, {{"result", list}}); });
    }
    void setCampaignAnswer(std::int64_t accountId, Answer answer) {
        std::lock_guard lock(mutex_);
        campaigns_[accountId] = std::move(answer);
    }
    // Runs before every campaigns answer (on the worker thread).
    void setBeforeCampaigns(std::function<void()> hook) {
        std::lock_guard lock(mutex_);
        beforeCampaigns_ = std::move(hook);
    }
    // What the lookup service answers for an app in a storefront; by default an empty list.
    void setStoreAnswer(const std::string& adamId, const std::string& country, nlohmann::json body) {
        std::lock_guard lock(mutex_);
        store_[{adamId, country}] = std::move(body);
    }
    void setStoreApp(const std::string& adamId, const std::string& country, const std::string& name,
                     const std::optional<std::string>& bundleId) {
        nlohmann::json item{{"trackName", name}, {"artworkUrl100", "https://img.test/" + adamId + "/100.png"}};
        if (bundleId) item["bundleId"] = *bundleId;
        setStoreAnswer(adamId, country, {{"results", {item}}});
    }

    // The App Store lookups asked so far, as "adamId/country".
    std::vector<std::string> storeRequests() const {
        std::lock_guard lock(mutex_);
        return storeRequests_;
    }
    int campaignRequests() const { return campaignRequests_.load(); }

    HTTPResponse route(const HTTPRequest& request) {
        const std::string& url = request.url;
        if (url.rfind(storeBase + "/lookup?", 0) == 0) return lookup(url);
        if (url == TokenProvider::defaultTokenURL) {
            return jsonAnswer(200, {{"access_token", "live-token"}, {"expires_in", 3600}, {"token_type", "Bearer"}});
        }
        const std::string path = url.substr(apiBase.size());
        if (path == "/me") return jsonAnswer(200, {{"result", {{"userId", 1}, {"orgId", 2}}}});
        if (path == "/acls") {
            Answer answer;
            {
                std::lock_guard lock(mutex_);
                answer = acls_;
            }
            return answer ? answer() : apiError(500, "no accounts scripted");
        }
        if (path.rfind("/campaigns/query", 0) == 0) {
            ++campaignRequests_;
            std::function<void()> hook;
            Answer answer;
            const std::int64_t account = accountOf(request);
            {
                std::lock_guard lock(mutex_);
                hook = beforeCampaigns_;
                auto it = campaigns_.find(account);
                if (it != campaigns_.end()) answer = it->second;
            }
            if (hook) hook();
            return answer ? answer() : jsonAnswer(200, {{"result", nlohmann::json::array()}});
        }
        return apiError(404, "unexpected path " + path);
    }

private:
    static std::int64_t accountOf(const HTTPRequest& request) {
        auto it = request.headers.find("X-AP-Context");
        if (it == request.headers.end()) return 0;
        return parseInt(it->second.substr(std::string("adAccountId=").size())).value_or(0);
    }

    HTTPResponse lookup(const std::string& url) {
        const auto idStart = url.find("id=") + 3;
        const auto idEnd = url.find('&', idStart);
        const std::string adamId = url.substr(idStart, idEnd - idStart);
        const std::string country = url.substr(url.find("country=") + 8);
        std::lock_guard lock(mutex_);
        storeRequests_.push_back(adamId + "/" + country);
        auto it = store_.find({adamId, country});
        return jsonAnswer(200, it != store_.end() ? it->second : nlohmann::json{{"results", nlohmann::json::array()}});
    }

    mutable std::mutex mutex_;
    Answer acls_;
    std::map<std::int64_t, Answer> campaigns_;
    std::function<void()> beforeCampaigns_;
    std::map<std::pair<std::string, std::string>, nlohmann::json> store_;
    std::vector<std::string> storeRequests_;
    std::atomic<int> campaignRequests_{0};
};

// One root model over fakes: an in-memory credential store, the fake services behind a
// scripted transport, fake token providers, counting defaults, its own name mask, a pool and a
// folder of its own for the bid histories.
class AppModelTest : public ::testing::Test {
protected:
    AppModelTest() {
        pool.setMaxThreadCount(8);
        transport->setFallback([this](const HTTPRequest& request) { return services.route(request); });
        mask = std::make_unique<NameMask>(defaults, LaunchOptions{}, std::chrono::milliseconds(20));
    }

    ~AppModelTest() override {
        model.reset();
        pool.waitForDone();
    }

    AppModelDependencies dependencies() {
        AppModelDependencies deps;
        deps.store = store;
        deps.transport = transport;
        deps.makeTokenProvider = [](const Credentials&) { return std::make_shared<FakeTokenProvider>(); };
        deps.defaults = defaults;
        deps.sleeper = [](double, std::stop_token) {};
        deps.apiBaseURL = apiBase;
        deps.appStoreBaseURL = storeBase;
        deps.mask = mask.get();
        deps.pool = &pool;
        deps.bidHistoryDirectory = folder / "bid-history";
        return deps;
    }

    AppModel& makeModel() {
        model = std::make_unique<AppModel>(dependencies());
        return *model;
    }

    // Starts the model and waits until that start has ended.
    void startAndWait() {
        SignalLog finished(model->accounts(), &AppAccounts::startFinished);
        model->accounts()->start();
        ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }));
    }

    void loadAndWait() {
        SignalLog finished(model->accounts(), &AppAccounts::loadFinished);
        model->accounts()->load();
        ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }));
    }

    const AccountItem* account(std::int64_t id) const {
        for (const AccountItem& item : model->accounts()->list()) {
            if (item.id == id) return &item;
        }
        return nullptr;
    }

    TempDir folder;
    QThreadPool pool;
    std::shared_ptr<FakeCredentialStore> store = std::make_shared<FakeCredentialStore>();
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::shared_ptr<CountingDefaults> defaults = std::make_shared<CountingDefaults>();
    FakeServices services;
    std::unique_ptr<NameMask> mask;
    std::unique_ptr<AppModel> model;
};

}  // namespace zentor::test
