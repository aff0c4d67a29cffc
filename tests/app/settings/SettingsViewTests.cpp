#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "Zentor/models/AppAccounts.h"
#include "Zentor/settings/GeneralSettingsView.h"
#include "Zentor/settings/SettingsStepper.h"
#include "Zentor/shell/SettingsView.h"
#include "Zentor/support/model/SupportMailLink.h"
#include "app/helpers/SymbolContrast.h"
#include "app/shell/ShellFixture.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>
#include <unicode/timezone.h>

namespace zentor::test {
namespace {

class SettingsViewTest : public ShellTest {
protected:
    SettingsView& openSettings() {
        if (!model) makeModel();
        view = std::make_unique<SettingsView>(model.get(), look.get(), support.get());
        view->show();
        return *view;
    }
    GeneralSettingsView& general() { return *view->general(); }
    std::optional<nlohmann::json> stored(const char* key) const { return lookDefaults->value(key); }

    std::unique_ptr<SettingsView> view;
};

TEST_F(SettingsViewTest, ShowsTheDefaultsAndWritesOnlyWhatTheUserSteps) {
    SettingsView& settings = openSettings();
    EXPECT_EQ(settings.size(), QSize(560, 520));
    GeneralSettingsView& tab = general();
    EXPECT_EQ(tab.targetRankStepper()->text(), "Target rank: #1");
    EXPECT_EQ(tab.lowShareStepper()->text(), "Low share below: 50%");
    EXPECT_EQ(tab.stepStepper()->text(), "Raise by: 10%");
    EXPECT_EQ(tab.maxIncreaseStepper()->text(), "Max increase per run: 30%");
    EXPECT_EQ(tab.minPopularityStepper()->text(), "Min popularity: 1 of 5");
    EXPECT_TRUE(tab.crashReportsToggle()->isChecked());
    // Showing wrote nothing.
    for (const char* key : {"rules.targetRank", "rules.lowSharePercent", "rules.minPopularity", "raise.stepPercent",
                            "raise.maxIncreasePercent", "settingsTab", "zentorSendCrashReports"}) {
        EXPECT_FALSE(stored(key)) << key;
    }

    tab.targetRankStepper()->upButton()->click();
    EXPECT_EQ(stored("rules.targetRank"), nlohmann::json(2));
    EXPECT_EQ(tab.targetRankStepper()->text(), "Target rank: #2");
    // The arrow keys step a stepper that has the focus.
    QTest::keyClick(tab.lowShareStepper(), Qt::Key_Down);
    EXPECT_EQ(stored("rules.lowSharePercent"), nlohmann::json(45));
    QTest::keyClick(tab.minPopularityStepper(), Qt::Key_Up);
    EXPECT_EQ(stored("rules.minPopularity"), nlohmann::json(2));
    EXPECT_EQ(tab.minPopularityStepper()->text(), "Min popularity: 2 of 5");
    // At the end of its range a stepper does not move.
    for (int i = 0; i < 20; ++i) tab.targetRankStepper()->stepUp();
    EXPECT_EQ(stored("rules.targetRank"), nlohmann::json(10));
    EXPECT_FALSE(tab.targetRankStepper()->upButton()->isEnabled());

    tab.crashReportsToggle()->click();
    EXPECT_EQ(stored("zentorSendCrashReports"), nlohmann::json(false));
}

TEST_F(SettingsViewTest, AStoredValueOutsideTheRangeIsShownAndNeverWrittenBackClamped) {
    lookDefaults->set("raise.maxIncreasePercent", 500);
    lookDefaults->set("rules.targetRank", "7");
    lookDefaults->set("raise.stepPercent", "abc");
    openSettings();
    GeneralSettingsView& tab = general();
    EXPECT_EQ(tab.maxIncreaseStepper()->text(), "Max increase per run: 500%");
    EXPECT_EQ(tab.targetRankStepper()->text(), "Target rank: #7");
    EXPECT_EQ(tab.stepStepper()->text(), "Raise by: 0%");
    EXPECT_EQ(stored("raise.maxIncreasePercent"), nlohmann::json(500));
    EXPECT_EQ(stored("raise.stepPercent"), nlohmann::json("abc"));
    // A user's step lands within the range.
    tab.maxIncreaseStepper()->downButton()->click();
    EXPECT_EQ(stored("raise.maxIncreasePercent"), nlohmann::json(200));
    tab.stepStepper()->upButton()->click();
    EXPECT_EQ(stored("raise.stepPercent"), nlohmann::json(1));
}

TEST_F(SettingsViewTest, TheLookPickerShowsCalmForAnythingButBold) {
    struct Case {
        std::optional<std::string> stored;
        bool bold;
    };
    const std::vector<Case> cases{{std::nullopt, false}, {"calm", false}, {"classic", false},
                                  {"Bold", false},       {"", false},     {"bold", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(nothing)"));
        if (c.stored) {
            lookDefaults->set(AppLooks::choiceKey, *c.stored);
        } else {
            lookDefaults->remove(AppLooks::choiceKey);
        }
        openSettings();
        EXPECT_EQ(general().boldButton()->isChecked(), c.bold);
        EXPECT_EQ(general().calmButton()->isChecked(), !c.bold);
        EXPECT_EQ(general().look(), c.bold ? AppLook::bold : AppLook::calm);
        // Showing it wrote nothing.
        EXPECT_EQ(stored(AppLooks::choiceKey), c.stored ? std::optional<nlohmann::json>(*c.stored) : std::nullopt);
    }
    lookDefaults->set(AppLooks::choiceKey, "classic");
    openSettings();
    general().boldButton()->click();
    EXPECT_EQ(stored(AppLooks::choiceKey), nlohmann::json("bold"));
    EXPECT_EQ(look->look(), AppLook::bold);
    ASSERT_TRUE(waitFor([&] { return general().look() == AppLook::bold && general().boldButton()->isChecked(); }));
}

TEST_F(SettingsViewTest, TheSupportAddressSaysWhereToWriteWhenNoMailAppTakesIt) {
    std::vector<QUrl> opened;
    bool taken = false;
    SupportModelDependencies deps;
    deps.openURL = [&](const QUrl& url) {
        opened.push_back(url);
        return taken;
    };
    support = std::make_unique<SupportModel>(std::move(deps));
    openSettings();
    auto* link = general().findChild<QLabel*>(QStringLiteral("supportEmail"));
    ASSERT_NE(link, nullptr);

    emit link->linkActivated(QStringLiteral("mailto:"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    auto* box = general().findChild<QMessageBox*>(QStringLiteral("mailNotOpened"));
    ASSERT_NE(box, nullptr) << "a link no mail application took must not pass for opened";
    EXPECT_EQ(box->text().toStdString(), SupportMailLink::notOpenedSentence());
    delete box;

    taken = true;
    emit link->linkActivated(QStringLiteral("mailto:"));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(general().findChild<QMessageBox*>(QStringLiteral("mailNotOpened")), nullptr);
}

TEST_F(SettingsViewTest, OpensOnTheStoredTabAndStoresTheChosenOne) {
    lookDefaults->set("settingsTab", "revenuecat");
    SettingsView& settings = openSettings();
    EXPECT_EQ(settings.tab(), "revenuecat");
    settings.tabs()->setCurrentIndex(0);
    EXPECT_EQ(stored("settingsTab"), nlohmann::json("general"));

    // Any other tag opens General and stays stored as it is.
    lookDefaults->set("settingsTab", "billing");
    SettingsView& again = openSettings();
    EXPECT_EQ(again.tab(), "general");
    EXPECT_EQ(stored("settingsTab"), nlohmann::json("billing"));
    // Reopening the window follows the stored tag.
    again.hide();
    lookDefaults->set("settingsTab", "revenuecat");
    again.show();
    EXPECT_EQ(again.tab(), "revenuecat");
    // Escape closes the window.
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
}

// The tabs' symbols read on a dark palette as on a light one, also when the palette changes
// while the window is open.
TEST_F(SettingsViewTest, TabSymbolsStandOutInDarkAndLight) {
    const QPalette original = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
    SettingsView& settings = openSettings();
    for (const auto& [scheme, palette] : {std::pair{"dark", darkDesktopPalette()}, std::pair{"light", original}}) {
        QApplication::setPalette(palette);
        QTabBar* bar = settings.tabs()->tabBar();
        const QColor background = bar->palette().color(QPalette::Window);
        for (int tab = 0; tab < bar->count(); ++tab) {
            SCOPED_TRACE(std::string(scheme) + " " + bar->tabText(tab).toStdString());
            const QImage shown = bar->tabIcon(tab).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_GE(symbolContrast(shown, background), 3.0);
        }
    }
}

TEST_F(SettingsViewTest, LastCrashReportLineOnlyAfterOneWasSent) {
    for (double seconds : {0.0, -5.0}) {
        lookDefaults->set("zentorCrashLastSent", seconds);
        openSettings();
        EXPECT_FALSE(general().lastCrashLabel()->isVisibleTo(view.get())) << seconds;
    }
    lookDefaults->set("zentorCrashLastSent", 1699963200.0);
    openSettings();
    EXPECT_TRUE(general().lastCrashLabel()->isVisibleTo(view.get()));
    EXPECT_TRUE(general().lastCrashLabel()->text().startsWith("Last crash report sent "));

    // The day and abbreviated month in the user's locale (2023-11-14, noon in UTC).
    icu::TimeZone* saved = icu::TimeZone::createDefault();
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    {
        ScopedICULocale english("en_US");
        EXPECT_EQ(GeneralSettingsView::lastCrashSentText(1699963200.0), "Last crash report sent Nov 14");
    }
    {
        ScopedICULocale german("de_DE");
        EXPECT_EQ(GeneralSettingsView::lastCrashSentText(1699963200.0), "Last crash report sent 14. Nov.");
    }
    icu::TimeZone::adoptDefault(saved);
}

// Return in the confirmation cancels: the destructive button is never the default one.
TEST_F(SettingsViewTest, ReturnInTheRemovalConfirmationCancels) {
    store->setStored(sampleCredentials());
    openSettings();
    startAndWait();
    ASSERT_TRUE(model->accounts()->hasCredentials());
    general().resetButton()->click();
    auto* box = qobject_cast<QMessageBox*>(general().resetConfirmation());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitFor([&] { return box->isVisible(); }));
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Cancel"));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return general().resetConfirmation() == nullptr; })) << "Return closes the box";
    runEventsFor(20);
    EXPECT_TRUE(model->accounts()->hasCredentials()) << "and removes nothing";
}

TEST_F(SettingsViewTest, RemovingTheCredentials) {
    // Without credentials there is nothing to remove.
    openSettings();
    EXPECT_FALSE(general().resetButton()->isEnabled());

    store->setStored(sampleCredentials());
    startAndWait();
    ASSERT_TRUE(model->accounts()->hasCredentials());
    EXPECT_TRUE(general().resetButton()->isEnabled());

    // A failing removal closes the dialog and shows the error as plain text.
    store->setBeforeRemove([] { throw std::runtime_error("The keychain said <b>no</b>."); });
    general().resetButton()->click();
    ASSERT_NE(general().resetConfirmation(), nullptr);
    auto* box = general().resetConfirmation();
    QPushButton* remove = nullptr;
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->text() == "Remove credentials") remove = button;
    }
    ASSERT_NE(remove, nullptr);
    remove->click();
    ASSERT_TRUE(waitFor([&] { return general().resetErrorLabel()->isVisibleTo(view.get()); }));
    EXPECT_EQ(general().resetErrorLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(general().resetErrorLabel()->text().contains("<b>no</b>"));
    EXPECT_TRUE(model->accounts()->hasCredentials());
    EXPECT_TRUE(waitFor([&] { return general().resetConfirmation() == nullptr; }));

    // A successful one clears the error and brings up the onboarding.
    store->setBeforeRemove({});
    general().resetButton()->click();
    ASSERT_NE(general().resetConfirmation(), nullptr);
    for (QPushButton* button : general().resetConfirmation()->findChildren<QPushButton*>()) {
        if (button->text() == "Remove credentials") button->click();
    }
    ASSERT_TRUE(waitFor([&] { return !model->accounts()->hasCredentials(); }));
    EXPECT_TRUE(model->accounts()->showOnboarding());
    EXPECT_FALSE(general().resetErrorLabel()->isVisibleTo(view.get()));
    EXPECT_FALSE(general().resetButton()->isEnabled());
}

}  // namespace
}  // namespace zentor::test
