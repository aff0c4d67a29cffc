/*
 * Drives the settings tab as a user would, with clicks and a key press, while the RevenueCat model
 * beneath it talks to a local rc-sim and a real keyring. Each action opens a sheet, the sheet
 * changes the model, and the test then checks both the model and the redrawn tab. The model
 * changes on background work, so the test waits for it and then calls refreshNow before reading
 * labels or rows. The steps build on each other: the mapping needs the directory that the sign-in
 * loads, and the disconnect has to undo both.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Zentor/revenuecat/ConnectSheets.h"
#include "Zentor/revenuecat/MappingSheet.h"
#include "Zentor/revenuecat/RevenueCatSettingsView.h"
#include "Zentor/revenuecat/model/RevenueCatAccess.h"
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"
#include "Zentor/revenuecat/model/RevenueCatModel.h"
#include "Zentor/revenuecat/model/RevenueCatModelDependencies.h"
#include "Zentor/revenuecat/model/RevenueCatSignIn.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/api/SystemKeychainShim.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "app/revenuecat/e2e/RcSimSession.h"
#include "app/shell/ShellFixture.h"
#include "helpers/LiveKeyring.h"

#include <gtest/gtest.h>

// The RevenueCat settings tab against rc-sim and the private keyring: the user signs in
// through the connect sheet (a browser follows RevenueCat's redirects to the loopback
// listener), maps the promoted app through the mapping sheet and disconnects through the
// disconnect sheet.

namespace zentor::test {
namespace {

// Adds an rc-sim session and a keyring to the shell fixture, whose model, pool, defaults and fake
// services it uses. The tab is built over a raw pointer to the model, so it must be destroyed
// first.
class RevenueCatTabEndToEnd : public ShellTest {
protected:
    void SetUp() override {
        // Leaves SetUp before the session exists; TearDown checks for the skip and does nothing.
        if (auto reason = liveKeyringSkipReason()) GTEST_SKIP() << *reason;
        rcSim.emplace();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        tab.reset();
        QApplication::closeAllWindows();
        // Sheets and windows that a failed step left open are deleted while the model they may use
        // still exists.
        for (QWidget* widget : QApplication::topLevelWidgets()) delete widget;
        model.reset();
        // The browser is opened through a callback into the session, so the pool has to be idle
        // before the session is reset.
        pool.waitForDone();
        // Keyring entries would outlast the test run, so they are removed whether or not the test
        // got as far as disconnecting.
        for (const char* account : {RevenueCatKeyStore::account, RevenueCatOAuthStore::account})
            SafeKeychain(service, account, shim).remove();
        rcSim.reset();
    }

    // The root model promotes rc-sim's app in one ad account; its RevenueCat model signs in
    // with rc-sim's client id through a browser of the test's.
    void makeModelPromotingTheSimApp() {
        const sim::SimApp& app = rcSim->sim->account().apps.at(0);
        // The name and bundle id are stored under the app's id before the model is built. The
        // campaign below carries the same id, which links the promoted app to these details.
        defaults->set("appNames", nlohmann::json{{app.adamId, app.name}});
        defaults->set("appBundleIds", nlohmann::json{{app.adamId, app.bundleId}});
        store->setStored(sampleCredentials());
        services.setAccounts({{11, std::string("Acme Ads")}});
        services.setCampaigns(11, {{101, app.adamId}});

        auto rc = std::make_shared<RevenueCatModelDependencies>();
        rc->keyStore = RevenueCatKeyStore(service, shim);
        rc->oauthStore = RevenueCatOAuthStore(service, shim, rcSimClientId);
        rc->transport = std::make_shared<CurlTransport>();
        // The addresses are read here, after SetUp has started the session that points them at
        // rc-sim. Calling this function without a session would fail at its first line.
        rc->baseURL = ServiceEndpoints::revenueCat().apiBaseURL;
        rc->tokenURL = ServiceEndpoints::revenueCat().tokenURL;
        // Returns at once, so a pause the model asks for costs the test no time.
        rc->sleeper = [](double, std::stop_token) {};
        rc->defaults = defaults;
        rc->pool = &pool;
        rc->signIn = std::make_shared<RevenueCatSignIn>(rcSim->signInSettings(&pool));
        // The RevenueCat part is added to the shell's usual dependencies, so everything else in
        // the root model stays as the shell tests have it.
        AppModelDependencies deps = dependencies();
        deps.revenueCat = rc;
        model = std::make_unique<AppModel>(deps);
    }

    QPushButton* button(const char* name) const { return tab->button(name); }

    std::optional<RcSimSession> rcSim;
    std::shared_ptr<SystemKeychainShim> shim = std::make_shared<SystemKeychainShim>();
    std::string service = freshKeyringName("app.vantiro.Vantiro.tests-");
    std::unique_ptr<RevenueCatSettingsView> tab;
};

TEST_F(RevenueCatTabEndToEnd, SignsInMapsAndDisconnectsThroughTheTab) {
    makeModelPromotingTheSimApp();
    startAndWait();
    RevenueCatModel& rc = *model->revenueCat();
    tab = std::make_unique<RevenueCatSettingsView>(model.get(), AppLook::calm);
    tab->show();
    // The keyring is read in the background. The tab is redrawn only once that is done, so that
    // the sign-in button below reflects the loaded state.
    ASSERT_TRUE(waitFor([&] { return rc.access()->keysLoaded(); }));
    tab->refreshNow();

    // Sign in: the connect sheet's Return, the browser, the listener and the code exchange.
    button("rcSignInButton")->click();
    auto* connect = qobject_cast<ConnectSheet*>(tab->openSheet());
    // The cast gives null if no sheet or another sheet is open, and the key press below needs a
    // real one.
    ASSERT_NE(connect, nullptr);
    QTest::keyClick(connect, Qt::Key_Return);
    // Being signed in is not enough: the project count and the mapping below need the directory,
    // which can arrive later. The long limit leaves room for the browser's redirects and the code
    // exchange.
    ASSERT_TRUE(waitFor(
        [&] { return rc.access()->signedIn() && !rc.access()->signingIn() && rc.catalog()->directory(); }, 20000));
    EXPECT_EQ(rcSim->browserStatus.load(), 200);
    tab->refreshNow();
    auto* count = tab->content()->findChild<QLabel*>(QStringLiteral("rcProjectCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "\u2013 1 project");
    // A separate store reads the keyring, which shows that the tokens were saved there.
    EXPECT_TRUE(RevenueCatOAuthStore(service, shim, rcSimClientId).loadData());

    // Map the promoted app to its RevenueCat app through the mapping sheet.
    const sim::SimApp& app = rcSim->sim->account().apps.at(0);
    const auto target = rc.catalog()->directory()->find(app.bundleId);
    ASSERT_TRUE(target);
    // Finds the first app row; the fixture promotes a single app, so it is the one to map.
    QWidget* row = tab->content()->findChild<QWidget*>(QStringLiteral("rcAppRow"));
    ASSERT_NE(row, nullptr);
    row->findChild<QPushButton*>(QStringLiteral("rcEditMapping"))->click();
    auto* mapping = qobject_cast<MappingSheet*>(tab->openSheet());
    ASSERT_NE(mapping, nullptr);
    // The mapping sheet names its rows by project id and app id joined with a slash.
    const std::string value = target->project.id + "/" + target->app.id;
    ASSERT_NE(mapping->rowButton(value), nullptr);
    mapping->rowButton(value)->click();
    mapping->saveButton()->click();
    // The choice is compared right after the click, so saving must update the catalog before
    // click() returns.
    EXPECT_EQ(rc.catalog()->choice(app.adamId), RevenueCatChoice::explicitApp(target->project.id, target->app.id));
    tab->refreshNow();
    // Looked up again after the refresh, since a redraw may replace the row and leave the old
    // pointer dangling.
    row = tab->content()->findChild<QWidget*>(QStringLiteral("rcAppRow"));
    EXPECT_TRUE(row->findChild<QLabel*>(QStringLiteral("rcMappingLine"))->text().startsWith("Mapped to "));

    // Disconnect: the tokens leave the keyring and the mapping is reset.
    ASSERT_TRUE(waitFor([&] { return tab->openSheet() == nullptr; }));
    button("rcDisconnect")->click();
    auto* disconnect = qobject_cast<DisconnectSheet*>(tab->openSheet());
    ASSERT_NE(disconnect, nullptr);
    disconnect->disconnectButton()->click();
    // The sheet only starts the disconnect, so its effects are checked after the model reports
    // that it is signed out.
    ASSERT_TRUE(waitFor([&] { return !rc.access()->signedIn(); }));
    EXPECT_FALSE(RevenueCatOAuthStore(service, shim, rcSimClientId).loadData());
    EXPECT_FALSE(defaults->value(RevenueCatCatalog::mappingKey));
    // With the stored mapping gone, the explicit choice made above falls back to automatic.
    EXPECT_EQ(rc.catalog()->choice(app.adamId), RevenueCatChoice::automatic());
}

}  // namespace
}  // namespace zentor::test
