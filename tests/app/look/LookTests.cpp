/*
 * Checks the choice of look all the way from a stored text to an open window. A text becomes an
 * AppLook, a look and a scheme become a theme, and a launch argument can write the choice into the
 * defaults. The window tests build a MainWindow on the ShellTest fixture, whose defaults, look
 * choice, mask and model they share with it. They change one side, a menu action or the stored
 * state, and expect the other to have followed by the time the call returns. makeModel() has to
 * run before the window is built.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "Zentor/look/AppLook.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/RootView.h"
#include "Zentor/shell/SettingsView.h"
#include "Zentor/shell/SidebarView.h"
#include "Zentor/shell/UpdateController.h"
#include "app/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace zentor::test {
namespace {

TEST(AppLookTest, RawValuesAndTheStoredChoice) {
    for (AppLook look : AppLooks::allCases()) {
        EXPECT_EQ(AppLooks::fromRaw(AppLooks::rawValue(look)), look);
    }
    struct Case {
        std::string text;
        std::optional<AppLook> raw;
        AppLook stored;
    };
    // fromRaw knows exact, case-sensitive names and answers nullopt for the rest; fromStored has
    // to end in a look that can be shown. "classic" is a real look but not one a stored choice can
    // bring up, so it parses and still ends as calm, like "Bold" or an empty text.
    const std::vector<Case> cases{
        {"calm", AppLook::calm, AppLook::calm},
        {"bold", AppLook::bold, AppLook::bold},
        {"classic", AppLook::classic, AppLook::calm},
        {"Bold", std::nullopt, AppLook::calm},
        {"", std::nullopt, AppLook::calm},
        {"neon", std::nullopt, AppLook::calm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppLooks::fromRaw(c.text), c.raw);
        EXPECT_EQ(AppLooks::fromStored(c.text), c.stored);
    }
}

TEST(AppLookTest, PalettesKeepTheirFixedValuesAndRepeats) {
    const LookTheme calmLight = AppLooks::theme(AppLook::calm, ColorScheme::light);
    EXPECT_EQ(calmLight.accent, QColor(10, 108, 255));
    EXPECT_EQ(calmLight.cardRadius, 10);
    const LookTheme boldDark = AppLooks::theme(AppLook::bold, ColorScheme::dark);
    EXPECT_EQ(boldDark.sidebarSelection, QColor(106, 95, 245));
    EXPECT_NE(boldDark.sidebarSelection, boldDark.accent);
    EXPECT_EQ(AppLooks::theme(AppLook::bold, ColorScheme::light).warn.fill, QColor(245, 158, 11));
    EXPECT_EQ(boldDark.warn.fill, QColor(245, 165, 36));

    // Classic is left out: the repeats below are asked of calm and bold.
    for (AppLook look : {AppLook::calm, AppLook::bold}) {
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            SCOPED_TRACE(AppLooks::rawValue(look) + (scheme == ColorScheme::light ? " light" : " dark"));
            const LookTheme t = AppLooks::theme(look, scheme);
            // The theme holds these colours under two names. Changing text2, text3, track or
            // cardBorder alone would split the pair and fail here.
            EXPECT_EQ(t.neutral.text, t.text2);
            EXPECT_EQ(t.neutral.fill, t.text3);
            EXPECT_EQ(t.neutral.soft, t.track);
            EXPECT_EQ(t.hairline, t.cardBorder);
            // The canvas is optional and calm has none, so code that paints it has to check before
            // dereferencing.
            EXPECT_EQ(t.canvas.has_value(), look == AppLook::bold);
            EXPECT_EQ(t.capsuleControls, look == AppLook::bold);
            EXPECT_EQ(t.tone(VerdictKind::behind), t.bad);
            EXPECT_EQ(t.tone(VerdictKind::lowShare), t.warn);
            EXPECT_EQ(t.tone(VerdictKind::leading), t.good);
            EXPECT_EQ(t.tone(VerdictKind::noData), t.neutral);
            if (scheme == ColorScheme::dark) {
                EXPECT_LT(t.good.soft.alphaF(), 0.2f) << "dark soft tones are translucent";
            }
        }
    }
    EXPECT_FALSE(AppLooks::theme(AppLook::classic, ColorScheme::dark).canvas.has_value());
}

TEST(AppLookTest, LaunchArgumentStoresOnlyCalmOrBold) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> stored;
    };
    // The value is the argument right after the exact flag, wherever the flag stands. A flag at
    // the end, a flag in another letter case, or a value other than calm or bold stores nothing.
    const std::vector<Case> cases{
        {{"vantiro", "-zentorLook", "bold"}, "bold"},
        {{"vantiro", "-zentorHideNames", "YES", "-zentorLook", "calm"}, "calm"},
        {{"vantiro", "-zentorLook", "classic"}, std::nullopt},
        {{"vantiro", "-zentorLook", "Bold"}, std::nullopt},
        {{"vantiro", "-zentorLook", "7"}, std::nullopt},
        {{"vantiro", "-zentorLook"}, std::nullopt},
        {{"vantiro", "-ZentorLook", "bold"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        InMemoryDefaults defaults;
        // Starting from a stored text shows that a rejected argument leaves the earlier choice
        // alone instead of clearing it.
        defaults.set(AppLooks::choiceKey, "previous");
        EXPECT_EQ(AppLooks::applyLookLaunchArgument(defaults, c.arguments), c.stored.has_value());
        EXPECT_EQ(AppLooks::storedChoice(defaults), c.stored.value_or("previous"));
    }
}

// Adds nothing to ShellTest; it gives the window tests a suite name of their own.
class LookWindowTest : public ShellTest {};

TEST_F(LookWindowTest, StoredLookDrivesTheWindowAndTheMenuStoresOnlyCalmOrBold) {
    lookDefaults->set(AppLooks::choiceKey, "classic");
    // Made anew after the text is stored, so that the look comes from the defaults as it does when
    // the application starts.
    look = std::make_unique<LookChoice>(lookDefaults);
    EXPECT_EQ(look->look(), AppLook::calm) << "classic and unknown texts show calm";
    makeModel();
    MainWindow window(model.get(), mask.get(), look.get(), nullptr, support.get());
    EXPECT_TRUE(window.calmAction()->isChecked());
    EXPECT_FALSE(window.boldAction()->isChecked());
    EXPECT_EQ(window.rootView()->sidebar()->look(), AppLook::calm);
    EXPECT_EQ(window.boldAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+2")));

    // trigger() runs the action as a click would. No event loop runs in between, so the stored
    // text, the sidebar and the check marks have to change within the call.
    window.boldAction()->trigger();
    EXPECT_EQ(AppLooks::storedChoice(*lookDefaults), "bold");
    EXPECT_EQ(window.rootView()->sidebar()->look(), AppLook::bold);
    EXPECT_TRUE(window.boldAction()->isChecked());

    // A change written anywhere else (the settings) reaches the open window at once.
    lookDefaults->set(AppLooks::choiceKey, "calm");
    EXPECT_EQ(window.rootView()->sidebar()->look(), AppLook::calm);
    EXPECT_TRUE(window.calmAction()->isChecked());
    // Choosing the look that is already shown keeps it; the checked item must not toggle itself
    // off.
    window.calmAction()->trigger();
    EXPECT_EQ(AppLooks::storedChoice(*lookDefaults), "calm");
}

}  // namespace
}  // namespace zentor::test

namespace zentor::test {
namespace {

TEST_F(LookWindowTest, MenusSitWhereLinuxUsersLookAndFollowTheirModels) {
    makeModel();
    auto defaults = std::make_shared<InMemoryDefaults>();
    // These defaults start empty, so there is no update feed at first. They are separate from
    // lookDefaults, and the controller shares them with the test, which sets the feed later.
    UpdateController updates(defaults, transport, BundleInfo{"app.vantiro.Vantiro", "Vantiro", "1.0", "1"});
    MainWindow window(model.get(), mask.get(), look.get(), &updates, support.get());

    std::map<QString, QStringList> menus;
    for (QAction* top : window.menuBar()->actions()) {
        for (QAction* item : top->menu()->actions()) {
            // Keyed by the menu's title without its mnemonic mark. Separators and hidden items are
            // passed over, so each list is what a user would see, in order.
            if (!item->isSeparator() && item->isVisible())
                menus[top->text().remove(QLatin1Char('&'))].append(item->text());
        }
    }
    EXPECT_EQ(menus["Edit"], (QStringList{QStringLiteral("Test Mode"), QStringLiteral("Settings…")}));
    EXPECT_TRUE(menus["View"].contains(QStringLiteral("Refresh")));
    EXPECT_TRUE(menus["View"].contains(QStringLiteral("Hide Names")));
    // Without an update feed the package manager updates the application: no item for it.
    EXPECT_EQ(menus["Help"], (QStringList{QStringLiteral("Send Feedback…"), QStringLiteral("Email Support…"),
                                          QStringLiteral("About Vantiro")}));
    EXPECT_EQ(window.settingsAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));

    EXPECT_FALSE(window.checkForUpdatesAction()->isVisible());
    defaults->set(UpdateCheck::feedKey, "https://updates.example/feed.json");
    // Emits the last menu's aboutToShow by hand, as opening it would, so the update item is
    // brought in line with the feed without a popup.
    window.menuBar()->actions().back()->menu()->aboutToShow();
    EXPECT_TRUE(window.checkForUpdatesAction()->isVisible());
    EXPECT_TRUE(window.checkForUpdatesAction()->isEnabled());
    // A feed that is not https is no feed.
    defaults->set(UpdateCheck::feedKey, "http://updates.example/feed.json");
    window.menuBar()->actions().back()->menu()->aboutToShow();
    EXPECT_FALSE(window.checkForUpdatesAction()->isVisible());

    // The action and the mask are tied both ways: triggering the action turns the mask on, and
    // turning the mask off elsewhere clears the action's check mark.
    window.hideNamesAction()->trigger();
    EXPECT_TRUE(mask->enabled());
    mask->setEnabled(false);
    EXPECT_FALSE(window.hideNamesAction()->isChecked());

    window.settingsAction()->trigger();
    // An ASSERT, because the pointer is dereferenced from here on.
    ASSERT_NE(window.settingsView(), nullptr);
    EXPECT_TRUE(window.settingsView()->isVisible());
    // Asked again while open, after a screen stored the tab to show: that tab.
    window.settingsView()->tabs()->setCurrentIndex(0);
    // The view was put back on its first tab just before, so ending on this one can only come from
    // the stored key, read when Settings is asked for again.
    lookDefaults->set("settingsTab", "revenuecat");
    window.settingsAction()->trigger();
    EXPECT_EQ(window.settingsView()->tab(), "revenuecat");
}

}  // namespace
}  // namespace zentor::test
