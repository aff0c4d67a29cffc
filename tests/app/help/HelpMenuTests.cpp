#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrlQuery>

#include "Zentor/shell/MainWindow.h"
#include "Zentor/support/FeedbackSheet.h"
#include "Zentor/support/model/SupportModel.h"
#include "ZentorCore/support/SupportConfig.h"
#include "app/shell/ShellFixture.h"
#include "tests/app/helpers/LabelFit.h"
#include "tests/app/helpers/UrlCatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zentor::test {
namespace {

class HelpMenuTest : public ShellTest {
protected:
    HelpMenuTest() {
        support->setShowFeedback(false);
        makeModel();
        window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr, support.get());
        window->setFeedbackDependencies([this] {
            FeedbackSheetDependencies deps;
            deps.emailSupport = [this](const std::string& body) { return mail(body); };
            deps.defaults = helpDefaults;
            return deps;
        });
        window->show();
    }
    ~HelpMenuTest() override {
        window.reset();
        support->setShowFeedback(false);
    }

    QMenu* helpMenu() const {
        for (QAction* menu : window->menuBar()->actions())
            if (menu->text() == "&Help") return menu->menu();
        return nullptr;
    }

    std::unique_ptr<MainWindow> window;
    // The application's own mail fallback, unless a test says no mail application is set up.
    std::function<bool(const std::string&)> mail = [this](const std::string& body) {
        return support->emailSupport(body);
    };
    std::shared_ptr<InMemoryDefaults> helpDefaults = std::make_shared<InMemoryDefaults>();
};

TEST_F(HelpMenuTest, HelpMenuLeadsWithFeedbackAndSupportMail) {
    QMenu* help = helpMenu();
    ASSERT_NE(help, nullptr);
    const QList<QAction*> items = help->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0], window->sendFeedbackAction());
    EXPECT_EQ(items[1], window->emailSupportAction());
    EXPECT_EQ(window->sendFeedbackAction()->text(), QString::fromUtf8("Send Feedback\u2026"));
    EXPECT_EQ(window->emailSupportAction()->text(), QString::fromUtf8("Email Support\u2026"));
    EXPECT_TRUE(window->sendFeedbackAction()->shortcut().isEmpty());
    EXPECT_TRUE(window->emailSupportAction()->shortcut().isEmpty());
    EXPECT_TRUE(help->actions().contains(window->checkForUpdatesAction()));
}

TEST_F(HelpMenuTest, SendFeedbackOpensTheSheetAgainAfterItClosed) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window->sendFeedbackAction()->trigger();
        EXPECT_TRUE(support->showFeedback());
        ASSERT_NE(window->feedbackSheet(), nullptr);
        EXPECT_TRUE(window->feedbackSheet()->isVisible());
        window->feedbackSheet()->reject();
        EXPECT_FALSE(support->showFeedback());
    }
}

TEST_F(HelpMenuTest, EmailSupportOpensAMessageWithTheSubjectOnly) {
    UrlCatcher mail(QStringLiteral("mailto"));
    window->emailSupportAction()->trigger();
    ASSERT_EQ(mail.urls().size(), 1u);
    const QUrl url = mail.urls().front();
    EXPECT_EQ(url.path().toStdString(), SupportConfig::email());
    const QUrlQuery query(url);
    EXPECT_TRUE(query.hasQueryItem("subject"));
    EXPECT_FALSE(query.hasQueryItem("body"));
}

TEST_F(HelpMenuTest, EmailSupportWithoutAMailApplicationSaysWhereToWrite) {
    int asked = 0;
    mail = [&](const std::string&) {
        ++asked;
        return false;
    };
    window->emailSupportAction()->trigger();
    EXPECT_EQ(asked, 1);
    auto* box = window->findChild<QMessageBox*>(QStringLiteral("mailNotOpened"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text().toStdString(), "No mail application opened. Write to " + SupportConfig::email() + ".");

    // With one, nothing more is said.
    mail = [](const std::string&) { return true; };
    window->emailSupportAction()->trigger();
    EXPECT_EQ(window->findChildren<QMessageBox*>(QStringLiteral("mailNotOpened")).size(), 1);
}

// The title bar shows the box's title beside its buttons, and the box its whole text.
TEST_F(HelpMenuTest, TheAboutBoxIsLargeEnoughForItsTitleAndText) {
    QAction* about = nullptr;
    for (QAction* item : helpMenu()->actions())
        if (item->text() == QStringLiteral("About Vantiro")) about = item;
    ASSERT_NE(about, nullptr);
    about->trigger();
    auto* box = window->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About Vantiro"));
    const int titleBarButtons = 120;
    EXPECT_GE(box->width(), QFontMetrics(QApplication::font()).horizontalAdvance(box->windowTitle()) + titleBarButtons)
        << box->width() << "x" << box->height();
    auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("Vantiro ")));
    EXPECT_TRUE(showsWholeText(*text));
    box->close();
}

}  // namespace
}  // namespace zentor::test
