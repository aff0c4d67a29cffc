#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "Zentor/creation/AddKeywordsSheet.h"
#include "Zentor/creation/AddNegativesSheet.h"
#include "Zentor/creation/CreateCampaignPicker.h"
#include "Zentor/creation/CreateCurrencyField.h"
#include "Zentor/creation/CreateKeywordPreview.h"
#include "Zentor/creation/CreateListStats.h"
#include "Zentor/creation/CreateNegativeConflictCard.h"
#include "Zentor/creation/CreatePasteBox.h"
#include "Zentor/creation/CreateRow.h"
#include "Zentor/creation/CreateSheetParts.h"
#include "Zentor/creation/CreateSheetHost.h"
#include "Zentor/creation/CreateShell.h"
#include "Zentor/creation/CreateTextField.h"
#include "Zentor/creation/NewAdGroupSheet.h"
#include "Zentor/creation/NewCampaignSheet.h"
#include "Zentor/creation/model/AddKeywordsSheetModel.h"
#include "Zentor/creation/model/CreateFlow.h"
#include "Zentor/creation/model/CreateSupport.h"
#include "Zentor/look/LookWidget.h"
#include "Zentor/creation/model/NewCampaignSheetModel.h"
#include "tests/app/creation/CreateFixture.h"

namespace zentor::test::create_sheets_tests {

class CreateSheetsTest : public CreateFixture {
protected:
    // Lets the sheet's derivation of the edits so far run.
    static void settled() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static void press(QWidget* target, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &down);
    }
    static CampaignNode brand() {
        CampaignNode node = campaignNode(812, {4407, 4408});
        node.name = "<b>x</b>";
        node.dailyBudget = Money("50.00", "EUR");
        node.adGroups[0].name = "Brand";
        node.adGroups[0].isPaused = true;
        return node;
    }
};

TEST_F(CreateSheetsTest, HostShowsTheSheetOfTheRequestsKind) {
    struct Case {
        CreateRequest request;
        const char* sheet;
    };
    const Case cases[] = {
        {CreateRequest::make(CreateKind::campaign), "newCampaignSheet"},
        {CreateRequest::make(CreateKind::campaign, 812), "newCampaignSheet"},
        {CreateRequest::make(CreateKind::adGroup, 812), "newAdGroupSheet"},
        {CreateRequest::make(CreateKind::keywords), "addKeywordsSheet"},
        {CreateRequest::make(CreateKind::negatives, 812, 4407), "addNegativesSheet"},
    };
    for (const auto& c : cases) {
        CreateSheetHost host(c.request, &session(), &mask);
        EXPECT_EQ(host.sheet()->objectName(), c.sheet);
        EXPECT_EQ(host.objectName(), "createSheet");
        EXPECT_EQ(host.windowModality(), Qt::WindowModal);
        EXPECT_EQ(host.minimumSize(), QSize(760, 580));
        EXPECT_EQ(host.height(), 860);
        EXPECT_EQ(host.sheet()->flow()->step(), CreateFlow::Step::form) << "every sheet starts afresh";
    }
}

TEST_F(CreateSheetsTest, EscapeCancelsOnTheFormStepOnly) {
    CreateSheetHost onForm(CreateRequest::make(CreateKind::campaign), &session(), &mask);
    onForm.open();
    press(&onForm, Qt::Key_Escape);
    EXPECT_FALSE(onForm.isVisible());
    EXPECT_EQ(onForm.result(), QDialog::Rejected);

    CreateSheetHost onReview(CreateRequest::make(CreateKind::campaign), &session(), &mask);
    onReview.open();
    onReview.sheet()->flow()->setStep(CreateFlow::Step::review);
    press(&onReview, Qt::Key_Escape);
    EXPECT_TRUE(onReview.isVisible()) << "Escape leaves the review alone";
    onReview.close();
    EXPECT_FALSE(onReview.isVisible()) << "closing the window still closes it";
}

TEST_F(CreateSheetsTest, CancelAndDoneCloseTheHost) {
    CreateSheetHost host(CreateRequest::make(CreateKind::adGroup), &session(), &mask);
    host.open();
    host.sheet()->shell()->cancelButton()->click();
    EXPECT_FALSE(host.isVisible());
}

TEST_F(CreateSheetsTest, TypingANewCampaignEnablesReviewAndTheAddMenuRewritesCountries) {
    NewCampaignSheet sheet(&session(), &mask);
    CreateShell* shell = sheet.shell();
    EXPECT_EQ(shell->statusLabel()->text(), "Enter a campaign name.");
    EXPECT_FALSE(shell->reviewButton()->isEnabled());
    EXPECT_EQ(sheet.countriesField()->text(), "US");

    QTest::keyClicks(sheet.nameField()->lineEdit(), "Spring");
    QTest::keyClicks(sheet.budgetField()->lineEdit(), "abc");
    settled();
    EXPECT_TRUE(sheet.budgetField()->invalid());
    EXPECT_EQ(shell->statusLabel()->text(), "Enter a daily budget.");
    sheet.budgetField()->lineEdit()->clear();
    QTest::keyClicks(sheet.budgetField()->lineEdit(), "50");
    sheet.currencyField()->field()->lineEdit()->clear();
    QTest::keyClicks(sheet.currencyField()->field()->lineEdit(), " eur ");
    settled();
    EXPECT_FALSE(sheet.budgetField()->invalid());
    EXPECT_TRUE(shell->reviewButton()->isEnabled());
    ASSERT_TRUE(shell->plan());
    EXPECT_EQ(shell->plan()->campaign->dailyBudget, Money("50.00", "EUR"));

    QMenu* menu = sheet.addCountryButton()->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    ASSERT_FALSE(menu->actions().isEmpty());
    const std::vector<std::string> codes = knownCountries(session());
    const auto france = std::find(codes.begin(), codes.end(), "FR");
    ASSERT_NE(france, codes.end());
    ASSERT_EQ(menu->actions().size(), static_cast<qsizetype>(codes.size()));
    menu->actions().at(static_cast<qsizetype>(france - codes.begin()))->trigger();
    settled();
    EXPECT_EQ(sheet.countriesField()->text(), "US, FR");
    EXPECT_EQ(shell->plan()->campaign->countries, (std::vector<std::string>{"US", "FR"}));
}

TEST_F(CreateSheetsTest, FirstAdGroupRowsShowOnlyWhileAskedForAndTheTitleCountsKeywords) {
    NewCampaignSheet sheet(&session(), &mask);
    sheet.show();
    EXPECT_FALSE(sheet.groupBidField()->isVisible());
    sheet.withAdGroupBox()->setChecked(true);
    settled();
    EXPECT_TRUE(sheet.groupBidField()->isVisible());
    QTest::keyClicks(sheet.keywordBox()->editor(), "photo editor, exact, 2.50");
    QTest::keyClick(sheet.keywordBox()->editor(), Qt::Key_Return);  // a new line, never a button
    QTest::keyClicks(sheet.keywordBox()->editor(), "filters");
    settled();
    EXPECT_EQ(sheet.model()->state().keywordText, "photo editor, exact, 2.50\nfilters");
    EXPECT_EQ(sheet.model()->output().createTitle, "Create paused campaign with 2 keywords");
    const QStringList preview = sheet.preview()->lines();
    ASSERT_GE(preview.size(), 3);
    EXPECT_EQ(preview[0], "2 items");
    EXPECT_TRUE(preview[1].startsWith("photo editor | Exact | ")) << preview[1].toStdString();
    EXPECT_EQ(preview[2], "filters | Exact | ad group bid");
}

TEST_F(CreateSheetsTest, AddKeywordsPickersShowNamesLiterallyWithPausedMarks) {
    showCampaigns({brand()});
    AddKeywordsSheet sheet(CreateRequest::make(CreateKind::keywords), &session(), &mask);
    settled();
    QComboBox* campaigns = sheet.campaignPicker()->comboBox();
    ASSERT_EQ(campaigns->count(), 1);
    EXPECT_EQ(campaigns->itemText(0), "<b>x</b>");
    QComboBox* groups = sheet.adGroupPicker();
    ASSERT_EQ(groups->count(), 2);
    EXPECT_EQ(groups->itemText(0), "Brand (paused)");
    EXPECT_EQ(groups->currentIndex(), 0);
    EXPECT_TRUE(sheet.currencyField()->knownLabel()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.currencyField()->knownLabel()->text(), "EUR");

    groups->setCurrentIndex(1);
    settled();
    EXPECT_EQ(sheet.model()->target().effectiveAdGroupId, 4408);

    mask.setEnabled(true);
    settled();
    EXPECT_NE(groups->itemText(0), "Brand (paused)");
    EXPECT_TRUE(groups->itemText(0).endsWith(" (paused)")) << "the mark stays on the placeholder";
    EXPECT_EQ(groups->currentIndex(), 1) << "the choice is kept by id across a refill";
}

TEST_F(CreateSheetsTest, AddKeywordsWaitsForTheCampaignsAdGroupsAndOffersATryAgainWhenTheyFail) {
    showCampaigns({campaignNode(812, {}, false)});
    reloadGate.close();  // the load the sheet asks for waits
    AddKeywordsSheet sheet(CreateRequest::make(CreateKind::keywords), &session(), &mask);
    sheet.show();
    settled();
    EXPECT_EQ(sheet.adGroupPicker()->itemText(0), "No ad groups");
    ASSERT_NE(sheet.adGroupRow()->hint(), nullptr);
    EXPECT_EQ(sheet.adGroupRow()->hint()->text(), "Loading this campaign's ad groups…");
    EXPECT_EQ(sheet.shell()->statusLabel()->text(), "Loading this campaign's ad groups…");
    EXPECT_FALSE(sheet.loadFailureRow()->isVisible());

    reloadGate.open();  // and fails
    ASSERT_TRUE(waitFor([&] { return sheet.loadFailureRow()->isVisible(); }));
    EXPECT_EQ(sheet.shell()->statusLabel()->text(), "Could not load this campaign's ad groups.");
    EXPECT_FALSE(sheet.adGroupRow()->hint()->isVisible()) << "no loading hint once it failed";
    const auto buttons = sheet.loadFailureRow()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "Try Again");
    EXPECT_FALSE(sheet.shell()->plan());
}

TEST_F(CreateSheetsTest, NegativesScopeHidesTheAdGroupRow) {
    showCampaigns({brand()});
    AddNegativesSheet sheet(CreateRequest::make(CreateKind::negatives, 812, 4407), &session(), &mask, nullptr,
                            [](const NegativesScope&, std::stop_token) { return std::vector<ExistingKeywordRef>{}; });
    sheet.show();
    settled();
    EXPECT_TRUE(sheet.adGroupRow()->isVisible());
    EXPECT_EQ(sheet.adGroupPicker()->itemText(0), "Brand") << "no paused mark here";
    CreateSheetParts::segment(sheet.scopePicker(), 0)->click();
    settled();
    EXPECT_FALSE(sheet.adGroupRow()->isVisible());
}

TEST_F(CreateSheetsTest, EverySheetDrawsInEveryLook) {
    showCampaigns({brand()});
    const CreateKind kinds[] = {CreateKind::campaign, CreateKind::adGroup, CreateKind::keywords,
                                CreateKind::negatives};
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        for (CreateKind kind : kinds) {
            CreateSheetHost host(CreateRequest::make(kind, 812), &session(), &mask);
            host.setLook(look);
            host.show();
            settled();
            const QPixmap grab = host.grab();
            EXPECT_EQ(grab.size(), host.size());
            for (LookWidget* part : host.findChildren<LookWidget*>())
                EXPECT_EQ(part->look(), look) << part->metaObject()->className();
            EXPECT_FALSE(host.sheet()->shell()->titleLabel()->text().isEmpty());
        }
    }
}

TEST_F(CreateSheetsTest, ReturnInTheHostPressesTheFormStepsReview) {
    showCampaigns({brand()});
    CreateSheetHost host(CreateRequest::make(CreateKind::adGroup, 812), &session(), &mask);
    host.open();
    auto* sheet = static_cast<NewAdGroupSheet*>(host.sheet());
    press(sheet->nameField()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(sheet->flow()->step(), CreateFlow::Step::form) << "no plan yet: Review… is disabled";
    QTest::keyClicks(sheet->nameField()->lineEdit(), "Core");
    QTest::keyClicks(sheet->bidField()->lineEdit(), "1.50");
    settled();
    ASSERT_TRUE(host.sheet()->shell()->plan());
    QTest::keyClick(sheet->bidField()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(sheet->flow()->step(), CreateFlow::Step::review);
    EXPECT_TRUE(host.isVisible());
}

TEST_F(CreateSheetsTest, AFailedNegativesReadShowsTheNoteWithTryAgainAndStillPlans) {
    showCampaigns({campaignNode(900, {}, false)});
    std::atomic<int> reads{0};
    AddNegativesSheet sheet(CreateRequest::make(CreateKind::negatives, 900), &session(), &mask, nullptr,
                            [&reads](const NegativesScope&, std::stop_token) -> std::vector<ExistingKeywordRef> {
                                ++reads;
                                throw std::runtime_error("offline");
                            });
    sheet.show();
    QTest::keyClicks(sheet.negativeBox()->editor(), "photo editor");
    ASSERT_TRUE(waitFor([&] { return sheet.readFailureRow()->isVisible(); }));
    EXPECT_EQ(sheet.formStats()->note()->text(), "Could not check existing negatives; Apple will reject repeats");
    EXPECT_TRUE(sheet.shell()->plan()) << "the plan is made without the check for repeats";
    EXPECT_EQ(sheet.conflictCard()->lines().value(0),
              "Could not check against your keywords: this campaign's keywords are not loaded yet");
    const int before = reads;
    sheet.readFailureRow()->findChild<QPushButton*>()->click();
    ASSERT_TRUE(waitFor([&] { return reads > before; }));
}

}  // namespace zentor::test::create_sheets_tests
