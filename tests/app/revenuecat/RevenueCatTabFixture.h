#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Zentor/revenuecat/RevenueCatSettingsView.h"
#include "Zentor/revenuecat/model/RevenueCatModel.h"
#include "Zentor/revenuecat/model/RevenueCatSignInRunner.h"
#include "app/revenuecat/RevenueCatModelFixture.h"
#include "app/shell/ShellFixture.h"
#include "helpers/ScriptedTransport.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentor::test {

// A project as the RevenueCat fake lists it: its apps, or the status its apps list answers.
struct FakeProject {
    std::string id;
    std::string name;
    std::vector<RCApp> apps;
    int appsStatus = 200;
};

// A root model whose RevenueCat model runs over a keyring in memory, a RevenueCat fake and a
// sign-in the test finishes, with the settings tab over it.
class RevenueCatTabTest : public ShellTest {
protected:
    static inline const std::string service = rcService;

    RevenueCatTabTest() {
        rcTransport->setFallback([this](const HTTPRequest& request) { return server.answer(request); });
    }

    // What a credential (a key, or a sign-in's access token) reaches.
    void setProjects(const std::string& credential, const std::vector<FakeProject>& projects) {
        nlohmann::json listed = nlohmann::json::array();
        for (const FakeProject& project : projects) {
            listed.push_back({{"id", project.id}, {"name", project.name}});
            nlohmann::json apps = nlohmann::json::array();
            for (const RCApp& app : project.apps) {
                nlohmann::json item{{"id", app.id}, {"type", "app_store"}};
                if (app.name) item["name"] = *app.name;
                if (app.bundleId) item["app_store"] = {{"bundle_id", *app.bundleId}};
                apps.push_back(item);
            }
            server.apps[project.id] = apps.dump();
            if (project.appsStatus != 200) server.appFailures[project.id] = project.appsStatus;
        }
        server.projects[credential] = listed.dump();
    }

    ~RevenueCatTabTest() override {
        tab.reset();
        QApplication::closeAllWindows();
        for (QWidget* widget : QApplication::topLevelWidgets()) delete widget;
        // The RevenueCat fake answers from the pool; it goes after the work that asks it.
        server.release();
        model.reset();
        pool.waitForDone();
    }

    AppModel& makeRevenueCatModel(const std::string& clientId = "") {
        AppModelDependencies deps = dependencies();
        auto rc = std::make_shared<RevenueCatModelDependencies>();
        rc->keyStore = RevenueCatKeyStore(service, keychain);
        rc->oauthStore = RevenueCatOAuthStore(service, keychain, clientId);
        rc->transport = rcTransport;
        rc->baseURL = rcBase;
        rc->tokenURL = rcTokenURL;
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
            return rc->access()->keysLoaded() &&
                   rc->access()->status().kind != RevenueCatAccess::Status::Kind::checking && !tab->checking() &&
                   pool.activeThreadCount() == 0;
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
    FakeRevenueCatAPI server;
    std::unique_ptr<RevenueCatSettingsView> tab;
};

}  // namespace zentor::test
