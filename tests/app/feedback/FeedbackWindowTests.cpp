#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "Zentor/shell/MainWindow.h"
#include "Zentor/support/FeedbackSheet.h"
#include "Zentor/support/model/SupportModel.h"
#include "app/shell/ShellFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class FeedbackWindowTest : public ShellTest {
protected:
    FeedbackWindowTest() {
        support->setShowFeedback(false);
        makeModel();
        window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr, support.get());
        window->setFeedbackDependencies([this] {
            FeedbackSheetDependencies deps;
            deps.send = [this](const std::string&, const std::string&, SupportModel::FeedbackCompletion done) {
                ++sends;
                done(std::nullopt);
            };
            deps.defaults = feedbackDefaults;
            return deps;
        });
        window->show();
    }
    ~FeedbackWindowTest() override {
        window.reset();
        support->setShowFeedback(false);
    }

    std::unique_ptr<MainWindow> window;
    std::shared_ptr<InMemoryDefaults> feedbackDefaults = std::make_shared<InMemoryDefaults>();
    std::atomic<int> sends{0};
};

TEST_F(FeedbackWindowTest, SheetIsShownWhileTheFlagIsSetAndClosingItClearsTheFlag) {
    EXPECT_EQ(window->feedbackSheet(), nullptr);
    support->setShowFeedback(true);
    FeedbackSheet* sheet = window->feedbackSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), window.get());

    sheet->cancelButton()->click();
    EXPECT_FALSE(support->showFeedback());
    EXPECT_EQ(window->feedbackSheet(), nullptr);

    // Set again: a fresh sheet, with an empty message.
    support->setShowFeedback(true);
    ASSERT_NE(window->feedbackSheet(), nullptr);
    EXPECT_TRUE(window->feedbackSheet()->messageEditor()->toPlainText().isEmpty());

    // Cleared elsewhere: the sheet goes.
    QPointer<FeedbackSheet> shown = window->feedbackSheet();
    support->setShowFeedback(false);
    EXPECT_EQ(window->feedbackSheet(), nullptr);
    EXPECT_TRUE(waitFor([&] { return shown.isNull() || !shown->isVisible(); }));
}

TEST_F(FeedbackWindowTest, SendsThroughTheGivenSenderAndShowsTheOutcome) {
    support->setShowFeedback(true);
    FeedbackSheet* sheet = window->feedbackSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->messageEditor()->setPlainText("Hello");
    sheet->emailField()->setText("ann@example.com");
    sheet->sendButton()->click();
    ASSERT_TRUE(waitFor([&] { return sheet->state().kind == FeedbackSheet::SendState::Kind::sent; }));
    EXPECT_EQ(sends.load(), 1);
    sheet->doneButton()->click();
    EXPECT_FALSE(support->showFeedback());
}

}  // namespace
}  // namespace zentor::test
