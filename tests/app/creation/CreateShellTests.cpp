#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "Zentor/creation/CreateResultView.h"
#include "Zentor/creation/CreateShell.h"
#include "Zentor/creation/CreateSymbolLabel.h"
#include "ZentorCore/creation/CampaignCreating.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "tests/app/creation/CreateFixture.h"
#include "tests/app/creation/CreateLooks.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

using Step = CreateFlow::Step;

CreationPlan campaignPlan(CreationStatus status = CreationStatus::paused, std::string name = "Brand") {
    CreationPlan plan;
    plan.campaign = CampaignDraft{"123456", std::move(name), {"US"}, Money("50", "USD"), status, {}, {}};
    PlannedAdGroup group;
    group.draft.name = "Main";
    group.draft.defaultBid = Money("1.00", "USD");
    group.draft.status = status;
    plan.adGroups.push_back(group);
    return plan;
}

// A plan with `count` country codes that are not two letters: one problem each.
CreationPlan planWithProblems(int count) {
    CreationPlan plan = campaignPlan();
    plan.campaign->countries.clear();
    for (int i = 0; i < count; ++i) plan.campaign->countries.push_back("X" + std::to_string(100 + i));
    return plan;
}

// Fails every keyword, so the report has failed lines to copy.
class FailingCreator : public CampaignCreating {
public:
    CreatedEntity createCampaign(const CampaignDraft& draft, std::stop_token) override {
        return CreatedEntity{1, draft.name, {}, {}};
    }
    CreatedEntity createAdGroup(const AdGroupDraft& draft, std::stop_token) override {
        return CreatedEntity{2, draft.name, {}, {}};
    }
    std::vector<CreateItemResult> addKeywords(std::int64_t, const std::vector<KeywordDraft>& keywords,
                                              std::stop_token) override {
        std::vector<CreateItemResult> results;
        for (const KeywordDraft& keyword : keywords) {
            CreateItemResult result{keyword.text, keyword.matchType};
            result.errorMessage = "Apple said no";
            results.push_back(result);
        }
        return results;
    }
    std::vector<CreateItemResult> addNegativeKeywords(const NegativeKeywordScope&,
                                                      const std::vector<NegativeKeywordDraft>&,
                                                      std::stop_token) override {
        return {};
    }
};

class CreateShellTest : public CreateFixture {
protected:
    void SetUp() override {
        dialog = std::make_unique<QDialog>();
        auto* column = new QVBoxLayout(dialog.get());
        column->setContentsMargins(0, 0, 0, 0);
        flow = new CreateFlow(&session());
        flow->setCreatorFactory([](const AdsAPIClient&) { return std::make_unique<FailingCreator>(); });
        shell = new CreateShell(&session(), flow, &mask, dialog.get());
        shell->setTitle(QStringLiteral("New Campaign"));
        shell->setSentence(QStringLiteral("Creates a campaign."));
        shell->setFormHint(QStringLiteral("Enter a name to go on."));
        shell->setCreateTitle(QStringLiteral("Create campaign"));
        shell->setCurrency(std::string("USD"));
        column->addWidget(shell);
        dialog->resize(760, 580);
    }
    void TearDown() override {
        dialog.reset();
        settle();
    }

    // The buttons on show, left to right.
    QStringList shownButtons() const {
        QStringList texts;
        for (QPushButton* button : {shell->cancelButton(), shell->reviewButton(), shell->backButton(),
                                    shell->createButton(), shell->copyButton(), shell->doneButton()}) {
            if (!button->isHidden()) texts << button->text();
        }
        return texts;
    }
    QPushButton* defaultButton() const {
        QPushButton* found = nullptr;
        for (QPushButton* button : shell->findChildren<QPushButton*>()) {
            EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
            if (button->isDefault() && !button->isHidden()) {
                EXPECT_EQ(found, nullptr) << "one default button";
                found = button;
            }
        }
        return found;
    }

    std::unique_ptr<QDialog> dialog;
    CreateFlow* flow = nullptr;
    CreateShell* shell = nullptr;
};

TEST_F(CreateShellTest, FormStepWaitsForAPlan) {
    dialog->show();
    EXPECT_EQ(shell->chipTexts(), (QStringList{"1  Form", "2  Review", "3  Result"}));
    EXPECT_EQ(shownButtons(), (QStringList{"Cancel", QStringLiteral("Review\u2026")}));
    EXPECT_EQ(shell->statusLabel()->text(), "Enter a name to go on.");
    EXPECT_FALSE(shell->reviewButton()->isEnabled());
    EXPECT_EQ(defaultButton(), shell->reviewButton());
    EXPECT_TRUE(shell->escapeCancels());

    shell->setPlan(planWithProblems(1));
    EXPECT_EQ(shell->statusLabel()->text(), "Next: review what will be created. Nothing is sent yet.");
    EXPECT_TRUE(shell->reviewButton()->isEnabled()) << "even a plan with problems can be reviewed";
    SignalLog closes(shell, &CreateShell::closeRequested);
    shell->cancelButton()->click();
    EXPECT_EQ(closes.count(), 1);
}

TEST_F(CreateShellTest, ProblemsBlockTheCreateButtonAndAreCapped) {
    dialog->show();
    shell->setPlan(planWithProblems(1));
    shell->reviewButton()->click();
    EXPECT_EQ(flow->step(), Step::review);
    EXPECT_FALSE(shell->escapeCancels());
    EXPECT_EQ(shownButtons(), (QStringList{"Back", "Create campaign"}));
    EXPECT_EQ(shell->statusLabel()->text(), "1 problem to fix");
    EXPECT_FALSE(shell->createButton()->isEnabled());
    ASSERT_EQ(shell->problemLines().size(), 1);
    EXPECT_TRUE(shell->problemLines()[0].startsWith(QStringLiteral("\u2022 \"X100\"")));

    shell->setPlan(planWithProblems(31));
    EXPECT_EQ(shell->statusLabel()->text(), "31 problems to fix");
    ASSERT_EQ(shell->problemLines().size(), 31);
    EXPECT_EQ(shell->problemLines().last(), QStringLiteral("\u2026 and 1 more"));
    shell->backButton()->click();
    EXPECT_EQ(flow->step(), Step::form);
}

TEST_F(CreateShellTest, ReviewShowsTheBannersLinesAndWorstCase) {
    dialog->show();
    shell->setPlan(campaignPlan(CreationStatus::enabled, "<b>x</b>"));
    flow->setStep(Step::review);
    ASSERT_NE(shell->spendBanner(), nullptr);
    EXPECT_TRUE(shell->createIsDestructive());
    EXPECT_TRUE(shell->createButton()->property("destructive").toBool());
    EXPECT_TRUE(shell->createButton()->isEnabled());
    EXPECT_EQ(defaultButton(), shell->createButton());
    EXPECT_EQ(shell->worstCaseText().toStdString(), "Worst case spend per day: " + formatMoney("50", "USD"));
    bool namesCampaign = false;
    for (const QString& line : shell->reviewLines()) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("WARNING"))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QStringLiteral("Worst case"))) << line.toStdString();
        namesCampaign |= line.contains(QStringLiteral("<b>x</b>"));
    }
    EXPECT_TRUE(namesCampaign) << "the name shows literally";
    for (QLabel* label : shell->findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("<b>x</b>"))) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }

    shell->setPlan(campaignPlan(CreationStatus::paused));
    EXPECT_EQ(shell->spendBanner(), nullptr);
    EXPECT_FALSE(shell->createIsDestructive());
}

TEST_F(CreateShellTest, HideNamesScrubsReviewLinesAndDropsTheAppId) {
    mask.setEnabled(true);
    mask.campaign(std::nullopt, "Brand");
    shell->setPlan(campaignPlan());
    flow->setStep(Step::review);
    ASSERT_FALSE(shell->reviewLines().isEmpty());
    for (const QString& line : shell->reviewLines()) {
        EXPECT_FALSE(line.contains(QStringLiteral(" for app 123456"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("Brand"))) << line.toStdString();
    }
}

TEST_F(CreateShellTest, RunShowsTheResultWithCopyAndDone) {
    dialog->show();
    CreationPlan plan = campaignPlan();
    plan.adGroups[0].keywords = {KeywordDraft{"alpha", KeywordMatchType::exact, {}},
                                 KeywordDraft{"beta", KeywordMatchType::broad, {}}};
    shell->setPlan(plan);
    flow->setStep(Step::review);
    shell->createButton()->click();
    EXPECT_TRUE(flow->running());
    EXPECT_FALSE(shell->createButton()->isEnabled());
    EXPECT_FALSE(shell->backButton()->isEnabled());
    EXPECT_TRUE(shell->createButton()->text().isEmpty()) << "a spinner instead of the title";
    ASSERT_TRUE(waitFor([&] { return !flow->running(); }));
    settle();
    EXPECT_EQ(flow->step(), Step::result);
    EXPECT_EQ(shownButtons(), (QStringList{"Copy failed lines", "Done"}));
    EXPECT_EQ(shell->statusLabel()->text(), "2 items did not work.");
    EXPECT_EQ(defaultButton(), shell->doneButton());
    EXPECT_TRUE(shell->resultView()->isVisible());
    // The report arrives once and the result step shows it: one build of the lines.
    EXPECT_EQ(shell->resultView()->buildCount(), 1);
    EXPECT_EQ(shell->resultView()->shownLines().size(), flow->report()->resultLines().size());
    shell->setLook(AppLook::calm);
    EXPECT_EQ(shell->resultView()->buildCount(), 1) << "a new look recolours the built lines";
    shell->copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), flow->report()->failedLinesText());
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
}

TEST_F(CreateShellTest, ReturnPressesTheStepsDefaultButtonAndTestModeShows) {
    dialog->show();
    EXPECT_FALSE(shell->testModeLabel()->isVisible());
    appModel().setDryRun(true);
    EXPECT_TRUE(shell->testModeLabel()->isVisible());
    EXPECT_EQ(shell->testModeLabel()->text(), "Test mode: nothing will be sent");

    shell->setPlan(campaignPlan());
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(flow->step(), Step::review);
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(flow->running() || flow->report()) << "Return pressed the create button";
    ASSERT_TRUE(waitFor([&] { return !flow->running(); }));
    settle();
    ASSERT_TRUE(flow->report());
    EXPECT_TRUE(flow->report()->dryRun);
    EXPECT_EQ(shell->statusLabel()->text(), "Test run finished: nothing was sent.");
    EXPECT_EQ(reloads(), 0u);
    SignalLog closes(shell, &CreateShell::closeRequested);
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(closes.count(), 1) << "Return pressed Done";
}

// Each step opens at its top, where the review's warnings stand, whatever the last step was
// scrolled to. The button that led there is gone: the focus goes to what the step asks for
// (its create button, or the review itself while nothing can be created, the form's first
// field, "Done"), never to the footer's test-mode switch, which Space would flip.
TEST_F(CreateShellTest, EachStepOpensAtItsTopWithTheFocusOnWhatItAsks) {
    auto* form = new QWidget;
    auto* fields = new QVBoxLayout(form);
    auto* first = new QLineEdit(form);
    fields->addWidget(first);
    fields->addSpacing(2000);
    fields->addWidget(new QLineEdit(form));
    shell->setForm(form);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    ASSERT_NE(shell->testModeSwitch(), nullptr);
    QScrollBar& bar = *shell->scrollArea()->verticalScrollBar();
    const auto scrollToTheEnd = [&] {
        settle();
        bar.setValue(bar.maximum());
        ASSERT_GT(bar.value(), 0);
    };
    // Pressed from the keyboard, as the user would: the button has the focus as it goes.
    const auto press = [&](QPushButton* button) {
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Space);
        settle();
    };

    struct Case {
        const char* name;
        CreationPlan plan;
        QWidget* focused;
    };
    const std::vector<Case> cases{
        {"a plan to create", campaignPlan(), shell->createButton()},
        {"a plan with problems", planWithProblems(30), shell->scrollArea()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell->setPlan(c.plan);
        scrollToTheEnd();
        press(shell->reviewButton());
        ASSERT_EQ(flow->step(), Step::review);
        EXPECT_EQ(bar.value(), 0) << "the review opens at its top";
        EXPECT_EQ(QApplication::focusWidget(), c.focused);
        EXPECT_FALSE(shell->testModeSwitch()->hasFocus());

        // A short review may have nothing to scroll; a long one is left at its end.
        settle();
        bar.setValue(bar.maximum());
        press(shell->backButton());
        ASSERT_EQ(flow->step(), Step::form);
        EXPECT_EQ(bar.value(), 0) << "the form opens at its top";
        EXPECT_EQ(QApplication::focusWidget(), first);
    }

    shell->setPlan(campaignPlan());
    press(shell->reviewButton());
    press(shell->createButton());
    ASSERT_TRUE(waitFor([&] { return flow->step() == Step::result; }));
    settle();
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(QApplication::focusWidget(), shell->doneButton());
}

TEST_F(CreateShellTest, GrabsOfEveryStepInEveryLook) {
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        LookedColumn host(look);
        auto* stepFlow = new CreateFlow(&session());
        auto* looked = host.add(new CreateShell(&session(), stepFlow, &mask));
        looked->setTitle(QStringLiteral("New Campaign"));
        looked->setSentence(QStringLiteral("Creates a campaign with one ad group."));
        auto* form = new QLabel(QStringLiteral("The form"));
        looked->setForm(form);
        looked->setPlan(planWithProblems(3));
        host.show();
        EXPECT_TRUE(host.saveGrab(QStringLiteral("shell-form-") + lookName(look)));
        stepFlow->setStep(Step::review);
        EXPECT_EQ(looked->problemLines().size(), 3);
        EXPECT_TRUE(host.saveGrab(QStringLiteral("shell-review-") + lookName(look)));
        stepFlow->release();
    }
}

// Holds the run at its first call until the gate opens.
class GatedCreator : public FailingCreator {
public:
    explicit GatedCreator(WorkerGate& gate) : gate_(gate) {}
    CreatedEntity createCampaign(const CampaignDraft& draft, std::stop_token stop) override {
        gate_.pass();
        return FailingCreator::createCampaign(draft, stop);
    }

private:
    WorkerGate& gate_;
};

TEST_F(CreateShellTest, TheFooterSwitchSetsTestModeAndARunKeepsTheModeItStartedWith) {
    WorkerGate creatorGate(false);
    flow->setCreatorFactory([&](const AdsAPIClient&) { return std::make_unique<GatedCreator>(creatorGate); });
    dialog->show();
    QCheckBox* box = shell->testModeSwitch();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Test mode (send nothing)");
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_TRUE(appModel().dryRun());
    EXPECT_TRUE(shell->testModeLabel()->isVisible());
    appModel().setDryRun(false);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(shell->testModeLabel()->isVisible());

    // A live run, and test mode turned on while it runs.
    shell->setPlan(campaignPlan());
    shell->reviewButton()->click();
    EXPECT_TRUE(box->isVisible()) << "on the review step too";
    shell->createButton()->click();
    ASSERT_TRUE(waitFor([&] { return creatorGate.someoneWaits(); }));
    EXPECT_FALSE(box->isEnabled()) << "the switch is for what is not sent yet";
    appModel().setDryRun(true);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(shell->testModeLabel()->isVisible()) << "the run is live";
    creatorGate.open();
    ASSERT_TRUE(waitFor([&] { return !flow->running(); }));
    settle();
    ASSERT_TRUE(flow->report());
    EXPECT_FALSE(flow->report()->dryRun);
    EXPECT_FALSE(shell->testModeLabel()->isVisible());
    EXPECT_FALSE(box->isVisible()) << "nothing is left to send";
}

}  // namespace
}  // namespace zentor::test
