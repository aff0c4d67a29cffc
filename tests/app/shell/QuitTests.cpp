#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "Zentor/models/AppAccounts.h"
#include "Zentor/onboarding/OnboardingView.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/RootView.h"
#include "Zentor/shell/UpdateController.h"
#include "app/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace zentor::test {
namespace {

// How a run of the application's event loop ended.
struct LoopEnd {
    bool aboutToQuit = false;
    bool endedByGuard = false;
    int exitCode = -1;
};

// Runs the application's event loop, does `action` inside it and reports how the loop ended.
// A guard ends a loop that nothing else ends, so that a broken quit fails instead of hanging.
LoopEnd runApplicationLoop(const std::function<void()>& action) {
    LoopEnd end;
    QObject receiver;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &receiver,
                     [&] { end.aboutToQuit = true; });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &receiver, [&] {
        end.endedByGuard = true;
        QCoreApplication::exit(1);
    });
    guard.start(20000);
    QTimer::singleShot(0, &receiver, action);
    end.exitCode = QApplication::exec();
    return end;
}

void expectQuit(const LoopEnd& end) {
    EXPECT_FALSE(end.endedByGuard) << "nothing ended the event loop";
    EXPECT_TRUE(end.aboutToQuit);
    EXPECT_EQ(end.exitCode, 0);
}

// Answers through `answer`, except the requests `stalls` picks: those wait until their stop
// token is requested and then throw CancelledError, as the live transport does. A generous
// limit keeps a broken test from hanging; a call that reaches it counts as not cancelled.
class StallingTransport : public HTTPTransport {
public:
    StallingTransport(std::function<bool(const HTTPRequest&)> stalls,
                      std::function<HTTPResponse(const HTTPRequest&)> answer)
        : stalls_(std::move(stalls)), answer_(std::move(answer)) {}

    HTTPResponse send(const HTTPRequest& request, std::stop_token stop) override {
        if (!stalls_(request)) return answer_(request);
        std::unique_lock lock(mutex_);
        ++inFlight_;
        changed_.notify_all();
        changed_.wait_for(lock, stop, std::chrono::seconds(60), [] { return false; });
        --inFlight_;
        const bool cancelled = stop.stop_requested();
        ++(cancelled ? cancelled_ : notCancelled_);
        changed_.notify_all();
        if (cancelled) throw CancelledError();
        throw TransportError(TransportError::Kind::timedOut, "stalled until the limit");
    }

    int inFlight() const {
        std::lock_guard lock(mutex_);
        return inFlight_;
    }
    int notCancelled() const {
        std::lock_guard lock(mutex_);
        return notCancelled_;
    }
    // Waits, without an event loop, until `count` stalled calls have ended cancelled.
    bool waitForCancelled(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return cancelled_ >= count; });
    }

private:
    std::function<bool(const HTTPRequest&)> stalls_;
    std::function<HTTPResponse(const HTTPRequest&)> answer_;
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    int inFlight_ = 0;
    int cancelled_ = 0;
    int notCancelled_ = 0;
};

class QuitTest : public ShellTest {
protected:
    // A first launch: no credentials, so the window opens the onboarding sheet, which has the
    // focus.
    OnboardingView& openWindowWithOnboarding() {
        makeModel();
        window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr, support.get());
        window->show();
        EXPECT_TRUE(waitFor([&] { return sheet() != nullptr && sheet()->isVisible(); }));
        sheet()->activateWindow();
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == sheet(); }));
        return *sheet();
    }

    OnboardingView* sheet() const { return window->rootView()->onboarding(); }

    ~QuitTest() override { window.reset(); }

    std::unique_ptr<MainWindow> window;
};

TEST_F(QuitTest, FileMenuHasAQuitItemWithThePlatformShortcut) {
    makeModel();
    window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr, support.get());
    QAction* quit = window->quitAction();
    ASSERT_NE(quit, nullptr);
    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus.first()->text(), QStringLiteral("&File")) << "File comes first";
    ASSERT_NE(menus.first()->menu(), nullptr);
    EXPECT_TRUE(menus.first()->menu()->actions().contains(quit));
    EXPECT_EQ(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    for (const QKeySequence& platformKeys : QKeySequence::keyBindings(QKeySequence::Quit)) {
        EXPECT_TRUE(quit->shortcuts().contains(platformKeys)) << platformKeys.toString().toStdString();
    }
    EXPECT_EQ(quit->menuRole(), QAction::QuitRole);
    EXPECT_EQ(quit->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(QuitTest, QuitItemEndsTheApplicationWhileTheOnboardingSheetIsOpen) {
    openWindowWithOnboarding();
    expectQuit(runApplicationLoop([&] { window->quitAction()->trigger(); }));
}

TEST_F(QuitTest, QuitKeySequenceTypedIntoTheOnboardingSheetEndsTheApplication) {
    OnboardingView& onboarding = openWindowWithOnboarding();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(focused->window(), &onboarding) << "the keys go to the sheet, not to the window behind it";
    expectQuit(runApplicationLoop(
        [&] { QTest::keySequence(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+Q"))); }));
}

TEST_F(QuitTest, ClosingTheMainWindowEndsTheApplicationEvenWithTheSheetOpen) {
    openWindowWithOnboarding();
    expectQuit(runApplicationLoop([&] { window->close(); }));
}

TEST_F(QuitTest, BringToFrontShowsAHiddenOrMinimisedWindow) {
    makeModel();
    window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr, support.get());
    window->bringToFront();
    EXPECT_TRUE(window->isVisible());
    window->showMinimized();
    window->bringToFront();
    EXPECT_TRUE(waitFor([&] { return !window->isMinimized(); }));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(QuitTest, QuittingCancelsEveryTransferInFlightAndDropsWhatTheyBringBack) {
    const std::string feed = "https://updates.example/feed.json";
    auto stalling = std::make_shared<StallingTransport>(
        [feed](const HTTPRequest& request) {
            const std::string& url = request.url;
            return url.find("/campaigns/") != std::string::npos || url == apiBase + "/me" || url == feed;
        },
        [this](const HTTPRequest& request) { return services.route(request); });
    store->setStored(sampleCredentials());
    services.setAccounts({{11, std::string("Acme Ads")}, {22, std::string("Second Org")}, {33, std::nullopt}});
    AppModelDependencies deps = dependencies();
    deps.transport = stalling;
    model = std::make_unique<AppModel>(deps);

    // In flight: each account's campaigns, a connection test and an update check.
    model->accounts()->start();
    int connectionResults = 0;
    model->accounts()->testConnection(sampleCredentials("other"),
                                      [&](const ConnectionTestResult&) { ++connectionResults; });
    auto updateDefaults = std::make_shared<InMemoryDefaults>();
    updateDefaults->set(UpdateCheck::feedKey, feed);
    UpdateController updates(updateDefaults, stalling, BundleInfo{"app.vantiro.Vantiro", "Vantiro", "1.0", "1"});
    updates.checkForUpdates();
    ASSERT_TRUE(waitFor([&] { return stalling->inFlight() == 5; }));

    expectQuit(runApplicationLoop([] { QCoreApplication::exit(0); }));
    // The model and the controller are still there: quitting itself stopped their work.
    ASSERT_TRUE(stalling->waitForCancelled(5));
    EXPECT_EQ(stalling->notCancelled(), 0);

    // Every task has handed its result to the main thread; none of it is applied.
    pool.waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(connectionResults, 0);
    EXPECT_FALSE(model->accounts()->error());
    ASSERT_EQ(model->accounts()->list().size(), 3u);
    for (const AccountItem& account : model->accounts()->list()) {
        EXPECT_EQ(account.state.kind(), AccountItem::State::Kind::loading) << account.id;
    }
}

}  // namespace
}  // namespace zentor::test
