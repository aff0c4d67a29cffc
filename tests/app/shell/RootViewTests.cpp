#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "Zentor/bids/RaiseBidsSheet.h"
#include "Zentor/look/LookRoot.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/onboarding/OnboardingView.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/shell/AppDetailSheets.h"
#include "Zentor/shell/AppDetailView.h"
#include "Zentor/shell/DetailStatusControls.h"
#include "Zentor/shell/KeychainLockedBanner.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/RootView.h"
#include "Zentor/shell/SidebarView.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "app/helpers/GrabOutput.h"
#include "app/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace zentor::test {
namespace {

class RootViewTest : public ShellTest {
protected:
    MainWindow& openWindow() {
        makeModel();
        window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr, support.get());
        window->show();
        return *window;
    }

    RootView& root() { return *window->rootView(); }
    QListWidget& list() { return *root().sidebar()->list(); }

    void waitForAccounts() {
        ASSERT_TRUE(waitFor([&] {
            return !model->accounts()->list().empty() && !model->accounts()->loading() &&
                   model->accounts()->list().back().state.kind() != AccountItem::State::Kind::loading;
        }));
        runEventsFor(20);  // the sidebar rebuilds once per turn of the event loop
    }

    QListWidgetItem* appItem(const AppKey& key) {
        for (int i = 0; i < list().count(); ++i) {
            const QVariant data = list().item(i)->data(SidebarView::keyRole);
            if (data.canConvert<AppKey>() && data.value<AppKey>() == key) return list().item(i);
        }
        return nullptr;
    }

    void select(const AppKey& key) {
        QListWidgetItem* item = appItem(key);
        ASSERT_NE(item, nullptr);
        list().setCurrentItem(item);  // as a click does
    }

    ~RootViewTest() override { window.reset(); }

    std::unique_ptr<MainWindow> window;
};

TEST_F(RootViewTest, FirstLaunchAsksToConnectWithASheetThatCannotBeDismissed) {
    openWindow();
    ASSERT_TRUE(waitFor([&] { return root().onboarding() != nullptr && root().onboarding()->isVisible(); }));
    EXPECT_EQ(root().placeholderDescriptionLabel()->text(),
              QStringLiteral("Connect your Apple Ads account to get started."));
    EXPECT_EQ(root().placeholderTitleLabel()->text(), QStringLiteral("Select an app"));
    EXPECT_TRUE(root().splitter()->isVisible()) << "the split view is there from the first moment";

    OnboardingView* sheet = root().onboarding();
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->width(), 640);
    EXPECT_FALSE(sheet->cancelButton()->isVisible()) << "no Cancel before credentials exist";

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(sheet, &escape);
    EXPECT_FALSE(sheet->close());
    runEventsFor(20);
    ASSERT_EQ(root().onboarding(), sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(model->accounts()->showOnboarding());
}

TEST_F(RootViewTest, OnboardingSheetConnectsAndClosesAndItsFieldsFollowTheMendedTestRule) {
    services.setAccounts({{11, std::string("Acme Ads")}});
    openWindow();
    ASSERT_TRUE(waitFor([&] { return root().onboarding() != nullptr; }));
    OnboardingView* sheet = root().onboarding();
    EXPECT_FALSE(sheet->testButton()->isEnabled());
    sheet->clientIdField()->setText(QStringLiteral("SEARCHADS.c"));
    sheet->teamIdField()->setText(QStringLiteral("SEARCHADS.t"));
    sheet->keyIdField()->setText(QStringLiteral("K1"));
    sheet->state()->useKey(validKey(), "AuthKey.pem");
    ASSERT_TRUE(sheet->testButton()->isEnabled());
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    sheet->testButton()->click();
    ASSERT_TRUE(waitFor([&] { return sheet->saveButton()->isEnabled(); }));
    EXPECT_EQ(sheet->testStatusLabel()->text(), QStringLiteral("Connected. 1 ad account: Acme Ads"));

    sheet->teamIdField()->setText(QStringLiteral("SEARCHADS.t2"));
    EXPECT_FALSE(sheet->saveButton()->isEnabled()) << "an edited id has not been tested";
    EXPECT_TRUE(sheet->testStatusLabel()->isHidden());

    sheet->testButton()->click();
    ASSERT_TRUE(waitFor([&] { return sheet->saveButton()->isEnabled(); }));
    QPointer<OnboardingView> watched(sheet);
    sheet->saveButton()->click();
    ASSERT_TRUE(waitFor([&] { return watched.isNull() || !watched->isVisible(); }));
    EXPECT_FALSE(model->accounts()->showOnboarding());
    ASSERT_TRUE(store->stored());
    EXPECT_EQ(store->stored()->teamId, "SEARCHADS.t2");
    ASSERT_TRUE(waitFor([&] { return !model->accounts()->list().empty(); }));
    EXPECT_EQ(root().placeholderDescriptionLabel()->text(),
              QStringLiteral("Pick one of your promoted apps in the sidebar to see where it is behind other apps."));
}

TEST_F(RootViewTest, SidebarListsAccountsWithTheirStatesAndOnlyAppsSelect) {
    storeCredentialsWithAccounts();
    services.setStoreApp("900100", "us", "Rocket <b>Notes</b>", std::string("com.example.rocket"));
    openWindow();
    waitForAccounts();
    EXPECT_EQ(root().onboarding(), nullptr);

    struct Expected {
        SidebarRow::Kind kind;
        QString text;
        QString detail;
    };
    ASSERT_TRUE(waitFor([&] { return model->metadata()->appNames().count("900100") == 1; }));
    runEventsFor(20);
    const std::vector<Expected> expected{
        {SidebarRow::Kind::header, "Acme Ads", ""},
        {SidebarRow::Kind::app, "App 5500", "1 running of 1 campaign"},
        {SidebarRow::Kind::app, "Rocket <b>Notes</b>", "2 running of 2 campaigns"},
        {SidebarRow::Kind::header, "Second Org", ""},
        {SidebarRow::Kind::noAccess, "No API access", ""},
        {SidebarRow::Kind::header, "Account 33", ""},
        {SidebarRow::Kind::failed, "", ""},
    };
    ASSERT_EQ(list().count(), static_cast<int>(expected.size()));
    for (int i = 0; i < list().count(); ++i) {
        SCOPED_TRACE(i);
        QListWidgetItem* item = list().item(i);
        const auto kind = static_cast<SidebarRow::Kind>(item->data(SidebarView::kindRole).toInt());
        EXPECT_EQ(kind, expected[i].kind);
        if (!expected[i].text.isEmpty()) {
            EXPECT_EQ(item->text(), expected[i].text);
        }
        EXPECT_EQ(item->data(SidebarView::detailRole).toString(), expected[i].detail);
        EXPECT_EQ(bool(item->flags() & Qt::ItemIsSelectable), kind == SidebarRow::Kind::app);
    }
    EXPECT_EQ(list().item(4)->toolTip(),
              QStringLiteral("The API user has no role on this ad account, or it is a Basic account."));
    EXPECT_FALSE(list().item(6)->text().isEmpty()) << "a failed account shows the error's sentence";

    EXPECT_EQ(root().title(), appDisplayName());
    EXPECT_EQ(root().subtitle(), "");
    EXPECT_EQ(root().placeholderDescriptionLabel()->text(),
              QStringLiteral("Pick one of your promoted apps in the sidebar to see where it is behind other apps."));
    EXPECT_TRUE(root().sidebar()->reloadButton()->isEnabled());
    EXPECT_EQ(root().sidebar()->reloadButton()->property(Symbols::property).toString(),
              QStringLiteral("arrow.triangle.2.circlepath"));

    // Clicking a header or a state line selects nothing.
    list().setCurrentItem(list().item(4));
    EXPECT_FALSE(model->sessions()->selection());

    // One look at the window as the user sees it.
    const QPixmap shot = window->grab();
    EXPECT_FALSE(shot.isNull());
    keepGrabIn(QStringLiteral("shell-grabs"), shot.toImage(), QStringLiteral("window"));
}

TEST_F(RootViewTest, SelectionSetsTitleSubtitleAndAFreshDetailThatFollowMaskAndLook) {
    storeCredentialsWithAccounts();
    services.setStoreApp("900100", "us", "Rocket Notes", std::string("com.example.rocket"));
    openWindow();
    waitForAccounts();
    ASSERT_TRUE(waitFor([&] { return model->metadata()->appNames().count("900100") == 1; }));
    runEventsFor(20);

    select({11, "900100"});
    ASSERT_EQ(model->sessions()->selection(), (AppKey{11, "900100"}));
    EXPECT_EQ(root().title(), "Rocket Notes");
    EXPECT_EQ(root().subtitle(), "App 900100");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Rocket Notes — App 900100"));
    ASSERT_NE(root().detail(), nullptr);
    EXPECT_EQ(root().detail()->key(), (AppKey{11, "900100"}));
    QPointer<AppDetailView> first(root().detail());

    mask->setEnabled(true);
    EXPECT_EQ(root().title(), "App B") << "apps are numbered shortest id first";
    EXPECT_EQ(root().subtitle(), "App ID B");
    EXPECT_EQ(list().item(0)->text().toStdString(), mask->account(11, "Acme Ads"));
    EXPECT_NE(list().item(0)->text(), QStringLiteral("Acme Ads"));
    mask->setEnabled(false);

    look->choose(AppLook::bold);
    EXPECT_EQ(root().title(), "");
    EXPECT_EQ(root().subtitle(), "");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Rocket Notes — App 900100"))
        << "the title bar still names the app";
    EXPECT_TRUE(root().detailArea()->autoFillBackground()) << "the bold canvas fills the detail area";
    look->choose(AppLook::calm);
    EXPECT_FALSE(root().detailArea()->autoFillBackground());

    select({11, "5500"});
    ASSERT_NE(root().detail(), nullptr);
    EXPECT_EQ(root().detail()->key(), (AppKey{11, "5500"}));
    runEventsFor(10);
    EXPECT_TRUE(first.isNull()) << "another app gets a new detail, nothing carries over";
    EXPECT_EQ(root().title(), "App 5500");
}

TEST_F(RootViewTest, BidSheetsOfTheDetailMadeAtLaunchFollowTheChosenLook) {
    storeCredentialsWithAccounts();
    makeModel();
    startAndWait();
    ASSERT_NE(model->accounts()->tokenProvider(), nullptr);
    // As at launch: the app is selected before the window exists, so the first detail view is
    // made before the window's look root wraps the root view.
    model->sessions()->setSelection(AppKey{11, "900100"});
    window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr, support.get());
    window->show();
    ASSERT_NE(root().detail(), nullptr);
    ASSERT_EQ(look->look(), AppLook::calm);

    root().detail()->session()->sheets()->setRaiseTargets(std::vector<KeywordRankStatus>{});
    auto* raise = qobject_cast<RaiseBidsSheet*>(root().detail()->sheets()->raiseBidsSheet());
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->look(), AppLook::calm);
    look->choose(AppLook::bold);
    EXPECT_EQ(raise->look(), AppLook::bold);
    look->choose(AppLook::calm);
    EXPECT_EQ(raise->look(), AppLook::calm);
    raise->reject();
    runEventsFor(10);
}

TEST_F(RootViewTest, RefreshCommandIsEnabledOnlyWhileADetailIsShown) {
    storeCredentialsWithAccounts();
    openWindow();
    waitForAccounts();
    QAction* refresh = window->refreshAction();
    EXPECT_EQ(refresh->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+R")), QKeySequence(Qt::Key_F5)}));
    EXPECT_FALSE(refresh->isEnabled());

    select({11, "5500"});
    ASSERT_TRUE(refresh->isEnabled());
    AppDetailView* detail = root().detail();
    AppSession* session = model->sessions()->session({11, "5500"});
    ASSERT_NE(session, nullptr);
    session->screenState()->setMode(DetailMode::rank);
    ASSERT_TRUE(waitFor([&] { return !session->rank()->loading(); }));
    // The menu and the status line run the same refresh: a forced rank check.
    refresh->trigger();
    EXPECT_TRUE(session->rank()->loading());
    ASSERT_TRUE(waitFor([&] { return !session->rank()->loading(); }));
    detail->statusControls()->status()->refreshButton()->click();
    EXPECT_TRUE(session->rank()->loading());
    ASSERT_TRUE(waitFor([&] { return !session->rank()->loading(); }));
    // F5, as on Linux, runs it as well.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keySequence(window.get(), QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(session->rank()->loading());
    ASSERT_TRUE(waitFor([&] { return !session->rank()->loading(); }));

    auto toolbarSearch = [&] {
        auto* bar = window->findChild<QToolBar*>(QStringLiteral("mainToolbar"));
        return bar ? bar->findChild<QLineEdit*>(QStringLiteral("detailSearch")) : nullptr;
    };
    EXPECT_EQ(toolbarSearch(), detail->searchField()) << "the detail's search field sits in the window's toolbar";

    model->sessions()->setSelection(std::nullopt);
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_EQ(toolbarSearch(), nullptr);
    refresh->trigger();
    EXPECT_EQ(root().placeholderTitleLabel()->text(), QStringLiteral("Select an app"));
}

TEST_F(RootViewTest, LockedKeychainShowsTheBannerAndTryAgainRecovers) {
    storeCredentialsWithAccounts();
    std::atomic<bool> locked{true};
    store->setBeforeLoad([&locked] {
        if (locked) throw KeychainLockedError(-25308);
    });
    openWindow();
    ASSERT_TRUE(waitFor([&] { return root().banner()->isVisible(); }));
    EXPECT_EQ(root().banner()->message().toStdString(), KeychainLockedError::userMessage());
    EXPECT_EQ(root().onboarding(), nullptr) << "a locked keychain does not ask for new credentials";
    EXPECT_TRUE(model->accounts()->list().empty());

    root().banner()->retryButton()->click();  // still locked: the banner comes back
    ASSERT_TRUE(waitFor([&] { return store->loads() == 2 && root().banner()->isVisible(); }));

    locked = false;
    root().banner()->retryButton()->click();
    waitForAccounts();
    EXPECT_FALSE(root().banner()->isVisible());
    EXPECT_GT(list().count(), 0);
}

TEST_F(RootViewTest, TheBannerSaysWhetherTheKeyringIsLockedOrNoPasswordManagerRuns) {
    struct Case {
        std::int32_t status;
        std::string message;
    };
    const std::vector<Case> cases{
        {KeychainStatus::interactionNotAllowed, KeychainLockedError::userMessage()},
        {KeychainStatus::notAvailable, KeychainLockedError::noServiceMessage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        storeCredentialsWithAccounts();
        store->setBeforeLoad([status = c.status] { throw KeychainLockedError(status); });
        openWindow();
        ASSERT_TRUE(waitFor([&] { return root().banner()->isVisible(); }));
        EXPECT_EQ(root().banner()->message().toStdString(), c.message);
        window.reset();
        model.reset();
    }
}

TEST_F(RootViewTest, ClickingAHeaderKeepsTheSelectedAppHighlighted) {
    storeCredentialsWithAccounts();
    openWindow();
    waitForAccounts();
    select({11, "5500"});
    ASSERT_EQ(model->sessions()->selection(), (AppKey{11, "5500"}));

    // A header, a state line: neither can be selected, and the list keeps showing the model's app.
    for (int row : {0, 4}) {
        SCOPED_TRACE(row);
        list().setCurrentItem(list().item(row));
        runEventsFor(10);
        EXPECT_EQ(model->sessions()->selection(), (AppKey{11, "5500"}));
        ASSERT_NE(appItem({11, "5500"}), nullptr);
        EXPECT_TRUE(appItem({11, "5500"})->isSelected());
        EXPECT_EQ(list().selectedItems().size(), 1);
    }
}

TEST_F(RootViewTest, ReconnectingDropsEverySessionWhileAnAppIsShown) {
    storeCredentialsWithAccounts();
    openWindow();
    waitForAccounts();
    select({11, "5500"});
    ASSERT_NE(root().detail(), nullptr);
    ASSERT_EQ(model->sessions()->all().size(), 1u);

    SignalLog loaded(model->accounts(), &AppAccounts::loadFinished);
    model->accounts()->connect(sampleCredentials("other"));
    ASSERT_TRUE(waitFor([&] { return loaded.count() > 0; }));
    runEventsFor(20);
    EXPECT_FALSE(model->sessions()->selection());
    EXPECT_TRUE(model->sessions()->all().empty())
        << "the sessions of the previous credentials are dropped, none made anew";
    EXPECT_EQ(root().detail(), nullptr);
    EXPECT_EQ(root().placeholderTitleLabel()->text(), QStringLiteral("Select an app"));
}

}  // namespace
}  // namespace zentor::test
