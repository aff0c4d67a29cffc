#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/LookChoice.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/onboarding/OnboardingView.h"
#include "Zentor/onboarding/model/OnboardingModel.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/RootView.h"
#include "Zentor/shell/SidebarRows.h"
#include "Zentor/shell/SidebarView.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "app/helpers/AppFakes.h"
#include "app/helpers/QtWait.h"
#include "core/e2e/E2ESupport.h"
#include "helpers/ScopedEnv.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

namespace fs = std::filesystem;

// The whole application window against the simulator on 127.0.0.1: the addresses come from
// the environment as on a real end-to-end run, the configuration folder and every per-user
// folder lie in a temporary home, and the credentials are saved to an in-memory store so that
// no keychain and no file of the user is touched.
class AppE2ETest : public ::testing::Test {
protected:
    AppE2ETest() {
        const fs::path root = home.path();
        for (const auto& [name, sub] :
             std::vector<std::pair<const char*, const char*>>{{"HOME", ""},
                                                              {"XDG_CONFIG_HOME", ".config"},
                                                              {"XDG_DATA_HOME", ".local/share"},
                                                              {"XDG_STATE_HOME", ".local/state"},
                                                              {"XDG_CACHE_HOME", ".cache"}}) {
            environment.push_back(std::make_unique<ScopedEnv>(name, (root / sub).string()));
        }
        // Not the default ~/.config/zentor, so only the variable can lead the import here.
        environment.push_back(std::make_unique<ScopedEnv>("ZENTOR_CONFIG_DIR", configFolder().string()));
        const std::string base = sim.server->baseUrl();
        environment.push_back(std::make_unique<ScopedEnv>(ServiceEndpoints::apiBaseVariable, base + "/v1/"));
        environment.push_back(
            std::make_unique<ScopedEnv>(ServiceEndpoints::tokenVariable, base + "/auth/oauth2/token"));
        environment.push_back(std::make_unique<ScopedEnv>(ServiceEndpoints::appStoreLookupVariable, base));
        pool.setMaxThreadCount(8);
    }

    ~AppE2ETest() override {
        // The window and its sheets go before the model they show; work still running for the
        // model ends before the simulator it talks to stops.
        window.reset();
        QApplication::closeAllWindows();
        for (QWidget* widget : QApplication::topLevelWidgets()) delete widget;
        model.reset();
        pool.waitForDone();
    }

    fs::path configFolder() const { return home.path() / "vantiro-config"; }

    // The two files the setup instructions ask for: the ids and the key of the API user.
    void writeConfigFolder() {
        const Credentials credentials = sim.credentials();
        const nlohmann::json ids{
            {"clientId", credentials.clientId}, {"teamId", credentials.teamId}, {"keyId", credentials.keyId}};
        writeFileAtomically(configFolder() / "credentials.json", ids.dump(2), AtomicWriteOptions{0600, true});
        writeFileAtomically(configFolder() / "private-key.pem", credentials.privateKeyPEM,
                            AtomicWriteOptions{0600, true});
    }

    // The application's wiring with the live transport (recorded on its way) and the
    // addresses this run's environment names; defaults, name mask and pool are the test's own.
    void openWindow() {
        endpoints = ServiceEndpoints::current();
        transport = std::make_shared<e2e::RecordingTransport>(std::make_shared<CurlTransport>());
        defaults = std::make_shared<CountingDefaults>();
        mask = std::make_unique<NameMask>(defaults, LaunchOptions{}, std::chrono::milliseconds(20));
        lookDefaults = std::make_shared<ObservableDefaults>(std::make_shared<InMemoryDefaults>());
        look = std::make_unique<LookChoice>(lookDefaults);

        AppModelDependencies deps;
        deps.store = store;
        deps.transport = transport;
        deps.defaults = defaults;
        deps.apiBaseURL = endpoints.apiBaseURL;
        deps.tokenURL = endpoints.tokenURL;
        deps.appStoreBaseURL = endpoints.appStoreLookupURL;
        deps.mask = mask.get();
        deps.pool = &pool;
        model = std::make_unique<AppModel>(std::move(deps));
        window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr, nullptr);
        window->show();
    }

    QListWidget& list() { return *window->rootView()->sidebar()->list(); }

    // The sidebar's lines as the user sees them: kind, text, detail and the app key if any.
    struct ShownRow {
        SidebarRow::Kind kind;
        std::string text;
        std::string detail;
        std::optional<AppKey> key;
        QListWidgetItem* item;
    };
    std::vector<ShownRow> shownRows() {
        std::vector<ShownRow> rows;
        for (int i = 0; i < list().count(); ++i) {
            QListWidgetItem* item = list().item(i);
            const QVariant key = item->data(SidebarView::keyRole);
            rows.push_back({static_cast<SidebarRow::Kind>(item->data(SidebarView::kindRole).toInt()),
                            item->text().toStdString(), item->data(SidebarView::detailRole).toString().toStdString(),
                            key.canConvert<AppKey>() ? std::optional(key.value<AppKey>()) : std::nullopt, item});
        }
        return rows;
    }

    // What the sidebar must show for one of the simulator's apps: its campaign counts.
    std::string expectedCounts(const sim::SimApp& app) {
        std::int64_t running = 0, total = 0;
        for (const sim::SimCampaign& campaign : sim.account().campaigns) {
            if (campaign.adamId != app.adamId || campaign.deleted) continue;
            ++total;
            if (campaign.status == "ENABLED") ++running;
        }
        return Sidebar::countsText(running, total);
    }

    // Declared first so that the environment is put back last, after everything below is gone.
    TempDir home;
    std::vector<std::unique_ptr<ScopedEnv>> environment;
    e2e::SimInstance sim{20260331};
    QThreadPool pool;
    ServiceEndpoints endpoints;
    std::shared_ptr<e2e::RecordingTransport> transport;
    std::shared_ptr<FakeCredentialStore> store = std::make_shared<FakeCredentialStore>();
    std::shared_ptr<CountingDefaults> defaults;
    std::unique_ptr<NameMask> mask;
    std::shared_ptr<ObservableDefaults> lookDefaults;
    std::unique_ptr<LookChoice> look;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;
};

TEST_F(AppE2ETest, FirstLaunchImportsTheConfigFolderConnectsAndListsTheSimulatorsApps) {
    writeConfigFolder();
    openWindow();
    ASSERT_EQ(endpoints, sim.endpoints()) << "the loopback addresses of the environment are taken";

    // First launch: nothing stored, so the sheet asks to connect and offers the import.
    RootView& root = *window->rootView();
    ASSERT_TRUE(waitFor([&] { return root.onboarding() != nullptr && root.onboarding()->isVisible(); }));
    QPointer<OnboardingView> sheet(root.onboarding());
    auto* importButton = sheet->findChild<QPushButton*>(QStringLiteral("devImportButton"));
    ASSERT_NE(importButton, nullptr);
    ASSERT_TRUE(waitFor([&] { return importButton->isVisible(); })) << "the configuration folder was found";
    EXPECT_FALSE(sheet->saveButton()->isEnabled()) << "nothing tested yet";

    // What the sheet shows whenever a connection test answers, and what it was answered for.
    struct Answer {
        OnboardingModel::Test test;
        std::string clientId, teamId, keyId;
        bool saveOffered;
    };
    std::vector<Answer> answers;
    QObject watcher;
    OnboardingModel* state = sheet->state();
    QObject::connect(state, &OnboardingModel::changed, &watcher, [&] {
        const OnboardingModel::Test& test = state->test();
        if (test.kind != OnboardingModel::Test::Kind::ok && test.kind != OnboardingModel::Test::Kind::failed) return;
        if (!answers.empty() && answers.back().test == test) return;
        answers.push_back({test, sheet->clientIdField()->text().toStdString(),
                           sheet->teamIdField()->text().toStdString(), sheet->keyIdField()->text().toStdString(),
                           sheet->saveButton()->isEnabled()});
    });
    SignalLog loaded(model->accounts(), &AppAccounts::loadFinished);

    // The import fills the sheet, tests the connection (client secret signed with the imported
    // key, token from the simulator, then /me and /acls) and saves what passed, which closes it.
    importButton->click();
    ASSERT_TRUE(waitFor([&] { return sheet.isNull() || !sheet->isVisible(); }))
        << (answers.empty() ? std::string("no test answered") : answers.back().test.text);

    const Credentials imported = sim.credentials();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].test,
              OnboardingModel::Test::ok("Connected. 1 ad account: " + sim.account().orgs.front().name));
    EXPECT_EQ(answers[0].clientId, imported.clientId);
    EXPECT_EQ(answers[0].teamId, imported.teamId);
    EXPECT_EQ(answers[0].keyId, imported.keyId);
    EXPECT_TRUE(answers[0].saveOffered) << "\"Save and continue\" is open for what passed";
    EXPECT_GE(transport->sentTo(endpoints.tokenURL), 1);
    EXPECT_GE(transport->sentTo(endpoints.apiBaseURL + "/me"), 1);
    EXPECT_GE(transport->sentTo(endpoints.apiBaseURL + "/acls"), 1);

    ASSERT_TRUE(store->stored().has_value());
    EXPECT_EQ(*store->stored(),
              (Credentials{imported.clientId, imported.teamId, imported.keyId, imported.privateKeyPEM, std::nullopt}));
    EXPECT_TRUE(model->accounts()->hasCredentials());
    EXPECT_FALSE(model->accounts()->showOnboarding());

    // The accounts, their apps and the App Store lookups finish; the sidebar follows a turn later.
    ASSERT_TRUE(waitFor([&] { return loaded.count() > 0; }));
    ASSERT_TRUE(waitFor([&] {
        const auto rows = shownRows();
        return std::any_of(rows.begin(), rows.end(),
                           [](const ShownRow& row) { return row.kind == SidebarRow::Kind::app; });
    }));
    runEventsFor(20);

    const sim::SimOrg& org = sim.account().orgs.front();
    std::map<std::string, const sim::SimApp*> simApps;
    for (const sim::SimApp& app : sim.account().apps)
        if (app.orgId == org.id) simApps[app.adamId] = &app;
    ASSERT_FALSE(simApps.empty());

    const std::vector<ShownRow> rows = shownRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.front().kind, SidebarRow::Kind::header);
    EXPECT_EQ(rows.front().text, org.name);
    std::set<std::string> listed;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].text);
        ASSERT_EQ(rows[i].kind, SidebarRow::Kind::app);
        ASSERT_TRUE(rows[i].key.has_value());
        EXPECT_EQ(rows[i].key->accountId, org.id);
        auto app = simApps.find(rows[i].key->adamId);
        ASSERT_NE(app, simApps.end()) << "an app the simulator does not promote";
        listed.insert(app->first);
        EXPECT_EQ(rows[i].detail, expectedCounts(*app->second));
        // The App Store lookup was asked, starting with the first storefront, and its name is
        // the one shown.
        EXPECT_GE(transport->sentTo(endpoints.appStoreLookupURL + "/lookup?id=" + app->first +
                                    "&country=" + AppMetadataStore::storefronts().front()),
                  1);
        EXPECT_EQ(rows[i].text, app->second->name);
    }
    std::set<std::string> generated;
    for (const auto& [adamId, app] : simApps) generated.insert(adamId);
    EXPECT_EQ(listed, generated);

    // Choosing an app (as a click on its row does) names the window after it.
    const ShownRow& chosen = rows[1];
    list().setCurrentItem(chosen.item);
    ASSERT_EQ(model->sessions()->selection(), chosen.key);
    EXPECT_EQ(window->windowTitle().toStdString(), chosen.text + " — App " + chosen.key->adamId);
    EXPECT_EQ(root.onboarding(), nullptr);
}

}  // namespace
}  // namespace zentor::test
