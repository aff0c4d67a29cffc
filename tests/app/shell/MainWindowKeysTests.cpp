#include <QAction>
#include <QKeySequence>
#include <QTest>

#include "Zentor/foundation/AppKeys.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/RootView.h"
#include "Zentor/shell/SidebarView.h"
#include "app/shell/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zentor::test {
namespace {

// The keys of the window's commands.
class MainWindowKeysTest : public MainWindowTest {};

TEST_F(MainWindowKeysTest, KeysFollowTheDesktopsConventions) {
    auto window = makeWindow();
    const std::map<QAction*, QKeySequence> expected = {
        {window->sidebarAction(), QKeySequence(Qt::Key_F9)},
        {window->refreshAction(), QKeySequence(QStringLiteral("Ctrl+R"))},
        {window->hideNamesAction(), QKeySequence(QStringLiteral("Ctrl+Shift+H"))},
        {window->settingsAction(), QKeySequence(QStringLiteral("Ctrl+,"))},
        {window->calmAction(), QKeySequence(QStringLiteral("Ctrl+Shift+1"))},
        {window->boldAction(), QKeySequence(QStringLiteral("Ctrl+Shift+2"))},
    };
    for (const auto& [action, key] : expected) EXPECT_EQ(action->shortcut(), key) << action->text().toStdString();

    // Ctrl+Shift+S is Save As on the desktop: nothing here takes it, and no key does two things.
    std::map<QString, QString> owner;
    for (QAction* action : window->findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts()) {
            const QString name = key.toString(QKeySequence::PortableText);
            EXPECT_NE(name, QStringLiteral("Ctrl+Shift+S")) << action->text().toStdString();
            const auto [it, added] = owner.emplace(name, action->text());
            EXPECT_TRUE(added) << name.toStdString() << " is both " << it->second.toStdString() << " and "
                               << action->text().toStdString();
        }
    }

    // Back and forward answer a browser's keys as well as their own.
    EXPECT_TRUE(AppKeys::back().contains(QKeySequence(Qt::ALT | Qt::Key_Left)));
    EXPECT_TRUE(AppKeys::forward().contains(QKeySequence(Qt::ALT | Qt::Key_Right)));
}

TEST_F(MainWindowKeysTest, F9ShowsAndHidesTheSidebar) {
    // A signed-in user: a first launch opens the connect sheet, which may take the focus
    // (and with it the window's keys) at any moment after the window shows.
    storeCredentialsWithAccounts();
    makeModel();
    auto window = makeWindow();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(window->rootView()->onboarding(), nullptr);
    QTest::keyClick(window.get(), Qt::Key_F9);
    EXPECT_TRUE(window->rootView()->sidebar()->isHidden());
    QTest::keyClick(window.get(), Qt::Key_F9);
    EXPECT_FALSE(window->rootView()->sidebar()->isHidden());
}

}  // namespace
}  // namespace zentor::test
