#include <functional>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "Zentor/onboarding/OnboardingView.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/RootView.h"
#include "app/shell/ShellFixture.h"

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

class QuitTest : public ShellTest {
protected:
    // A first launch: no credentials, so the window opens the onboarding sheet, which has the
    // focus.
    OnboardingView& openWindowWithOnboarding() {
        makeModel();
        window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr);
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
    window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr);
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
    expectQuit(runApplicationLoop([&] { QTest::keySequence(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+Q"))); }));
}

TEST_F(QuitTest, ClosingTheMainWindowEndsTheApplicationEvenWithTheSheetOpen) {
    openWindowWithOnboarding();
    expectQuit(runApplicationLoop([&] { window->close(); }));
}

TEST_F(QuitTest, BringToFrontShowsAHiddenOrMinimisedWindow) {
    makeModel();
    window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr);
    window->bringToFront();
    EXPECT_TRUE(window->isVisible());
    window->showMinimized();
    window->bringToFront();
    EXPECT_TRUE(waitFor([&] { return !window->isMinimized(); }));
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace zentor::test
