#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

#include "Zentor/revenuecat/RevenueCatSettingsView.h"
#include "Zentor/revenuecat/model/RevenueCatModel.h"
#include "Zentor/revenuecat/model/RevenueCatSignInRunner.h"
#include "app/shell/ShellFixture.h"
#include "support/InMemoryKeychain.h"
#include "support/ScriptedTransport.h"
#include "ZentorCore/platform/Text.h"

namespace zentor::test {

// A browser sign-in that waits until the test finishes it.
class FakeSignIn : public RevenueCatSignInRunner {
public:
    void run(const std::string& clientId, std::shared_ptr<HTTPTransport>, Completion done) override {
        clientIds.push_back(clientId);
        pending = std::move(done);
    }
    std::vector<std::string> clientIds;
    Completion pending;
};

// A keyring in memory that can be locked and unlocked while the test runs.
class LockableKeychain : public InMemoryKeychain {
public:
    KeychainCopyResult copy(const std::string& service, const std::string& account) override {
        if (locked.load()) return {KeychainStatus::interactionNotAllowed, std::nullopt};
        return InMemoryKeychain::copy(service, account);
    }
    std::atomic<bool> locked{false};
};

// RevenueCat's projects and apps as the directory reads them, per key: a key lists the
// projects given for it; an unknown key is refused with 401.
class FakeRevenueCat {
public:
    struct Project {
        std::string id;
        std::string name;
        std::vector<RCApp> apps;
        int appsStatus = 200;  // another status makes the project unreadable
    };

    void setProjects(const std::string& key, std::vector<Project> projects) { projects_[key] = std::move(projects); }

    HTTPResponse route(const HTTPRequest& request) const {
        std::string key;
        for (const auto& [name, value] : request.headers) {
            if (asciiLowercased(name) == "authorization" && value.starts_with("Bearer ")) key = value.substr(7);
        }
        const auto found = projects_.find(key);
        if (found == projects_.end()) return answer(401, R"({"message":"Invalid API key"})");
        const std::string path = request.url.substr(request.url.find("/v2/") + 3);
        nlohmann::json items = nlohmann::json::array();
        if (path.starts_with("/projects/") && path.ends_with("/apps")) {
            for (const Project& project : found->second) {
                if (path != "/projects/" + project.id + "/apps") continue;
                if (project.appsStatus != 200) return answer(project.appsStatus, R"({"message":"No access"})");
                for (const RCApp& app : project.apps) {
                    nlohmann::json item{{"id", app.id}, {"type", "app_store"}};
                    if (app.name) item["name"] = *app.name;
                    if (app.bundleId) item["app_store"] = {{"bundle_id", *app.bundleId}};
                    items.push_back(item);
                }
            }
        } else if (path.starts_with("/projects")) {
            for (const Project& project : found->second) items.push_back({{"id", project.id}, {"name", project.name}});
        }
        return ScriptedTransport::jsonResponse(200, nlohmann::json{{"items", items}}.dump());
    }

private:
    std::map<std::string, std::vector<Project>> projects_;
};

// A root model whose RevenueCat model runs over a keyring in memory, a RevenueCat fake and a
// sign-in the test finishes, with the settings tab over it.
class RevenueCatTabTest : public ShellTest {
protected:
    static constexpr const char* service = "app.vantiro.test";

    RevenueCatTabTest() {
        rcTransport->setFallback([this](const HTTPRequest& request) { return revenueCat.route(request); });
    }

    ~RevenueCatTabTest() override {
        tab.reset();
        QApplication::closeAllWindows();
        for (QWidget* widget : QApplication::topLevelWidgets()) delete widget;
        // The RevenueCat fake answers from the pool; it goes after the work that asks it.
        model.reset();
        pool.waitForDone();
    }

    AppModel& makeRevenueCatModel(const std::string& clientId = "") {
        AppModelDependencies deps = dependencies();
        auto rc = std::make_shared<RevenueCatModelDependencies>();
        rc->keyStore = RevenueCatKeyStore(service, keychain);
        rc->oauthStore = RevenueCatOAuthStore(service, keychain, clientId);
        rc->transport = rcTransport;
        rc->baseURL = "https://rc.test/v2";
        rc->tokenURL = "https://rc.test/oauth2/token";
        rc->sleeper = [](double, std::stop_token) {};
        rc->defaults = defaults;
        rc->pool = &pool;
        rc->signIn = signIn;
        deps.revenueCat = rc;
        model = std::make_unique<AppModel>(deps);
        return *model;
    }

    void saveKeys(const std::vector<std::string>& keys) { RevenueCatKeyStore(service, keychain).save(keys); }

    // The tab, shown, once its appearance work has settled.
    RevenueCatSettingsView& openTab(const std::string& clientId = "") {
        if (!model) makeRevenueCatModel(clientId);
        tab = std::make_unique<RevenueCatSettingsView>(model.get(), AppLook::calm);
        tab->resize(560, 480);
        tab->show();
        settle();
        return *tab;
    }

    // Waits for the model's work in flight and the tab's next layout.
    void settle() {
        RevenueCatModel* rc = model->revenueCat();
        waitFor([&] {
            return rc->keysLoaded() && rc->status().kind != RevenueCatModel::Status::Kind::checking &&
                   !tab->checking() && pool.activeThreadCount() == 0;
        });
        runEventsFor(5);
        tab->refreshNow();
    }

    // Every label's text shown in the tab, in layout order.
    std::vector<std::string> labelTexts() const {
        std::vector<std::string> texts;
        for (QLabel* label : tab->content()->findChildren<QLabel*>()) {
            if (label->isVisibleTo(tab.get())) texts.push_back(label->text().toStdString());
        }
        return texts;
    }
    bool showsText(const std::string& text) const {
        for (const std::string& shown : labelTexts()) {
            if (shown.find(text) != std::string::npos) return true;
        }
        return false;
    }
    template <typename T = QWidget>
    T* find(const char* name) const {
        return tab->content()->findChild<T*>(QString::fromUtf8(name));
    }

    std::shared_ptr<LockableKeychain> keychain = std::make_shared<LockableKeychain>();
    std::shared_ptr<ScriptedTransport> rcTransport = std::make_shared<ScriptedTransport>();
    std::shared_ptr<FakeSignIn> signIn = std::make_shared<FakeSignIn>();
    FakeRevenueCat revenueCat;
    std::unique_ptr<RevenueCatSettingsView> tab;
};

}  // namespace zentor::test
