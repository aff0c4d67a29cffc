#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScrollArea>
#include <QToolButton>

#include "Zentor/look/LookHairline.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/revenuecat/AppleAdsAttributionGuide.h"
#include "Zentor/revenuecat/ErrorLabel.h"
#include "ZentorCore/api/KeychainShim.h"
#include "app/revenuecat/RevenueCatFixtures.h"
#include "app/revenuecat/RevenueCatTabFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentor::test {
namespace {

class RevenueCatSettingsViewTest : public RevenueCatTabTest {
protected:
    // Two promoted apps of one ready account, named and one with a bundle id.
    void promoteTwoApps() {
        defaults->set("appNames", nlohmann::json{{"900100", "FitPro"}, {"5500", "Chess"}});
        defaults->set("appBundleIds", nlohmann::json{{"900100", "com.fit.pro"}});
        storeCredentialsWithAccounts();
    }
    void oneProject(const std::string& key) {
        setProjects(key, {{"p1", "Fitness", {rcApp("a1", std::string("FitPro"), std::string("com.fit.pro"))}}});
    }
};

TEST_F(RevenueCatSettingsViewTest, WithoutASignInClientIdTheKeyCardOpensAndSigningInIsOff) {
    RevenueCatSettingsView& view = openTab();
    EXPECT_NE(find("rcSignIn"), nullptr);
    EXPECT_FALSE(view.button("rcSignInButton")->isEnabled());
    EXPECT_NE(find("rcPartnerNote"), nullptr);
    // Nothing saved: no apps section, the steps and the key field are open.
    EXPECT_EQ(find("rcYourApps"), nullptr);
    EXPECT_TRUE(view.keysExpanded());
    EXPECT_NE(find("rcKeySteps"), nullptr);
    ASSERT_NE(view.keyField(), nullptr);
    EXPECT_EQ(view.keyField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(view.keyField()->accessibleName(), "Key");
    EXPECT_FALSE(view.button("rcConnect")->isEnabled());
    EXPECT_NE(find("rcAttribution"), nullptr);
    // The directory is never built without credentials.
    EXPECT_EQ(rcTransport->requestCount(), 0u);
}

TEST_F(RevenueCatSettingsViewTest, WithAClientIdTheCardStaysClosedUntilClicked) {
    RevenueCatSettingsView& view = openTab("client-1");
    EXPECT_TRUE(view.button("rcSignInButton")->isEnabled());
    EXPECT_EQ(find("rcPartnerNote"), nullptr);
    EXPECT_FALSE(view.keysExpanded());
    EXPECT_EQ(find("rcKeySteps"), nullptr);
    view.button("rcKeysDisclosure")->click();
    view.refreshNow();
    EXPECT_TRUE(view.keysExpanded());
    EXPECT_NE(find("rcKeySteps"), nullptr);
    EXPECT_TRUE(view.button("rcKeysDisclosure")->property("expanded").toBool());
}

TEST_F(RevenueCatSettingsViewTest, NoKeyringServiceShowsTheNoKeyringSentence) {
    saveKeys({"sk_one"});
    keychain->locked = true;
    keychain->lockedStatus = KeychainStatus::notAvailable;
    openTab("client-1");
    EXPECT_NE(find("rcLockedNotice"), nullptr);
    EXPECT_TRUE(showsText("No password manager is running"));
    EXPECT_FALSE(showsText("keyring is locked"));
    EXPECT_FALSE(showsText("Keyring locked"));
}

TEST_F(RevenueCatSettingsViewTest, ALockedKeyringShowsTheNoticeUntilTryAgainReadsIt) {
    saveKeys({"sk_one"});
    oneProject("sk_one");
    keychain->locked = true;
    RevenueCatSettingsView& view = openTab("client-1");
    EXPECT_NE(find("rcLockedNotice"), nullptr);
    EXPECT_EQ(find("rcSignIn"), nullptr);
    EXPECT_EQ(find("rcYourApps"), nullptr);
    EXPECT_NE(find("rcKeyCard"), nullptr);
    EXPECT_NE(find("rcAttribution"), nullptr);
    EXPECT_TRUE(showsText("keyring is locked"));

    keychain->locked = false;
    view.button("rcTryAgain")->click();
    ASSERT_TRUE(waitFor([&] { return !model->revenueCat()->access()->keychainLocked(); }));
    settle();
    EXPECT_EQ(find("rcLockedNotice"), nullptr);
    EXPECT_NE(find("rcYourApps"), nullptr);
    // "Try again" reads the keyring; it does not build the directory.
    EXPECT_EQ(rcTransport->requestCount(), 0u);
}

TEST_F(RevenueCatSettingsViewTest, YourAppsListsEachAppWithItsMapping) {
    saveKeys({"sk_one"});
    oneProject("sk_one");
    promoteTwoApps();
    makeRevenueCatModel();
    RevenueCatSettingsView& view = openTab();
    // No account loaded yet: the waiting text.
    EXPECT_NE(find("rcAppsWaiting"), nullptr);
    EXPECT_TRUE(model->revenueCat()->catalog()->directory().has_value());

    startAndWait();
    settle();
    EXPECT_EQ(find("rcAppsWaiting"), nullptr);
    const QList<QWidget*> rows = find("rcAppList")->findChildren<QWidget*>(QStringLiteral("rcAppRow"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->property("appId").toString(), "5500");
    EXPECT_EQ(rows[1]->property("appId").toString(), "900100");
    // A hairline between the rows, none above the first.
    EXPECT_EQ(find("rcAppList")->findChildren<LookHairline*>().size(), 1);
    const auto line = [](QWidget* row) { return row->findChild<QLabel*>(QStringLiteral("rcMappingLine")); };
    EXPECT_EQ(line(rows[0])->text(), "Not in RevenueCat");
    EXPECT_TRUE(line(rows[0])->toolTip().isEmpty());
    EXPECT_EQ(line(rows[1])->text(), "Mapped to FitPro in Fitness");
    EXPECT_NE(line(rows[1])->toolTip().indexOf("the only App Store app with bundle id com.fit.pro"), -1);
    EXPECT_EQ(rows[1]->findChild<QPushButton*>(QStringLiteral("rcEditMapping"))->text(), "Edit mapping\u2026");

    // Hide Names masks the app names and the RevenueCat names in the mapping line.
    model->nameMask().setEnabled(true);
    settle();
    for (QLabel* name : find("rcAppList")->findChildren<QLabel*>(QStringLiteral("rcAppName"))) {
        EXPECT_NE(name->text(), "FitPro");
        EXPECT_NE(name->text(), "Chess");
    }
    QString masked;
    for (QWidget* row : find("rcAppList")->findChildren<QWidget*>(QStringLiteral("rcAppRow"))) {
        if (row->property("appId").toString() == "900100") masked = line(row)->text();
    }
    EXPECT_TRUE(masked.startsWith("Mapped to "));
    EXPECT_EQ(masked.indexOf("FitPro"), -1);
    EXPECT_EQ(masked.indexOf("Fitness"), -1);
    (void)view;
}

TEST_F(RevenueCatSettingsViewTest, UnreadableProjectsFoldUnderTheirGroup) {
    saveKeys({"sk_one"});
    setProjects("sk_one", {{"p1", "Fitness", {}}, {"p2", "Broken", {}, 403}});
    RevenueCatSettingsView& view = openTab();
    QWidget* group = find("rcFailures");
    ASSERT_NE(group, nullptr);
    auto* toggle = group->findChild<QToolButton*>(QStringLiteral("rcFailuresToggle"));
    EXPECT_EQ(toggle->text(), "Some projects could not be read");
    QWidget* entries = group->findChild<QWidget*>(QStringLiteral("rcFailureEntries"));
    EXPECT_FALSE(entries->isVisibleTo(&view));
    toggle->click();
    EXPECT_TRUE(entries->isVisibleTo(&view));
    EXPECT_EQ(entries->findChild<QLabel*>(QStringLiteral("rcFailureTitle"))->text(), "Broken");
    // The open group stays open when the tab is laid out again.
    view.refreshNow();
    EXPECT_TRUE(find("rcFailureEntries")->isVisibleTo(&view));
}

TEST_F(RevenueCatSettingsViewTest, ARefusedKeyStaysInItsFieldAndAnAcceptedOneClearsBoth) {
    oneProject("sk_good");
    server.failures["sk_bad"] = 401;
    RevenueCatSettingsView& view = openTab();
    QTest::keyClicks(view.keyField(), "sk_bad");
    ASSERT_TRUE(view.button("rcConnect")->isEnabled());
    view.button("rcConnect")->click();
    settle();
    EXPECT_EQ(view.keyField()->text(), "sk_bad");
    auto* error = find<ErrorLabel>("errorLabel");
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->messageLabel()->text().indexOf("didn't accept this key"), -1);
    EXPECT_TRUE(model->revenueCat()->access()->keys().empty());

    view.keyField()->clear();
    QTest::keyClicks(view.keyField(), "sk_good");
    QTest::keyClick(view.keyField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->revenueCat()->access()->keys(), std::vector<std::string>{"sk_good"});
    EXPECT_NE(find("rcSavedKey"), nullptr);
    EXPECT_EQ(find("errorLabel"), nullptr);
    // The other key's field starts empty; "Add" needs more than spaces.
    ASSERT_NE(view.extraKeyField(), nullptr);
    EXPECT_EQ(view.extraKeyField()->text(), "");
    EXPECT_EQ(view.extraKeyField()->accessibleName(), "Another key");
    QTest::keyClicks(view.extraKeyField(), "   ");
    EXPECT_FALSE(view.button("rcAdd")->isEnabled());
    QTest::keyClicks(view.extraKeyField(), "sk_bad");
    EXPECT_TRUE(view.button("rcAdd")->isEnabled());
    view.button("rcAdd")->click();
    settle();
    EXPECT_EQ(view.extraKeyField()->text(), "   sk_bad");
    EXPECT_EQ(model->revenueCat()->access()->keys(), std::vector<std::string>{"sk_good"});
}

TEST_F(RevenueCatSettingsViewTest, DuringAnAddBothRowsSpinAndRefreshWaits) {
    saveKeys({"sk_one"});
    oneProject("sk_one");
    oneProject("sk_two");
    RevenueCatSettingsView& view = openTab();
    QTest::keyClicks(view.extraKeyField(), "sk_two");
    server.hold();
    view.button("rcAdd")->click();
    ASSERT_TRUE(waitFor(
        [&] { return model->revenueCat()->access()->status().kind == RevenueCatAccess::Status::Kind::checking; }));
    view.refreshNow();
    EXPECT_NE(find("rcKeySpinner"), nullptr);
    EXPECT_NE(find("rcSavedKeySpinner"), nullptr);
    EXPECT_FALSE(view.button("rcKeyRefresh")->isEnabled());
    EXPECT_FALSE(view.button("rcAdd")->isEnabled());
    server.release();
    settle();
    EXPECT_EQ(model->revenueCat()->access()->keys(), (std::vector<std::string>{"sk_one", "sk_two"}));
    EXPECT_EQ(find("rcKeySpinner"), nullptr);
    EXPECT_EQ(view.extraKeyField()->text(), "");
}

TEST_F(RevenueCatSettingsViewTest, SignedInWithAKeyTheKeyCardDefersToTheSignIn) {
    saveKeys({"sk_one"});
    oneProject("sk_one");
    setProjects("at_1", {{"p2", "Games", {}}});
    RevenueCatOAuthStore(service, keychain, "client-1").write(toBytes(dumpJSON(sampleTokens("at_1").toJson())));
    RevenueCatSettingsView& view = openTab("client-1");
    ASSERT_NE(find("rcSignedIn"), nullptr);
    EXPECT_EQ(find<QLabel>("rcProjectCount")->text(), "\u2013 2 projects");
    // The card opens for the saved key, without its own "Refresh", and says the sign-in wins.
    EXPECT_TRUE(view.keysExpanded());
    EXPECT_NE(find("rcSavedKey"), nullptr);
    EXPECT_EQ(view.button("rcKeyRefresh"), nullptr);
    EXPECT_NE(find("rcUsedFirst"), nullptr);
    EXPECT_TRUE(view.button("rcRefresh")->isEnabled());

    // Showing the tab again with the directory built reads nothing from RevenueCat.
    const std::size_t requests = rcTransport->requestCount();
    view.hide();
    view.show();
    settle();
    EXPECT_EQ(rcTransport->requestCount(), requests);
}

TEST_F(RevenueCatSettingsViewTest, RemovingTheKeyWaitsForTheConfirmation) {
    saveKeys({"sk_one"});
    oneProject("sk_one");
    RevenueCatSettingsView& view = openTab();
    view.button("rcRemoveKey")->click();
    auto* box = qobject_cast<QMessageBox*>(view.openSheet());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Remove the saved API key?");
    EXPECT_EQ(box->informativeText(),
              "The saved key is deleted from this computer. Nothing changes in your RevenueCat account.");
    EXPECT_EQ(box->defaultButton()->text(), "Cancel");
    box->defaultButton()->click();
    settle();
    EXPECT_EQ(model->revenueCat()->access()->keys(), std::vector<std::string>{"sk_one"});
    EXPECT_EQ(keychain->items.count({service, RevenueCatKeyStore::account}), 1u);

    ASSERT_TRUE(waitFor([&] { return view.openSheet() == nullptr; }));
    view.button("rcRemoveKey")->click();
    box = qobject_cast<QMessageBox*>(view.openSheet());
    ASSERT_NE(box, nullptr);
    box->findChild<QPushButton*>(QStringLiteral("rcRemoveKeyConfirm"))->click();
    ASSERT_TRUE(waitFor([&] { return model->revenueCat()->access()->keys().empty(); }));
    settle();
    EXPECT_EQ(keychain->items.count({service, RevenueCatKeyStore::account}), 0u);
    EXPECT_NE(find("rcKeySteps"), nullptr);
}

TEST_F(RevenueCatSettingsViewTest, TheGuideCopiesOnlyTheSdkCallAndStartsAfreshEachTime) {
    RevenueCatSettingsView& view = openTab();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    view.button("rcHowToSetUp")->click();
    auto* guide = qobject_cast<AppleAdsAttributionGuide*>(view.openSheet());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->size(), QSize(520, 470));
    // Everything wraps inside the sheet's width, the long SDK call included.
    auto* scroll = guide->findChild<QScrollArea*>();
    ASSERT_TRUE(waitFor([&] { return scroll->widget()->width() > 0; }));
    EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
    EXPECT_EQ(guide->copyButton()->text(), "Copy");
    guide->copyButton()->click();
    EXPECT_EQ(guide->copyButton()->text(), "Copied");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), AppleAdsAttributionGuide::sdkCall);
    guide->copyButton()->click();
    EXPECT_EQ(guide->copyButton()->text(), "Copied");
    // Return is "Done".
    QTest::keyClick(guide, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return view.openSheet() == nullptr; }));

    view.button("rcHowToSetUp")->click();
    guide = qobject_cast<AppleAdsAttributionGuide*>(view.openSheet());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->copyButton()->text(), "Copy");
}

}  // namespace
}  // namespace zentor::test

namespace zentor::test {
namespace {

// Every shown error label's "Details" is open.
bool detailsOpen(RevenueCatSettingsView& view) {
    const QList<ErrorLabel*> labels = view.content()->findChildren<ErrorLabel*>();
    if (labels.isEmpty()) return false;
    for (ErrorLabel* label : labels) {
        if (!label->detailsLabel() || !label->detailsLabel()->isVisibleTo(&view)) return false;
    }
    return true;
}

// An icon arriving, a mapping saved or any other model change lays out only what it changes:
// the "Details" the user opened stay open until the error itself changes.
TEST_F(RevenueCatSettingsViewTest, OpenedDetailsStayOpenUntilTheErrorChanges) {
    saveKeys({"sk_one"});
    server.failures["sk_one"] = 500;
    RevenueCatSettingsView& view = openTab();
    ASSERT_TRUE(model->revenueCat()->access()->connectError().has_value());
    const RevenueCatAccess::ErrorNote first = *model->revenueCat()->access()->connectError();
    ASSERT_TRUE(ErrorLabel::showsDetails(first.message, first.details));
    ErrorLabel* label = view.content()->findChild<ErrorLabel*>();
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(detailsOpen(view));
    label->detailsButton()->click();
    ASSERT_TRUE(detailsOpen(view));

    RevenueCatModel* rc = model->revenueCat();
    AppModel* app = model.get();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases{
        {"keys", [&] { emit rc->access()->keysChanged(); }},
        {"directory", [&] { emit rc->catalog()->directoryChanged(); }},
        {"status", [&] { emit rc->access()->statusChanged(); }},
        {"error told again", [&] { emit rc->access()->connectErrorChanged(); }},
        {"mapping saved", [&] { emit rc->catalog()->choicesChanged(); }},
        {"keyring", [&] { emit rc->access()->keychainLockedChanged(rc->access()->keychainLocked()); }},
        {"signed in", [&] { emit rc->access()->signedInChanged(rc->access()->signedIn()); }},
        {"sign-in expired", [&] { emit rc->access()->signInExpiredChanged(rc->access()->signInExpired()); }},
        {"signing in", [&] { emit rc->access()->signingInChanged(rc->access()->signingIn()); }},
        {"accounts", [&] { emit app->accounts()->accountsChanged(); }},
        {"app names", [&] { emit app->metadata()->appNamesChanged(); }},
        {"an icon arrives", [&] { emit app->metadata()->appIconsChanged(); }},
        {"bundle ids", [&] { emit app->metadata()->appBundleIdsChanged(); }},
        {"Hide Names on", [&] { model->nameMask().setEnabled(true); }},
        {"Hide Names off", [&] { model->nameMask().setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        runEventsFor(5);
        EXPECT_TRUE(detailsOpen(view));
    }

    // Another error starts with its details folded away.
    server.failures["sk_one"] = 503;
    rc->access()->reload();
    ASSERT_TRUE(waitFor([&] { return rc->access()->connectError() && !(*rc->access()->connectError() == first); }));
    settle();
    ASSERT_NE(view.content()->findChild<ErrorLabel*>(), nullptr);
    EXPECT_FALSE(detailsOpen(view));
}

}  // namespace
}  // namespace zentor::test
