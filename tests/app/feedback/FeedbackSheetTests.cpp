#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QThreadPool>
#include <QUrlQuery>

#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/look/widgets/BusySpinner.h"
#include "Zentor/support/FeedbackSheet.h"
#include "Zentor/support/model/SupportModel.h"
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/support/SupportConfig.h"
#include "app/helpers/TestPool.h"
#include "tests/app/helpers/AppFakes.h"
#include "tests/app/helpers/QtWait.h"
#include "tests/app/helpers/UrlCatcher.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

// A sender whose answers the test writes: each send waits at the gate on `pool`, then gives
// the scripted outcome on the main thread, as the support model does.
struct ScriptedFeedbackSender {
    Gate gate;
    std::optional<std::string> failure;
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> calls;
    test::TestPool pool;

    decltype(FeedbackSheetDependencies::send) send() {
        return [this](const std::string& message, const std::string& email, SupportModel::FeedbackCompletion done) {
            runThenApplyOnMainThread(
                &pool, QCoreApplication::instance(),
                [this, message, email] {
                    {
                        std::lock_guard lock(mutex);
                        calls.emplace_back(message, email);
                    }
                    gate.wait();
                    return failure;
                },
                [done](std::optional<std::string> outcome) { done(outcome); });
        };
    }
    std::size_t callCount() {
        std::lock_guard lock(mutex);
        return calls.size();
    }
};

class FeedbackSheetTest : public ::testing::Test {
protected:
    ~FeedbackSheetTest() override {
        sender.gate.open();
        sender.pool.waitForDone();
    }

    SupportModel support{SupportModelDependencies{}};

    std::unique_ptr<FeedbackSheet> sheet(AppLook look = AppLook::calm) {
        FeedbackSheetDependencies deps;
        deps.send = sender.send();
        deps.emailSupport = mail;
        deps.defaults = defaults;
        auto made = std::make_unique<FeedbackSheet>(std::move(deps), look);
        made->show();
        // Shortcuts reach the active window only.
        made->activateWindow();
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == made.get(); }));
        return made;
    }

    static void fill(FeedbackSheet& s, const std::string& message, const std::string& email) {
        s.messageEditor()->setPlainText(QString::fromStdString(message));
        s.emailField()->setText(QString::fromStdString(email));
    }

    ScriptedFeedbackSender sender;
    // The application's own mail fallback, unless a test says no mail application is set up.
    std::function<bool(const std::string&)> mail = [this](const std::string& body) {
        return support.emailSupport(body);
    };
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
};

TEST_F(FeedbackSheetTest, SendNeedsAMessageAndAUsableAddressAndHintsAtABadOne) {
    struct Case {
        const char* message;
        const char* email;
        bool sendEnabled;
        bool hint;
    };
    const Case cases[] = {
        {"", "ann@example.com", false, false},
        {" \n\t ", "ann@example.com", false, false},
        {"It crashed", "", false, false},
        {"It crashed", "   ", false, false},
        {"It crashed", "ann@example", false, true},
        {"It crashed", "ann at example.com", false, true},
        {"It crashed", " ann@example.com ", true, false},
    };
    auto s = sheet();
    EXPECT_EQ(s->windowTitle(), "Send Feedback") << "the platform adds the application's name";
    EXPECT_EQ(s->messageEditor()->placeholderText(), "What should we improve, or what went wrong?");
    EXPECT_EQ(s->emailField()->placeholderText(), "Your e-mail (so we can reply)");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " / " + c.email);
        fill(*s, c.message, c.email);
        EXPECT_EQ(s->sendButton()->isEnabled(), c.sendEnabled);
        EXPECT_EQ(s->hintLabel()->isVisible(), c.hint);
        if (c.hint) {
            EXPECT_EQ(s->hintLabel()->text(), "This does not look like an e-mail address yet.");
        }
    }
    // Ctrl+Return with a disabled Send sends nothing.
    fill(*s, "", "ann@example.com");
    QTest::keyClick(s->messageEditor(), Qt::Key_Return, Qt::ControlModifier);
    runEventsFor(10);
    EXPECT_EQ(sender.callCount(), 0u);
}

// Tab leaves the message for the address, as in every other field; Shift+Tab comes back.
TEST_F(FeedbackSheetTest, TabMovesFromTheMessageToTheAddress) {
    auto s = sheet();
    s->messageEditor()->setFocus();
    QTest::keyClicks(s->messageEditor(), "It crashed");
    QTest::keyClick(s->messageEditor(), Qt::Key_Tab);
    EXPECT_EQ(s->messageEditor()->toPlainText(), "It crashed") << "no tab in the message";
    EXPECT_TRUE(s->emailField()->hasFocus());
    QTest::keyClick(s->emailField(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(s->messageEditor()->hasFocus());
}

TEST_F(FeedbackSheetTest, CounterShowsPastThirtySevenHundredAndTheMessageIsCutAtFourThousand) {
    auto s = sheet();
    const QColor text2 = AppLooks::theme(AppLook::calm, colorSchemeOf(s->palette())).text2;
    const QColor bad = AppLooks::theme(AppLook::calm, colorSchemeOf(s->palette())).bad.text;

    s->messageEditor()->setPlainText(QString(3700, QLatin1Char('a')));
    EXPECT_FALSE(s->counterLabel()->isVisible());
    QTest::keyClicks(s->messageEditor(), "b");
    EXPECT_TRUE(s->counterLabel()->isVisible());
    EXPECT_EQ(s->counterLabel()->text(), "3701 / 4000");
    EXPECT_EQ(s->counterColor(), text2);

    // A paste past the limit, in characters of several code points each, keeps its beginning.
    const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // thumbs up, medium skin tone
    std::string pasted;
    for (int i = 0; i < 4001; ++i) pasted += thumb;
    s->messageEditor()->setPlainText(QString::fromStdString(pasted));
    const std::string kept = s->messageEditor()->toPlainText().toStdString();
    EXPECT_EQ(graphemeCount(kept), 4000u);
    EXPECT_EQ(kept, pasted.substr(0, 4000 * thumb.size()));
    EXPECT_EQ(s->counterLabel()->text(), "4000 / 4000");
    EXPECT_EQ(s->counterColor(), bad);

    // Typing at the limit adds nothing.
    QTest::keyClicks(s->messageEditor(), "x");
    EXPECT_EQ(graphemeCount(s->messageEditor()->toPlainText().toStdString()), 4000u);
}

TEST_F(FeedbackSheetTest, SentShowsThanksAndDoneAndTheNextSheetFillsTheAddress) {
    auto s = sheet();
    fill(*s, "Love the calm look", " ann@example.com");
    QTest::keyClick(s->messageEditor(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return sender.callCount() == 1; }));
    EXPECT_EQ(s->state().kind, FeedbackSheet::SendState::Kind::sending);
    EXPECT_TRUE(s->spinner()->isVisible());
    EXPECT_FALSE(s->messageEditor()->isEnabled());
    EXPECT_FALSE(s->emailField()->isEnabled());
    EXPECT_FALSE(s->sendButton()->isEnabled());
    EXPECT_TRUE(s->cancelButton()->isEnabled());
    EXPECT_EQ(sender.calls[0], (std::pair<std::string, std::string>{"Love the calm look", "ann@example.com"}));
    // Remembered before the outcome is known.
    EXPECT_EQ(defaults->value(FeedbackSheet::emailKey), nlohmann::json("ann@example.com"));

    const QLabel* title = s->findChild<QLabel*>(QStringLiteral("feedbackTitle"));
    ASSERT_NE(title, nullptr);
    const QRect titleAt = title->geometry();
    sender.gate.open();
    ASSERT_TRUE(waitFor([&] { return s->state().kind == FeedbackSheet::SendState::Kind::sent; }));
    EXPECT_TRUE(s->thanksLabel()->isVisible());
    EXPECT_EQ(s->thanksLabel()->text(), "Thanks, your message was sent.");
    QApplication::processEvents();
    s->layout()->activate();
    EXPECT_EQ(title->geometry(), titleAt) << "the title stays at the top, at its own height";
    EXPECT_LE(s->height(), s->sizeHint().height()) << "no empty room is left where the form was";
    EXPECT_FALSE(s->messageEditor()->isVisible());
    EXPECT_FALSE(s->sendButton()->isVisible());
    EXPECT_TRUE(s->doneButton()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->result(), QDialog::Accepted);

    auto next = sheet();
    EXPECT_EQ(next->emailField()->text(), "ann@example.com");
    EXPECT_TRUE(next->messageEditor()->toPlainText().isEmpty());
    EXPECT_EQ(next->state().kind, FeedbackSheet::SendState::Kind::editing);
}

TEST_F(FeedbackSheetTest, FailedKeepsTheTextAndOffersMailEndingInTheReplyAddress) {
    sender.failure = "Could not reach the server.";
    sender.gate.open();
    UrlCatcher mail(QStringLiteral("mailto"));
    auto s = sheet();
    fill(*s, "Rank is wrong", "ann@example.com");
    EXPECT_FALSE(s->emailInsteadButton()->isVisible());
    s->sendButton()->click();
    ASSERT_TRUE(waitFor([&] { return s->state().kind == FeedbackSheet::SendState::Kind::failed; }));
    EXPECT_TRUE(s->failureLabel()->isVisible());
    EXPECT_EQ(s->failureLabel()->text(), "Could not send: Could not reach the server.");
    EXPECT_EQ(s->messageEditor()->toPlainText(), "Rank is wrong");
    EXPECT_TRUE(s->sendButton()->isEnabled());
    // Editing keeps the failure until the next send.
    s->messageEditor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(s->messageEditor(), "!");
    EXPECT_TRUE(s->failureLabel()->isVisible());

    ASSERT_TRUE(s->emailInsteadButton()->isVisible());
    s->emailInsteadButton()->click();
    EXPECT_FALSE(s->isVisible());
    ASSERT_EQ(mail.urls().size(), 1u);
    const QUrl url = mail.urls().front();
    EXPECT_EQ(url.scheme(), "mailto");
    const QString body = QUrlQuery(url).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_EQ(body, "Rank is wrong!\n\nReply to: ann@example.com");
}

TEST_F(FeedbackSheetTest, WithoutAMailApplicationTheSheetKeepsTheMessageAndSaysWhereToWrite) {
    sender.failure = "Could not reach the server.";
    sender.gate.open();
    std::vector<std::string> bodies;
    mail = [&](const std::string& body) {
        bodies.push_back(body);
        return false;
    };
    auto s = sheet();
    fill(*s, "Rank is wrong", "ann@example.com");
    s->sendButton()->click();
    ASSERT_TRUE(waitFor([&] { return s->state().kind == FeedbackSheet::SendState::Kind::failed; }));
    s->emailInsteadButton()->click();
    EXPECT_EQ(bodies, (std::vector<std::string>{"Rank is wrong\n\nReply to: ann@example.com"}));
    EXPECT_TRUE(s->isVisible()) << "the typed message is not lost";
    EXPECT_EQ(s->messageEditor()->toPlainText(), "Rank is wrong");
    EXPECT_TRUE(s->failureLabel()->isVisible());
    EXPECT_EQ(s->failureLabel()->text().toStdString(),
              "No mail application opened. Write to " + SupportConfig::email() + ". Your message is still here.");
    EXPECT_TRUE(s->sendButton()->isEnabled());

    // Sending again says how that went, not the mail's trouble.
    s->sendButton()->click();
    ASSERT_TRUE(waitFor([&] { return s->state().kind == FeedbackSheet::SendState::Kind::failed; }));
    EXPECT_EQ(s->failureLabel()->text(), "Could not send: Could not reach the server.");
}

TEST_F(FeedbackSheetTest, ClosedWhileSendingShowsNothingAndEscapeCancels) {
    auto s = sheet();
    fill(*s, "Hello", "ann@example.com");
    s->sendButton()->click();
    ASSERT_TRUE(waitFor([&] { return sender.callCount() == 1; }));
    QTest::keyClick(s->messageEditor(), Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->result(), QDialog::Rejected);
    s.reset();
    sender.gate.open();
    sender.pool.waitForDone();
    runEventsFor(10);  // the outcome arrives for a sheet that is gone
    EXPECT_EQ(sender.callCount(), 1u);
}

}  // namespace
}  // namespace zentor::test
