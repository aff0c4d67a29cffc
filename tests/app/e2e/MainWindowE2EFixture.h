#pragma once

#include <QApplication>
#include <QListWidget>
#include <QListWidgetItem>
#include <QThreadPool>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/LookChoice.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/shell/AppDetailView.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/RootView.h"
#include "Zentor/shell/SidebarView.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "app/helpers/AppFakes.h"
#include "app/helpers/QtWait.h"
#include "core/e2e/E2ESupport.h"
#include "helpers/ScopedEnv.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zentor::test {

// The main window against the simulator in this process, with credentials already stored:
// the live transport, token provider and API client; the session's clock stands at `now`,
// the detail view opens in `detailMode` ("Rank" or "Campaigns"), and every per-user folder
// lies in a temporary home.
class MainWindowE2ETest : public ::testing::Test {
protected:
    MainWindowE2ETest(const std::string& detailMode, TimePoint now, std::uint64_t seed = 20260416)
        : sim(seed), now_(now) {
        const std::filesystem::path root = home.path();
        for (const auto& [name, sub] :
             std::vector<std::pair<const char*, const char*>>{{"HOME", ""},
                                                              {"XDG_CONFIG_HOME", ".config"},
                                                              {"XDG_DATA_HOME", ".local/share"},
                                                              {"XDG_STATE_HOME", ".local/state"},
                                                              {"XDG_CACHE_HOME", ".cache"}}) {
            environment.push_back(std::make_unique<ScopedEnv>(name, (root / sub).string()));
        }
        const std::string base = sim.server->baseUrl();
        environment.push_back(std::make_unique<ScopedEnv>(ServiceEndpoints::apiBaseVariable, base + "/v1/"));
        environment.push_back(
            std::make_unique<ScopedEnv>(ServiceEndpoints::tokenVariable, base + "/auth/oauth2/token"));
        environment.push_back(std::make_unique<ScopedEnv>(ServiceEndpoints::appStoreLookupVariable, base));
        pool.setMaxThreadCount(8);
        store->save(sim.credentials());
        defaults->set("detail.mode", detailMode);
    }

    ~MainWindowE2ETest() override { closeWindow(); }

    // The window and its sheets go before the model they show; work still running for the
    // model ends before the simulator it talks to stops.
    void closeWindow() {
        window.reset();
        QApplication::closeAllWindows();
        for (QWidget* widget : QApplication::topLevelWidgets()) delete widget;
        model.reset();
        pool.waitForDone();
    }

    // A new model and window over the same folders, defaults and stored credentials.
    void openWindow() {
        const ServiceEndpoints endpoints = ServiceEndpoints::current();
        log = std::make_shared<e2e::RecordingTransport>(std::make_shared<CurlTransport>());
        AppModelDependencies deps;
        deps.store = store;
        deps.transport = log;
        deps.defaults = defaults;
        deps.clock = [now = now_] { return now; };
        // Client secrets are signed with the real time; only the session's day is fixed.
        std::shared_ptr<e2e::RecordingTransport> transport = log;
        deps.makeTokenProvider = [transport, endpoints](const Credentials& credentials) {
            return std::make_shared<TokenProvider>(credentials, *transport, endpoints.tokenURL);
        };
        deps.apiBaseURL = endpoints.apiBaseURL;
        deps.tokenURL = endpoints.tokenURL;
        deps.appStoreBaseURL = endpoints.appStoreLookupURL;
        deps.mask = &mask;
        deps.pool = &pool;
        model = std::make_unique<AppModel>(std::move(deps));
        window = std::make_unique<MainWindow>(model.get(), &mask, &look, nullptr, nullptr);
        window->resize(1440, 900);
        window->show();
    }

    // Selects the simulator's first app as a click on its sidebar row does.
    AppSession& selectApp() {
        QListWidget& list = *window->rootView()->sidebar()->list();
        QListWidgetItem* chosen = nullptr;
        EXPECT_TRUE(waitFor(
            [&] {
                for (int i = 0; i < list.count() && !chosen; ++i) {
                    const QVariant key = list.item(i)->data(SidebarView::keyRole);
                    if (key.canConvert<AppKey>() && key.value<AppKey>().adamId == sim.app().adamId)
                        chosen = list.item(i);
                }
                return chosen != nullptr;
            },
            20000));
        if (chosen) list.setCurrentItem(chosen);
        AppSession* session =
            model->sessions()->selection() ? model->sessions()->session(*model->sessions()->selection()) : nullptr;
        EXPECT_NE(session, nullptr);
        return *session;
    }

    AppDetailView& detail() { return *window->rootView()->detail(); }

    TempDir home;
    std::vector<std::unique_ptr<ScopedEnv>> environment;
    e2e::SimInstance sim;
    QThreadPool pool;
    std::shared_ptr<FakeCredentialStore> store = std::make_shared<FakeCredentialStore>();
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    NameMask mask{std::make_shared<InMemoryDefaults>(), LaunchOptions{}, std::chrono::milliseconds(20)};
    std::shared_ptr<ObservableDefaults> lookDefaults =
        std::make_shared<ObservableDefaults>(std::make_shared<InMemoryDefaults>());
    LookChoice look{lookDefaults};
    std::shared_ptr<e2e::RecordingTransport> log;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;

private:
    TimePoint now_;
};

}  // namespace zentor::test
