#pragma once

#include <QThreadPool>

#include "Zentor/revenuecat/model/RevenueCatAccess.h"
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"
#include "Zentor/revenuecat/model/RevenueCatModel.h"
#include "Zentor/revenuecat/model/RevenueCatModelDependencies.h"
#include "ZentorCore/api/KeychainShim.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/revenuecat/OAuthTokens.h"
#include "app/helpers/QtWait.h"
#include "app/helpers/TestPool.h"
#include "helpers/InMemoryKeychain.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zentor::test {

inline const std::string rcBase = "https://rc.test/v2";
inline const std::string rcTokenURL = "https://rc.test/oauth2/token";
inline const char* rcService = "app.test.Vantiro";
inline const char* oneRcApp = R"([{"id":"a1","name":"Sky","type":"app_store","app_store":{"bundle_id":"com.sky"}}])";

// An in-memory keyring that can be locked: every read then answers `lockedStatus` (a locked
// keyring, or with notAvailable no keyring service at all).
class LockableKeychain : public InMemoryKeychain {
public:
    KeychainCopyResult copy(const std::string& service, const std::string& account) override {
        if (locked) return {lockedStatus, std::nullopt};
        return InMemoryKeychain::copy(service, account);
    }
    std::atomic<bool> locked{false};
    std::atomic<std::int32_t> lockedStatus{KeychainStatus::interactionNotAllowed};
};

// RevenueCat's API as the model meets it: the projects and apps each credential lists (the
// bearer token names the credential), a status for a credential, or no network at all.
class FakeRevenueCatAPI {
public:
    HTTPResponse answer(const HTTPRequest& request) {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return !held_; });
        if (offline) throw TransportError(TransportError::Kind::cannotConnect, "offline");
        if (request.url == rcTokenURL) {
            calls_.push_back("token");
            return tokenAnswer;
        }
        const std::string credential = request.headers.at("Authorization").substr(7);
        // The list's own path; its paging query is the client's business.
        const std::string target = request.url.substr(rcBase.size() + 1);
        const std::string path = target.substr(0, target.find('?'));
        calls_.push_back(credential + " " + path);
        if (failures.contains(credential)) return test::answer(failures[credential], R"({"message":"nope"})");
        if (path == "projects") {
            auto listed = projects.find(credential);
            return test::answer(200, R"({"items":)" + (listed == projects.end() ? "[]" : listed->second) + "}");
        }
        const std::string project = path.substr(9, path.size() - 9 - 5);
        if (appFailures.contains(project)) return test::answer(appFailures[project], R"({"message":"nope"})");
        auto listed = apps.find(project);
        return test::answer(200, R"({"items":)" + (listed == apps.end() ? "[]" : listed->second) + "}");
    }

    // Requests wait until released.
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        released_.notify_all();
    }

    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    // Configure before the model asks.
    std::map<std::string, std::string> projects;  // credential -> items JSON
    std::map<std::string, std::string> apps;      // project -> items JSON
    std::map<std::string, int> failures;          // credential -> status
    std::map<std::string, int> appFailures;       // project -> status of its apps list
    bool offline = false;
    HTTPResponse tokenAnswer = test::answer(400, R"({"error":"invalid_grant"})");

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    std::vector<std::string> calls_;
};

// A browser sign-in that the test ends by hand.
class FakeSignIn : public RevenueCatSignInRunner {
public:
    void run(const std::string& clientId, std::shared_ptr<HTTPTransport>, Completion done) override {
        ++runs;
        lastClientId = clientId;
        pending = std::move(done);
    }
    void succeed(const OAuthTokens& tokens) { std::exchange(pending, nullptr)({tokens, nullptr}); }
    void fail(std::exception_ptr error) { std::exchange(pending, nullptr)({std::nullopt, std::move(error)}); }

    int runs = 0;
    std::string lastClientId;
    Completion pending;
};

inline OAuthTokens sampleTokens(const std::string& access = "signin") {
    return {access, "refresh-1", std::chrono::system_clock::now() + std::chrono::hours(1)};
}

// A model over an in-memory keyring, the fake API, in-memory defaults and a pool of the test.
struct RevenueCatModelFixture {
    RevenueCatModelFixture() {
        transport->setFallback([this](const HTTPRequest& request) { return server.answer(request); });
    }
    ~RevenueCatModelFixture() {
        server.release();
        model.reset();
        pool.waitForDone();
    }

    RevenueCatKeyStore keyStore() const { return RevenueCatKeyStore(rcService, keychain); }
    RevenueCatOAuthStore oauthStore() const { return RevenueCatOAuthStore(rcService, keychain, clientId); }

    RevenueCatModel& make() {
        RevenueCatModelDependencies deps;
        deps.keyStore = keyStore();
        deps.oauthStore = oauthStore();
        deps.transport = transport;
        deps.baseURL = rcBase;
        deps.tokenURL = rcTokenURL;
        deps.sleeper = sleeper.sleeper();
        deps.defaults = defaults;
        deps.pool = &pool;
        deps.signIn = signIn;
        model = std::make_unique<RevenueCatModel>(std::move(deps));
        return *model;
    }

    // A model with the saved key "k1", which reaches the project "p1", its directory built.
    RevenueCatModel& makeWithKey() {
        storeKeys({"k1"});
        server.projects["k1"] = R"([{"id":"p1"}])";
        make();
        loadSaved();
        reload();
        return *model;
    }

    RevenueCatAccess& access() const { return *model->access(); }
    RevenueCatCatalog& catalog() const { return *model->catalog(); }

    void storeKeys(const std::vector<std::string>& keys) { keyStore().save(keys); }
    void storeTokens(const OAuthTokens& tokens) { oauthStore().write(toBytes(dumpJSON(tokens.toJson()))); }
    bool tokensStored() const { return oauthStore().loadData().has_value(); }
    std::optional<Bytes> keysStored() const { return keyStore().loadData(); }
    // From now on `operation` ("copy", "delete", ...) on the item answers `status`.
    void force(const std::string& operation, const char* account, std::int32_t status) {
        keychain->force(operation, std::string(account) + ".v2", status);
        keychain->force(operation, account, status);
    }

    // Each operation run to its completion.
    // The completions write into shared state: one that comes after a failed wait must not
    // write into this frame once it has returned.
    void loadSaved() {
        auto done = std::make_shared<bool>(false);
        access().loadSaved([done] { *done = true; });
        ASSERT_TRUE(waitFor([done] { return *done; }));
    }
    void reload() {
        auto done = std::make_shared<bool>(false);
        access().reload([done] { *done = true; });
        ASSERT_TRUE(waitFor([done] { return *done; }));
    }
    RevenueCatAccess::DirectoryResult loadDirectory() {
        auto result = std::make_shared<std::optional<RevenueCatAccess::DirectoryResult>>();
        access().loadDirectory([result](const RevenueCatAccess::DirectoryResult& r) { *result = r; });
        EXPECT_TRUE(waitFor([result] { return result->has_value(); }));
        return result->value_or(RevenueCatAccess::DirectoryResult{});
    }
    template <typename Operation>
    std::optional<std::string> problemOf(Operation operation) {
        auto problem = std::make_shared<std::optional<std::optional<std::string>>>();
        operation([problem](const std::optional<std::string>& p) { *problem = p; });
        EXPECT_TRUE(waitFor([problem] { return problem->has_value(); }));
        return problem->value_or(std::string("(never finished)"));
    }
    std::optional<std::string> connect(const std::string& key, bool adding) {
        return problemOf([&](auto done) { access().connect(key, adding, done); });
    }
    // A sign-in that `end` finishes, through the fake browser sign-in.
    std::optional<std::string> signInThen(const std::function<void()>& end) {
        return problemOf([&](auto done) {
            access().signIn(done);
            end();
        });
    }
    std::optional<std::string> removeKey() {
        return problemOf([&](auto done) { access().removeKey(done); });
    }
    std::optional<std::string> disconnect() {
        return problemOf([&](auto done) { access().disconnect(done); });
    }

    std::string clientId = "client-1";
    std::shared_ptr<LockableKeychain> keychain = std::make_shared<LockableKeychain>();
    FakeRevenueCatAPI server;
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    RecordingSleeper sleeper;
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    std::shared_ptr<FakeSignIn> signIn = std::make_shared<FakeSignIn>();
    TestPool pool;
    std::unique_ptr<RevenueCatModel> model;
};

}  // namespace zentor::test
