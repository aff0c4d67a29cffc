#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>

#include "Zentor/revenuecat/ConnectSheets.h"
#include "Zentor/revenuecat/MappingSheet.h"
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"
#include "app/helpers/UrlCatcher.h"
#include "app/revenuecat/RevenueCatFixtures.h"
#include "app/revenuecat/RevenueCatTabFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class RevenueCatSheetsTest : public RevenueCatTabTest {
protected:
    // Signs in through the connect sheet with tokens that reach one project.
    void signInThroughTheSheet() {
        tab->button("rcSignInButton")->click();
        auto* sheet = qobject_cast<ConnectSheet*>(tab->openSheet());
        ASSERT_NE(sheet, nullptr);
        QTest::keyClick(sheet, Qt::Key_Return);
        ASSERT_TRUE(signIn->pending);
        signIn->succeed(sampleTokens("at_1"));
        ASSERT_TRUE(waitFor([&] { return model->revenueCat()->access()->signedIn(); }));
        settle();
    }
};

QString shownText(const QLabel* label) {
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

TEST(ConnectSheetText, StepsNameTheCallbackDomain) {
    EXPECT_EQ(ConnectSheet::steps("vantiro.app"),
              (std::vector<std::string>{"Project access: **All RevenueCat projects**", "Permissions: **Read only**",
                                        "Tick **I trust vantiro.app**", "Click **Authorize**"}));
}

TEST(RevenueCatSheetLooks, ClassicIsDrawnAsCalmAndBoldHasALargerBoldTitle) {
    const ColorScheme scheme = colorSchemeOf(QPalette());
    struct Case {
        AppLook look;
        AppLook drawn;
        int titleSize;
        bool bold;
    };
    for (const Case& c :
         {Case{AppLook::classic, AppLook::calm, 17, false}, Case{AppLook::calm, AppLook::calm, 17, false},
          Case{AppLook::bold, AppLook::bold, 18, true}}) {
        DisconnectSheet sheet([](bool) {}, c.look);
        EXPECT_EQ(sheet.drawnLook(), c.drawn);
        EXPECT_EQ(sheet.theme(), AppLooks::theme(c.drawn, scheme));
        const QFont title = sheet.findChild<QLabel*>(QStringLiteral("sheetTitle"))->font();
        EXPECT_EQ(title.pixelSize(), c.titleSize);
        EXPECT_EQ(title.weight() == QFont::Bold, c.bold);
    }
}

TEST_F(RevenueCatSheetsTest, TheConnectSheetSignsInOnReturnAndIgnoresEscape) {
    setProjects("at_1", {{"p1", "Fitness", {}}});
    RevenueCatSettingsView& view = openTab("client-1");
    view.button("rcSignInButton")->click();
    auto* sheet = qobject_cast<ConnectSheet*>(view.openSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isModal());
    EXPECT_EQ(sheet->width(), 460);
    const QLabel* third = sheet->findChild<QLabel*>(QStringLiteral("connectStep3"));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(shownText(third), QString::fromStdString("Tick I trust " + ConnectSheet::callbackDomain()));

    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(view.openSheet(), sheet);
    EXPECT_EQ(signIn->runs, 0);

    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return view.openSheet() == nullptr; }));
    EXPECT_EQ(signIn->runs, 1);
    EXPECT_EQ(signIn->lastClientId, "client-1");
    ASSERT_TRUE(waitFor([&] { return model->revenueCat()->access()->signingIn(); }));
    view.refreshNow();
    EXPECT_FALSE(view.button("rcSignInButton")->isEnabled());
    EXPECT_NE(find("rcSignInSpinner"), nullptr);

    // A cancelled sign-in shows nothing.
    signIn->fail(std::make_exception_ptr(RevenueCatOAuthError::cancelled()));
    ASSERT_TRUE(waitFor([&] { return !model->revenueCat()->access()->signingIn(); }));
    settle();
    EXPECT_TRUE(view.button("rcSignInButton")->isEnabled());
    EXPECT_EQ(find("errorLabel"), nullptr);

    // The sheet's Cancel starts nothing.
    view.button("rcSignInButton")->click();
    sheet = qobject_cast<ConnectSheet*>(view.openSheet());
    ASSERT_NE(sheet, nullptr);
    sheet->cancelButton()->click();
    ASSERT_TRUE(waitFor([&] { return view.openSheet() == nullptr; }));
    EXPECT_EQ(signIn->runs, 1);
}

TEST_F(RevenueCatSheetsTest, SignedInShowsTheProjectCountAndDisconnectAsksFirst) {
    setProjects("at_1", {{"p1", "Fitness", {}}});
    RevenueCatSettingsView& view = openTab("client-1");
    signInThroughTheSheet();
    ASSERT_NE(find("rcSignedIn"), nullptr);
    EXPECT_EQ(find<QLabel>("rcProjectCount")->text(), "\u2013 1 project");
    EXPECT_EQ(keychain->items.count({service, RevenueCatOAuthStore::account}), 1u);

    UrlCatcher browser(QStringLiteral("https"));
    view.button("rcDisconnect")->click();
    auto* sheet = qobject_cast<DisconnectSheet*>(view.openSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("sheetTitle"))->text(),
              "Disconnect RevenueCat from this computer?");
    sheet->securityButton()->click();
    ASSERT_EQ(browser.urls().size(), 1u);
    EXPECT_EQ(browser.urls()[0], QUrl(QString::fromUtf8(RevenueCatOAuth::securityPageURL)));
    EXPECT_EQ(view.openSheet(), sheet);
    // Escape cancels: nothing is disconnected.
    QTest::keyClick(sheet, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return view.openSheet() == nullptr; }));
    settle();
    EXPECT_TRUE(model->revenueCat()->access()->signedIn());

    view.button("rcDisconnect")->click();
    sheet = qobject_cast<DisconnectSheet*>(view.openSheet());
    ASSERT_NE(sheet, nullptr);
    sheet->disconnectButton()->click();
    ASSERT_TRUE(waitFor([&] { return !model->revenueCat()->access()->signedIn(); }));
    settle();
    EXPECT_EQ(keychain->items.count({service, RevenueCatOAuthStore::account}), 0u);
    EXPECT_NE(find("rcSignIn"), nullptr);
}

class MappingSheetTest : public RevenueCatTabTest {
protected:
    // A saved key reaching one project with `count` App Store apps.
    void connectWithApps(int count) {
        std::vector<RCApp> apps;
        for (int i = 0; i < count; ++i) {
            apps.push_back(
                rcApp("a" + std::to_string(i), "Game " + std::to_string(i), "com.games.g" + std::to_string(i)));
        }
        apps.push_back(rcApp("fit", std::string("FitPro"), std::string("com.fit.pro")));
        saveKeys({"sk_one"});
        setProjects("sk_one", {{"p1", "Studio", apps}});
        openTab();
        ASSERT_TRUE(model->revenueCat()->catalog()->directory().has_value());
    }
    MappingSheet& openSheet() {
        sheet = std::make_unique<MappingSheet>(app, model->revenueCat()->catalog(), &model->nameMask(), nullptr,
                                               AppLook::calm, tab.get());
        sheet->open();
        return *sheet;
    }
    void TearDown() override { sheet.reset(); }

    PromotedApp app{"900100", "FitPro", std::nullopt, std::string("com.fit.pro")};
    std::unique_ptr<MappingSheet> sheet;
};

TEST_F(MappingSheetTest, ASearchFieldFromNineCandidates) {
    connectWithApps(7);  // 8 candidates with FitPro
    EXPECT_FALSE(openSheet().searchField()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->rowValues().size(), 10u);
}

TEST_F(MappingSheetTest, NineCandidatesGetASearchThatLooksAtUnmaskedNames) {
    connectWithApps(8);
    MappingSheet& mapping = openSheet();
    EXPECT_TRUE(mapping.searchField()->isVisibleTo(&mapping));
    // With its search field the sheet still fits the 520-point settings window.
    EXPECT_LE(mapping.minimumSizeHint().height(), 520);
    EXPECT_EQ(mapping.selection(), "auto");
    EXPECT_EQ(mapping.nameLabel()->text(), "FitPro");
    EXPECT_EQ(mapping.bundleLabel()->text(), "com.fit.pro");

    model->nameMask().setEnabled(true);
    EXPECT_NE(mapping.nameLabel()->text(), "FitPro");
    EXPECT_EQ(mapping.bundleLabel()->text().indexOf("fit"), -1);
    QTest::keyClicks(mapping.searchField(), "fitpro");
    EXPECT_EQ(mapping.rowValues(), (std::vector<std::string>{"auto", "p1/fit", "none"}));
    // Titles are placeholders while the search matched the name.
    auto* title = mapping.rowButton("p1/fit")->findChild<QLabel*>(QStringLiteral("mappingRowTitle"));
    EXPECT_EQ(title->text().indexOf("FitPro"), -1);
}

TEST_F(MappingSheetTest, SavesTheMarkedRow) {
    connectWithApps(2);
    RevenueCatModel& rc = *model->revenueCat();
    struct Case {
        std::string value;
        RevenueCatChoice saved;
    };
    const std::vector<Case> cases{{"p1/fit", RevenueCatChoice::explicitApp("p1", "fit")},
                                  {"none", RevenueCatChoice::none()},
                                  {"auto", RevenueCatChoice::automatic()}};
    for (const Case& c : cases) {
        MappingSheet& mapping = openSheet();
        mapping.rowButton(c.value)->click();
        EXPECT_EQ(mapping.selection(), c.value);
        EXPECT_FALSE(mapping.rowButton(c.value)->findChild<QLabel*>(QStringLiteral("mappingRowCheck"))->isHidden());
        QTest::keyClick(&mapping, Qt::Key_Return);
        EXPECT_EQ(rc.catalog()->choice(app.id), c.saved) << c.value;
        EXPECT_FALSE(mapping.isVisible());
    }
    EXPECT_FALSE(defaults->value(RevenueCatCatalog::mappingKey).value_or(nlohmann::json::object()).contains(app.id));

    // The sheet opens on the saved mapping; Cancel stores nothing.
    rc.catalog()->setChoice(RevenueCatChoice::none(), app.id);
    MappingSheet& mapping = openSheet();
    EXPECT_EQ(mapping.selection(), "none");
    mapping.rowButton("p1/a0")->click();
    mapping.cancelButton()->click();
    EXPECT_EQ(rc.catalog()->choice(app.id), RevenueCatChoice::none());
}

TEST_F(MappingSheetTest, AMarkHiddenBySearchOrMissingFromTheListIsSavedAsItIs) {
    connectWithApps(8);
    RevenueCatModel& rc = *model->revenueCat();
    MappingSheet& mapping = openSheet();
    mapping.rowButton("p1/a3")->click();
    QTest::keyClicks(mapping.searchField(), "fitpro");
    EXPECT_EQ(mapping.rowButton("p1/a3"), nullptr);
    mapping.saveButton()->click();
    EXPECT_EQ(rc.catalog()->choice(app.id), RevenueCatChoice::explicitApp("p1", "a3"));

    // A saved app the directory no longer lists marks no row and is saved again unchanged.
    rc.catalog()->setChoice(RevenueCatChoice::explicitApp("gone", "x"), app.id);
    MappingSheet& again = openSheet();
    for (const std::string& value : again.rowValues()) {
        EXPECT_TRUE(again.rowButton(value)->findChild<QLabel*>(QStringLiteral("mappingRowCheck"))->isHidden()) << value;
    }
    again.saveButton()->click();
    EXPECT_EQ(rc.catalog()->choice(app.id), RevenueCatChoice::explicitApp("gone", "x"));
}

TEST_F(RevenueCatSheetsTest, EditMappingOpensTheSheetForThatApp) {
    defaults->set("appNames", nlohmann::json{{"900100", "FitPro"}});
    storeCredentialsWithAccounts();
    saveKeys({"sk_one"});
    setProjects("sk_one", {{"p1", "Studio", {}}});
    makeRevenueCatModel();
    RevenueCatSettingsView& view = openTab();
    startAndWait();
    settle();
    QWidget* row = nullptr;
    for (QWidget* candidate : find("rcAppList")->findChildren<QWidget*>(QStringLiteral("rcAppRow"))) {
        if (candidate->property("appId").toString() == "900100") row = candidate;
    }
    ASSERT_NE(row, nullptr);
    row->findChild<QPushButton*>(QStringLiteral("rcEditMapping"))->click();
    auto* sheet = qobject_cast<MappingSheet*>(view.openSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->app().id, "900100");
    EXPECT_EQ(sheet->app().name, "FitPro");
    // Only automatic and none without App Store apps, and no search.
    EXPECT_EQ(sheet->rowValues(), (std::vector<std::string>{"auto", "none"}));
    EXPECT_FALSE(sheet->searchField()->isVisibleTo(sheet));
}

}  // namespace
}  // namespace zentor::test
