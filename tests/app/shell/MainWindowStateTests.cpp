#include <QAction>
#include <QApplication>
#include <QSplitter>

#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/RootView.h"
#include "Zentor/shell/SidebarView.h"
#include "Zentor/shell/WindowState.h"
#include "app/shell/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace zentor::test {
namespace {

// ----- Where a saved window lands on the screens there are now -----

struct PlacementCase {
    const char* name;
    QRect saved;
    QList<QRect> screens;
    QRect expected;
};

TEST(WindowPlacement, KeepsAWindowOnAScreenThatIsThere) {
    const QSize minimum(1100, 640);
    const QRect laptop(0, 0, 1920, 1080);
    const QRect right(1920, 0, 2560, 1440);
    const std::vector<PlacementCase> cases = {
        {"fits: unchanged", QRect(100, 80, 1440, 900), {laptop}, QRect(100, 80, 1440, 900)},
        {"on the second screen: stays there",
         QRect(2100, 100, 1600, 1000),
         {laptop, right},
         QRect(2100, 100, 1600, 1000)},
        {"second screen gone: centred on the primary",
         QRect(2100, 100, 1600, 1000),
         {laptop},
         QRect(160, 40, 1600, 1000)},
        {"hanging over the edge: moved in", QRect(1500, 600, 1440, 900), {laptop}, QRect(480, 180, 1440, 900)},
        {"above the screen's top: moved down", QRect(200, -300, 1440, 900), {laptop}, QRect(200, 0, 1440, 900)},
        {"bigger than the screen now: shrunk to it", QRect(0, 0, 2560, 1440), {laptop}, QRect(0, 0, 1920, 1080)},
        {"mostly on the right screen: fitted there",
         QRect(1800, 100, 1440, 900),
         {laptop, right},
         QRect(1920, 100, 1440, 900)},
        {"screen smaller than the minimum: the minimum",
         QRect(50, 50, 1440, 900),
         {QRect(0, 0, 1024, 600)},
         QRect(0, 0, 1100, 640)},
        {"primary not at the origin",
         QRect(-5000, -5000, 1200, 700),
         {QRect(1000, 200, 1600, 900)},
         QRect(1200, 300, 1200, 700)},
        {"no screens: as saved", QRect(10, 20, 1300, 700), {}, QRect(10, 20, 1300, 700)},
    };
    for (const PlacementCase& c : cases) {
        EXPECT_EQ(WindowPlacement::fitted(c.saved, c.screens, minimum), c.expected) << c.name;
    }
}

// A first window opens at 1440 by 900 where the screen has room for it and its frame, smaller
// where it has not (a 1366 by 768 laptop), and never below the window's minimum.
TEST(WindowPlacement, AFirstWindowFitsTheScreenWithItsFrame) {
    const QSize preferred(1440, 900);
    const QSize minimum(1100, 640);
    const std::vector<std::tuple<const char*, QRect, QSize>> cases = {
        {"room to spare", QRect(0, 0, 1920, 1080), QSize(1440, 900)},
        {"a 1366 by 768 laptop", QRect(0, 0, 1366, 768), QSize(1350, 720)},
        {"the same with a top panel", QRect(0, 32, 1366, 736), QSize(1350, 688)},
        {"just enough height", QRect(0, 0, 1600, 948), QSize(1440, 900)},
        {"smaller than the minimum", QRect(0, 0, 1024, 600), QSize(1100, 640)},
    };
    for (const auto& [name, screen, expected] : cases) {
        const QSize size = WindowPlacement::firstSize(preferred, screen, minimum);
        EXPECT_EQ(size, expected) << name;
    }
}

TEST(WindowStateRecord, ReadsOnlyAUsableRecord) {
    const std::vector<std::pair<const char*, nlohmann::json>> unusable = {
        {"text", "1440x900"},
        {"no height", {{"x", 0}, {"y", 0}, {"width", 1440}}},
        {"zero width", {{"x", 0}, {"y", 0}, {"width", 0}, {"height", 900}}},
        {"fractional", {{"x", 0.5}, {"y", 0}, {"width", 1440}, {"height", 900}}},
        {"past int", {{"x", 0}, {"y", 0}, {"width", 1LL << 40}, {"height", 900}}},
        {"right edge past int",
         {{"x", std::numeric_limits<int>::max() - 100}, {"y", 0}, {"width", 1440}, {"height", 900}}},
        {"bottom edge past int", {{"x", 0}, {"y", std::numeric_limits<int>::max()}, {"width", 1440}, {"height", 1}}},
        {"width as text", {{"x", 0}, {"y", 0}, {"width", "1440"}, {"height", 900}}},
    };
    for (const auto& [name, value] : unusable) {
        InMemoryDefaults defaults;
        defaults.set(WindowState::defaultsKey, value);
        EXPECT_FALSE(WindowState::load(defaults)) << name;
    }
    InMemoryDefaults defaults;
    EXPECT_FALSE(WindowState::load(defaults)) << "nothing stored";

    const WindowState state{QRect(-40, 30, 1500, 800), true, false, 300};
    state.save(defaults);
    EXPECT_EQ(WindowState::load(defaults), state);
    // Missing flags read as a fresh window's.
    defaults.set(WindowState::defaultsKey, nlohmann::json{{"x", 1}, {"y", 2}, {"width", 1200}, {"height", 700}});
    EXPECT_EQ(WindowState::load(defaults), (WindowState{QRect(1, 2, 1200, 700), false, true, 260}));
}

// ----- The main window -----

class MainWindowStateTest : public MainWindowTest {};

TEST_F(MainWindowStateTest, GeometryAndSidebarComeBackAtTheNextLaunch) {
    const QRect screen = WindowPlacement::currentScreens().value(0);
    ASSERT_TRUE(screen.isValid());
    {
        auto window = makeWindow();
        window->show();
        window->setGeometry(QRect(screen.topLeft() + QPoint(3, 5), QSize(1180, 700)));
        window->rootView()->splitter()->setSizes({300, 880});
        window->sidebarAction()->trigger();  // hide the sidebar
        ASSERT_TRUE(window->rootView()->sidebar()->isHidden());
        window->close();
    }
    const std::optional<WindowState> saved = WindowState::load(*defaults);
    ASSERT_TRUE(saved) << "closing the window keeps its state in the settings";
    EXPECT_EQ(saved->geometry.size(), QSize(1180, 700));
    EXPECT_FALSE(saved->sidebarShown);
    EXPECT_EQ(saved->sidebarWidth, 300) << "the width it had before it was hidden";
    EXPECT_FALSE(saved->maximized);

    auto again = makeWindow();
    EXPECT_EQ(again->geometry(),
              WindowPlacement::fitted(saved->geometry, WindowPlacement::currentScreens(), again->minimumSize()));
    EXPECT_FALSE(again->sidebarAction()->isChecked());
    EXPECT_TRUE(again->rootView()->sidebar()->isHidden());
    EXPECT_EQ(again->currentState().sidebarWidth, 300);

    // Shown again (in a window with room for it), the sidebar has its width back.
    again->show();
    again->resize(1400, 700);
    QApplication::sendPostedEvents();
    again->sidebarAction()->trigger();
    EXPECT_FALSE(again->rootView()->sidebar()->isHidden());
    EXPECT_EQ(again->rootView()->splitter()->sizes().value(0), 300);
}

TEST_F(MainWindowStateTest, AFirstLaunchOpensNoLargerThanTheScreenAllows) {
    const QRect screen = WindowPlacement::currentScreens().value(0);
    ASSERT_TRUE(screen.isValid());
    auto window = makeWindow();
    EXPECT_EQ(window->size(), WindowPlacement::firstSize(QSize(1440, 900), screen, window->minimumSize()));
    EXPECT_LT(window->height(), 900) << "the test screen has no room for 900 points";
}

TEST_F(MainWindowStateTest, TheSidebarOpensExactlyAsWideAsItWas) {
    WindowState{QRect(0, 0, 1400, 700), false, true, 311}.save(*defaults);
    auto window = makeWindow();
    window->show();
    // The offscreen screen is smaller than the window may be: room as a real one would give.
    window->resize(1400, 700);
    QApplication::sendPostedEvents();
    window->sidebarAction()->trigger();
    window->sidebarAction()->trigger();
    EXPECT_EQ(window->rootView()->splitter()->sizes().value(0), 311);
    EXPECT_EQ(window->currentState().sidebarWidth, 311);
}

TEST_F(MainWindowStateTest, AWindowSavedOffEveryScreenOpensOnTheOneThere) {
    const QRect screen = WindowPlacement::currentScreens().value(0);
    ASSERT_TRUE(screen.isValid());
    // Left on a screen to the right of this one that is no longer connected.
    WindowState{QRect(screen.right() + 500, screen.top() + 40, 1200, 700), false, true, 250}.save(*defaults);
    auto window = makeWindow();
    EXPECT_TRUE(window->geometry().intersects(screen));
    EXPECT_EQ(window->geometry().left(), screen.left() + std::max(0, (screen.width() - window->width()) / 2));
    EXPECT_EQ(window->currentState().sidebarWidth, 250);
}

TEST_F(MainWindowStateTest, AMaximisedWindowKeepsItsNormalSize) {
    const QRect screen = WindowPlacement::currentScreens().value(0);
    ASSERT_TRUE(screen.isValid());
    const QRect normal = WindowPlacement::fitted(QRect(screen.topLeft(), QSize(1100, 640)),
                                                 WindowPlacement::currentScreens(), QSize(1100, 640));
    WindowState{normal, true, true, 260}.save(*defaults);
    auto window = makeWindow();
    window->show();
    EXPECT_TRUE(window->isMaximized());
    const WindowState state = window->currentState();
    EXPECT_TRUE(state.maximized);
    EXPECT_EQ(state.geometry, normal);
}

TEST_F(MainWindowStateTest, QuittingKeepsTheStateToo) {
    auto window = makeWindow();
    window->show();
    window->sidebarAction()->trigger();
    // The signal is private to Qt; invoking it by name is what the event loop's end does.
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    const std::optional<WindowState> saved = WindowState::load(*defaults);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->sidebarShown);
}

}  // namespace
}  // namespace zentor::test
