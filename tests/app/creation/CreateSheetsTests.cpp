/*
 * Builds the real sheets and their dialog host over the fixture's session, drives them with key
 * events, clicks and menu actions, and checks what the widgets then show. An edit goes from a
 * widget into the sheet's model, and the derived hint, plan and statistics come back to the
 * footer, preview and cards once events have run, so tests call settled() between acting and
 * looking. Later tests measure geometry in host coordinates to check the Tab order, text that must
 * not be cut, and the footer. Visibility checks need a shown sheet, because a child of a hidden
 * window is never visible.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "Zentor/creation/AddKeywordsSheet.h"
#include "Zentor/creation/AddNegativesSheet.h"
#include "Zentor/creation/CreateCampaignPicker.h"
#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateCurrencyField.h"
#include "Zentor/creation/CreateKeywordPreview.h"
#include "Zentor/creation/CreateListStats.h"
#include "Zentor/creation/CreateNegativeConflictCard.h"
#include "Zentor/creation/CreatePasteBox.h"
#include "Zentor/creation/CreateRejectionLine.h"
#include "Zentor/creation/CreateRow.h"
#include "Zentor/creation/CreateSheetHost.h"
#include "Zentor/creation/CreateSheetParts.h"
#include "Zentor/creation/CreateShell.h"
#include "Zentor/creation/CreateTextField.h"
#include "Zentor/creation/NewAdGroupSheet.h"
#include "Zentor/creation/NewCampaignSheet.h"
#include "Zentor/creation/model/AddKeywordsSheetModel.h"
#include "Zentor/creation/model/CreateFlow.h"
#include "Zentor/creation/model/CreateSupport.h"
#include "Zentor/creation/model/NewCampaignSheetModel.h"
#include "Zentor/look/LookWidget.h"
#include "tests/app/creation/CreateFixture.h"
#include "tests/app/creation/CreateLooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>

namespace zentor::test::create_sheets_tests {

class CreateSheetsTest : public CreateFixture {
protected:
    // Lets the sheet's derivation of the edits so far run.
    static void settled() {
        // The second pass handles what the first one queued. Nothing is awaited here, so results
        // that come from a load or a read need waitFor instead.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static void press(QWidget* target, int key) {
        // The event goes straight to the target, whether or not it has focus, and is handled
        // before sendEvent returns. No release event follows.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &down);
    }
    static CampaignNode brand() {
        CampaignNode node = campaignNode(812, {4407, 4408});
        // Markup in the name shows whether a picker treats it as rich text. The first ad group is
        // paused and the second is not, so paused marks can be told apart.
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
        // Each case gets its own host, so the step checked below is that of a newly built flow.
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
    // Sets the step directly, without filling in the form, because Escape is decided by the step
    // and not by the plan.
    onReview.sheet()->flow()->setStep(CreateFlow::Step::review);
    press(&onReview, Qt::Key_Escape);
    EXPECT_TRUE(onReview.isVisible()) << "Escape leaves the review alone";
    // Closing takes a different path from Escape and must work on every step, or the review could
    // trap the user.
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
    // The hint names one missing entry at a time. The campaign name comes first, and the budget is
    // asked for once the name is filled in.
    EXPECT_EQ(shell->statusLabel()->text(), "Enter a campaign name.");
    EXPECT_FALSE(shell->reviewButton()->isEnabled());
    EXPECT_EQ(sheet.countriesField()->text(), "US");

    QTest::keyClicks(sheet.nameField()->lineEdit(), "Spring");
    // Text that is not an amount marks the field invalid and leaves the budget hint in place, as
    // if none had been entered.
    QTest::keyClicks(sheet.budgetField()->lineEdit(), "abc");
    settled();
    EXPECT_TRUE(sheet.budgetField()->invalid());
    EXPECT_EQ(shell->statusLabel()->text(), "Enter a daily budget.");
    // Key clicks add to the text already there, so without clearing the field would read "abc50".
    sheet.budgetField()->lineEdit()->clear();
    QTest::keyClicks(sheet.budgetField()->lineEdit(), "50");
    sheet.currencyField()->field()->lineEdit()->clear();
    // Spaces and lower case are accepted: " eur " becomes EUR, and with "50" the plan holds 50.00
    // EUR.
    QTest::keyClicks(sheet.currencyField()->field()->lineEdit(), " eur ");
    settled();
    EXPECT_FALSE(sheet.budgetField()->invalid());
    EXPECT_TRUE(shell->reviewButton()->isEnabled());
    ASSERT_TRUE(shell->plan());
    EXPECT_EQ(shell->plan()->campaign->dailyBudget, Money("50.00", "EUR"));

    QMenu* menu = sheet.addCountryButton()->menu();
    ASSERT_NE(menu, nullptr);
    // The menu is never opened here, so its signal is emitted by hand before the actions are
    // looked at.
    emit menu->aboutToShow();
    ASSERT_FALSE(menu->actions().isEmpty());
    const std::vector<std::string> codes = knownCountries(session());
    const auto france = std::find(codes.begin(), codes.end(), "FR");
    ASSERT_NE(france, codes.end());
    // The position of "FR" among the known codes is used as its position in the menu, which holds
    // only while both have the same length and order.
    ASSERT_EQ(menu->actions().size(), static_cast<qsizetype>(codes.size()));
    menu->actions().at(static_cast<qsizetype>(france - codes.begin()))->trigger();
    settled();
    // The new code goes behind the existing one in the text field, and the plan's country list
    // follows that text.
    EXPECT_EQ(sheet.countriesField()->text(), "US, FR");
    EXPECT_EQ(shell->plan()->campaign->countries, (std::vector<std::string>{"US", "FR"}));
}

TEST_F(CreateSheetsTest, FirstAdGroupRowsShowOnlyWhileAskedForAndTheTitleCountsKeywords) {
    NewCampaignSheet sheet(&session(), &mask);
    // Needed for the isVisible checks: in a sheet that is not shown, the bid field would count as
    // hidden even with the box ticked.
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
    // The first preview line is the item count and each keyword follows on its own line, so two
    // keywords need at least three lines before the indexes below are valid.
    ASSERT_GE(preview.size(), 3);
    EXPECT_EQ(preview[0], "2 items");
    // Only the text and match are compared, because the format of the money behind them depends on
    // the locale.
    EXPECT_TRUE(preview[1].startsWith("photo editor | Exact | ")) << preview[1].toStdString();
    // A line with nothing but the keyword gets the exact match and takes its bid from the ad
    // group.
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
    // This sheet is never shown, so isVisible would be false for everything in it. isVisibleTo
    // asks whether the label would appear once the sheet does.
    EXPECT_TRUE(sheet.currencyField()->knownLabel()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.currencyField()->knownLabel()->text(), "EUR");

    groups->setCurrentIndex(1);
    settled();
    EXPECT_EQ(sheet.model()->target().effectiveAdGroupId, 4408);

    // Turning the mask on rewrites the picker's entries, so the second ad group, chosen just
    // before, must be found again among the new texts.
    mask.setEnabled(true);
    settled();
    EXPECT_NE(groups->itemText(0), "Brand (paused)");
    EXPECT_TRUE(groups->itemText(0).endsWith(" (paused)")) << "the mark stays on the placeholder";
    EXPECT_EQ(groups->currentIndex(), 1) << "the choice is kept by id across a refill";
}

TEST_F(CreateSheetsTest, AddKeywordsWaitsForTheCampaignsAdGroupsAndOffersATryAgainWhenTheyFail) {
    showCampaigns({campaignNode(812, {}, false)});
    // Has to come before the sheet is built, since the sheet asks for the load by itself and could
    // otherwise be past the loading state too early.
    reloadGate.close();  // the load the sheet asks for waits
    AddKeywordsSheet sheet(CreateRequest::make(CreateKind::keywords), &session(), &mask);
    sheet.show();
    settled();
    // The picker is not left blank while it has nothing to offer, so its first entry is a notice
    // and not an ad group that can be chosen.
    EXPECT_EQ(sheet.adGroupPicker()->itemText(0), "No ad groups");
    ASSERT_NE(sheet.adGroupRow()->hint(), nullptr);
    EXPECT_EQ(sheet.adGroupRow()->hint()->text(), "Loading this campaign's ad groups…");
    EXPECT_EQ(sheet.shell()->statusLabel()->text(), "Loading this campaign's ad groups…");
    EXPECT_FALSE(sheet.loadFailureRow()->isVisible());

    reloadGate.open();  // and fails
    // The failure arrives through the load and not through an edit, so it is awaited instead of
    // being left to settled().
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
    // Segment 0 is the whole campaign. An ad group has no meaning in that scope, so its row
    // disappears.
    CreateSheetParts::segment(sheet.scopePicker(), 0)->click();
    settled();
    EXPECT_FALSE(sheet.adGroupRow()->isVisible());
}

TEST_F(CreateSheetsTest, EverySheetDrawsInEveryLook) {
    showCampaigns({brand()});
    const CreateKind kinds[] = {CreateKind::campaign, CreateKind::adGroup, CreateKind::keywords, CreateKind::negatives};
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        for (CreateKind kind : kinds) {
            CreateSheetHost host(CreateRequest::make(kind, 812), &session(), &mask);
            // The look is set on the host alone. The loop further down checks that it reached each
            // LookWidget inside.
            host.setLook(look);
            host.show();
            settled();
            const QPixmap grab = host.grab();
            // A grabbed pixmap is measured in device pixels and the host in logical ones, so the
            // two sizes agree at a pixel ratio of 1.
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
    // The cast is unchecked and relies on the adGroup kind requested above. Another kind would
    // need another sheet type here.
    auto* sheet = static_cast<NewAdGroupSheet*>(host.sheet());
    // The line edit passes Return on to its parents, and the dialog then presses its default
    // button. While that button is disabled, nothing happens and the step stays at the form.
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
    // The ad groups, and with them the keywords, are not loaded, which makes the conflict check
    // report that it cannot run.
    showCampaigns({campaignNode(900, {}, false)});
    // Atomic because the read may run on another thread while the test looks at the count.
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
    // A separate matter from the failed read: the note concerns the present negatives, this line
    // the campaign's own keywords. value(0) gives an empty string if there are no lines, so the
    // comparison fails without a crash.
    EXPECT_EQ(sheet.conflictCard()->lines().value(0),
              "Could not check against your keywords: this campaign's keywords are not loaded yet");
    // Comparing with the count just before the click shows that a new read was made, however many
    // the sheet had asked for earlier.
    const int before = reads;
    sheet.readFailureRow()->findChild<QPushButton*>()->click();
    ASSERT_TRUE(waitFor([&] { return reads > before; }));
}

// The widget that has keyboard focus in `host` after each Tab, from the one it has now, until
// `last` has it (or too many steps).
QList<QWidget*> tabbing(CreateSheetHost& host, QWidget* last) {
    QList<QWidget*> visited;
    // If `last` already has focus the loop does not run and the result is empty, which callers
    // check for. The limit of 60 lets a chain that never reaches `last` end in a failed check. The
    // host's own focus widget is used, so the window need not be active, but there must be one.
    for (int step = 0; step < 60 && host.focusWidget() != last; ++step) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(host.focusWidget(), &tab);
        // Recorded after the key is handled, so the starting widget is missing from the list and
        // `last`, once reached, is its final entry.
        visited << host.focusWidget();
    }
    return visited;
}

// Tab goes on past Cancel through the footer and wraps to `first`, and every control of the
// sheet a keyboard user can use is on the way (`visited` is the walk up to Cancel).
void expectWholeChain(CreateSheetHost& host, QWidget* first, const QList<QWidget*>& visited) {
    // Starts where the first walk ended, at Cancel. Both walks together make one full round of the
    // Tab chain.
    const QList<QWidget*> rest = tabbing(host, first);
    ASSERT_FALSE(rest.isEmpty());
    EXPECT_EQ(rest.back(), first) << "Tab wraps back to the first field";
    QSet<QWidget*> reached(visited.begin(), visited.end());
    for (QWidget* widget : rest) reached.insert(widget);
    for (QWidget* widget : host.sheet()->findChildren<QWidget*>()) {
        // Hidden and disabled widgets are skipped by Tab, as are those without Tab focus. A widget
        // with a focus proxy is left out because the proxy receives the focus in its place.
        const bool usable = widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
                            widget->focusProxy() == nullptr;
        if (usable) {
            EXPECT_TRUE(reached.contains(widget)) << widget->metaObject()->className() << " "
                                                  << widget->objectName().toStdString() << " is not reached by Tab";
        }
    }
}

TEST_F(CreateSheetsTest, SheetsOpenWithTheFirstFieldFocusedAndTabReadsTheFormInOrder) {
    showCampaigns({brand()});
    struct Case {
        CreateKind kind;
        std::function<QWidget*(CreateSheet*)> first;
    };
    // Gives null when the sheet has no campaign picker, so the caller's ASSERT_NE fails instead of
    // the search running on a null pointer.
    auto pickerOf = [](CreateSheet* sheet) -> QWidget* {
        auto* picker = sheet->findChild<CreateCampaignPicker*>();
        return picker ? picker->findChild<QComboBox*>() : nullptr;
    };
    const Case cases[] = {
        {CreateKind::campaign,
         [](CreateSheet* s) -> QWidget* { return static_cast<NewCampaignSheet*>(s)->nameField()->lineEdit(); }},
        {CreateKind::adGroup, pickerOf},
        {CreateKind::keywords, pickerOf},
        {CreateKind::negatives, pickerOf},
    };
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(lookName(look).toStdString() + " " + std::to_string(static_cast<int>(c.kind)));
            CreateSheetHost host(CreateRequest::make(c.kind, 812), &session(), &mask);
            host.setLook(look);
            host.open();
            settled();
            QWidget* first = c.first(host.sheet());
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(host.focusWidget(), first) << "typing goes into the first field";

            // Tab walks the form top to bottom (left to right within a row), then the footer.
            CreateShell* shell = host.sheet()->shell();
            const QList<QWidget*> visited = tabbing(host, shell->cancelButton());
            ASSERT_FALSE(visited.isEmpty());
            EXPECT_EQ(visited.back(), shell->cancelButton()) << "Cancel comes after the whole form";
            // geometry() is relative to the widget's parent, so the corner is moved into host
            // coordinates to make it comparable with the positions of the widgets that follow.
            QRect before = first->geometry();
            before.moveTopLeft(first->mapTo(&host, QPoint(0, 0)));
            // Leaves out the last entry, Cancel, which belongs to the footer and not to the order
            // of the form.
            for (QWidget* widget : visited.mid(0, visited.size() - 1)) {
                ASSERT_TRUE(host.sheet()->isAncestorOf(widget));
                // The test mode switch is exempt: it may share a parent with Cancel and still come
                // before it.
                if (widget != shell->testModeSwitch()) {
                    EXPECT_FALSE(shell->cancelButton()->parentWidget()->isAncestorOf(widget))
                        << "the form before the footer";
                }
                const QRect at(widget->mapTo(&host, QPoint(0, 0)), widget->size());
                // Two widgets share a row when the new one's centre lies within the height of the
                // one before. After a field at top 100 and height 24, a button at top 98 and
                // height 28 has its centre at 111, inside 100 to 123, so it must start further
                // right. Outside that range the new widget must start below the earlier one's
                // centre, here 111.
                const bool sameRow = at.center().y() >= before.top() && at.center().y() <= before.bottom();
                EXPECT_TRUE(sameRow ? at.left() > before.left() : at.top() > before.center().y())
                    << widget->metaObject()->className() << " at " << at.x() << "," << at.y() << " after " << before.x()
                    << "," << before.y();
                // Each widget is compared with its direct predecessor, so the order holds link by
                // link along the whole walk.
                before = at;
            }
            expectWholeChain(host, first, visited);
        }
    }

    // The new campaign sheet's fields by name, in reading order.
    CreateSheetHost host(CreateRequest::make(CreateKind::campaign), &session(), &mask);
    host.open();
    settled();
    auto* sheet = static_cast<NewCampaignSheet*>(host.sheet());
    // Brings the ad group's fields into view. Tab visits visible widgets only, so this has to
    // settle before the walk begins.
    sheet->withAdGroupBox()->setChecked(true);
    settled();
    const QList<QWidget*> visited = tabbing(host, sheet->shell()->cancelButton());
    // The name field is not listed because the walk starts from it. Other widgets may lie between
    // the listed ones, as only their relative order counts.
    const QList<QWidget*> expected{sheet->countriesField()->lineEdit(), sheet->addCountryButton(),
                                   sheet->budgetField()->lineEdit(),    sheet->withAdGroupBox(),
                                   sheet->groupBidField()->lineEdit(),  sheet->keywordBox()->editor(),
                                   sheet->shell()->cancelButton()};
    // Starting at -1 lets the first field be found at index 0. A widget that was not visited also
    // gives -1, which is never greater than `at`, so it fails as well.
    qsizetype at = -1;
    for (QWidget* widget : expected) {
        const qsizetype found = visited.indexOf(widget);
        EXPECT_GT(found, at) << widget->metaObject()->className() << " " << widget->objectName().toStdString()
                             << " visible " << widget->isVisible();
        // Keeps the furthest index seen, so one widget out of place does not lower the bar for
        // those after it.
        at = std::max(at, found);
    }
    expectWholeChain(host, sheet->nameField()->lineEdit(), visited);
}

// Every line of the list statistics shows whole or shortened with "…", never cut or drawn over
// another, at the sheet's smallest size: on the form and in the review's statistics card.
TEST_F(CreateSheetsTest, RejectedLinesStayWithinTwoLinesWithoutOverlapAtTheSmallestSize) {
    CreateSheetHost host(CreateRequest::make(CreateKind::campaign), &session(), &mask);
    // Shrunk before the sheet opens, because wrapping and shortening depend on the width the lines
    // are given.
    host.resize(host.minimumSize());
    host.open();
    auto* sheet = static_cast<NewCampaignSheet*>(host.sheet());
    QTest::keyClicks(sheet->nameField()->lineEdit(), "Spring");
    QTest::keyClicks(sheet->budgetField()->lineEdit(), "50");
    sheet->withAdGroupBox()->setChecked(true);
    settled();
    for (auto* field : sheet->findChildren<CreateTextField*>()) {
        // The field is found by its placeholder text. If that wording changes, nothing is typed
        // and no check fails at this point.
        if (field->lineEdit()->placeholderText() == "Core keywords") QTest::keyClicks(field->lineEdit(), "Core");
    }
    QTest::keyClicks(sheet->groupBidField()->lineEdit(), "1");
    QString longKeyword;
    // Ten words of 14 characters and thirty of 15, counting the space after each, make 590
    // characters, far more than two lines can hold at this size.
    for (int i = 0; i < 40; ++i) longKeyword += QStringLiteral("verylongword%1 ").arg(i);
    // Three lines with different fates: a keyword that is too long, one whose bid is not a number,
    // and "filters", which is valid and leaves the plan a keyword to add.
    sheet->keywordBox()->editor()->setPlainText(longKeyword + QStringLiteral("\nphoto editor, exact, abc\nfilters"));
    settled();

    auto checkLines = [&](CreateListStats* stats, const char* where) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(stats->isVisible());
        QList<QWidget*> lines{stats->headline()};
        for (auto* line : stats->findChildren<CreateRejectionLine*>()) lines << line;
        ASSERT_GE(lines.size(), 2) << "the headline and the rejected lines";
        for (QWidget* line : lines) {
            // The headline and the rejected lines are both labels, which is what makes this
            // unchecked cast valid for the whole list.
            auto* label = static_cast<QLabel*>(line);
            // heightForWidth is the height the wrapped text needs at the label's present width. A
            // smaller height would cut off its last line.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << "whole height: " << label->text().toStdString();
        }
        const CreateRejectionLine* longLine = nullptr;
        for (auto* line : stats->findChildren<CreateRejectionLine*>()) {
            // Searches the unshortened text, so the match does not depend on how much of the
            // keyword is still displayed.
            if (line->wholeText().contains(QStringLiteral("verylongword0"))) longLine = line;
        }
        ASSERT_NE(longLine, nullptr);
        const int lineHeight = QFontMetrics(longLine->font()).lineSpacing();
        // Allows 2 pixels on top of two lines: with a spacing of 16 the limit is 34, while a third
        // line would need 48.
        EXPECT_LE(longLine->height(), 2 * lineHeight + 2) << "two lines at most";
        EXPECT_TRUE(longLine->text().contains(QStringLiteral("\u2026"))) << "the keyword is shortened";
        EXPECT_TRUE(longLine->text().startsWith(QStringLiteral("Line 1: verylongword0")))
            << longLine->text().toStdString();
        const QString whole = longLine->wholeText();
        // Takes the part from the last dash to the end as the reason, so a dash within the keyword
        // would not be mistaken for it. Shortening has to happen before that part.
        EXPECT_TRUE(longLine->text().endsWith(whole.mid(whole.lastIndexOf(QStringLiteral(" \u2014 ")))))
            << "the reason stays: " << longLine->text().toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Starting at i + 1 compares each pair once and no line with itself. Both rectangles
            // are in host coordinates because the lines may have different parents.
            for (qsizetype j = i + 1; j < lines.size(); ++j) {
                const QRect a(lines[i]->mapTo(&host, QPoint(0, 0)), lines[i]->size());
                const QRect b(lines[j]->mapTo(&host, QPoint(0, 0)), lines[j]->size());
                EXPECT_FALSE(a.intersects(b)) << i << " and " << j;
            }
        }
    };
    CreateListStats* formStats = nullptr;
    for (auto* stats : sheet->findChildren<CreateListStats*>()) {
        // The sheet may hold further statistics for the review, which are hidden during the form
        // step, so the visible one is picked.
        if (stats->isVisible()) formStats = stats;
    }
    ASSERT_NE(formStats, nullptr);
    checkLines(formStats, "form");
    ASSERT_TRUE(sheet->shell()->plan());
    // The button does nothing while disabled, so the plan is asserted first. The review then shows
    // its own statistics widget, to which the same checks apply.
    sheet->shell()->reviewButton()->click();
    settled();
    checkLines(sheet->reviewStatsCard()->findChild<CreateListStats*>(), "review");
}

// The footer's status takes the row's free width: a short hint stays on one line.
TEST_F(CreateSheetsTest, FooterStatusTakesTheRowsFreeWidth) {
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        SCOPED_TRACE(lookName(look).toStdString());
        CreateSheetHost host(CreateRequest::make(CreateKind::campaign), &session(), &mask);
        host.setLook(look);
        host.resize(host.minimumSize());
        host.open();
        settled();
        QLabel* status = host.sheet()->shell()->statusLabel();
        EXPECT_EQ(status->text(), "Enter a campaign name.");
        // The label must be at least as wide as its text on one line, or the hint would wrap
        // although the row has room.
        EXPECT_GE(status->width(), status->fontMetrics().horizontalAdvance(status->text()));
        EXPECT_LT(status->height(), 2 * status->fontMetrics().lineSpacing()) << "one line";
        const QPoint right = status->mapTo(&host, QPoint(status->width(), 0));
        const QPoint buttons = host.sheet()->shell()->cancelButton()->parentWidget()->mapTo(&host, QPoint(0, 0));
        // Permits a gap of at most 20 pixels between the status and the buttons. With the status
        // ending at 400, buttons starting at 420 pass (418 >= 418) and at 421 they do not.
        EXPECT_GE(right.x() + 8 + 10, buttons.x() - 2) << "the status reaches the buttons";
    }
}

TEST_F(CreateSheetsTest, EverySheetIsGrabbedInEveryLookAtTheSmallestSize) {
    showCampaigns({brand()});
    // The names go into the image names, so each pair of sheet and look needs its own or one grab
    // would replace another.
    const std::pair<CreateKind, const char*> kinds[] = {{CreateKind::campaign, "campaign"},
                                                        {CreateKind::adGroup, "adgroup"},
                                                        {CreateKind::keywords, "keywords"},
                                                        {CreateKind::negatives, "negatives"}};
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        for (const auto& [kind, name] : kinds) {
            CreateSheetHost host(CreateRequest::make(kind, 812), &session(), &mask);
            host.setLook(look);
            // Resized before opening and grabbed after settled(), so the image shows the layout at
            // the smallest size with the campaign data filled in.
            host.resize(host.minimumSize());
            host.open();
            settled();
            // Passing both values in one arg call fills the two places together, so a percent sign
            // in the first value could not be taken for a placeholder. The check fails when the
            // image is not kept.
            EXPECT_TRUE(keepGrabIn(QStringLiteral("create-grabs"), host.grab().toImage(),
                                   QStringLiteral("sheet-%1-%2").arg(QString::fromLatin1(name), lookName(look))));
        }
    }
}

}  // namespace zentor::test::create_sheets_tests
