/*
 * Checks that the test-mode switches on three sheets, the checkable action in the Edit menu and
 * the model's dry-run flag stay in step, whichever of them changes it. The fixture stores
 * credentials, starts the model and selects an app before it builds the window, because the sheets
 * are requested through the session of the window's detail view. The test then flips the flag from
 * five places in turn and compares all the views of it before and after each flip.
 */
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>

#include "Zentor/bids/ChangeBidSheet.h"
#include "Zentor/bids/RaiseBidsSheet.h"
#include "Zentor/creation/CreateSheet.h"
#include "Zentor/creation/CreateSheetHost.h"
#include "Zentor/creation/CreateShell.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/shell/AppDetailSheets.h"
#include "Zentor/shell/AppDetailView.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/RootView.h"
#include "app/shell/ShellFixture.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentor::test {
namespace {

// The window of a signed-in user with an app selected, and its detail's three sending sheets
// open at once.
class TestModeSwitchTest : public ShellTest {
protected:
    // The window was built on raw pointers to objects of the base fixture, so it has to go before
    // the base part is destroyed.
    ~TestModeSwitchTest() override { window.reset(); }

    void openSheets() {
        storeCredentialsWithAccounts();
        makeModel();
        startAndWait();
        model->sessions()->setSelection(AppKey{11, "900100"});
        window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr, support.get());
        window->show();
        AppDetailView* detail = window->rootView()->detail();
        ASSERT_NE(detail, nullptr);
        AppSession* session = detail->session();
        const std::vector<KeywordRankStatus> statuses{sessionStatus(5, "alpha", RankVerdict::behind(3))};
        // No event loop turn lies between these requests and the getters below, so each sheet has
        // to exist by the time its getter is called.
        session->sheets()->setChangeBidRequest(ChangeBidRequest(statuses));
        session->sheets()->setRaiseTargets(statuses);
        session->sheets()->setCreateRequest(CreateRequest::make(CreateKind::keywords));
        // A cast gives null both for a missing sheet and for one of another type, so the one
        // assertion below covers both.
        auto* change = qobject_cast<ChangeBidSheet*>(detail->sheets()->changeBidSheet());
        auto* raise = qobject_cast<RaiseBidsSheet*>(detail->sheets()->raiseBidsSheet());
        auto* create = qobject_cast<CreateSheetHost*>(detail->sheets()->createSheet());
        ASSERT_TRUE(change && raise && create);
        switches = {change->testModeSwitch(), raise->testModeSwitch(), create->sheet()->shell()->testModeSwitch()};
        for (QCheckBox* box : switches) ASSERT_NE(box, nullptr);
    }

    std::unique_ptr<MainWindow> window;
    std::vector<QCheckBox*> switches;  // change bid, raise bids, create
};

TEST_F(TestModeSwitchTest, EverySwitchAndTheMenuItemShowTheOneFlagAndEachSetsIt) {
    openSheets();
    QAction* menu = window->testModeAction();
    EXPECT_EQ(menu->text(), "Test Mode");
    EXPECT_TRUE(menu->isCheckable());
    QMenu* edit = nullptr;
    for (QAction* entry : window->menuBar()->actions()) {
        if (entry->text() == QStringLiteral("&Edit")) edit = entry->menu();
    }
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->actions().contains(menu));
    for (QCheckBox* box : switches) EXPECT_EQ(box->text(), "Test mode (send nothing)");

    struct Case {
        const char* label;
        std::function<void()> flip;
    };
    // The last case bypasses the widgets, which shows that a change made in the model itself also
    // reaches the switches and the menu.
    const Case cases[] = {
        {"change-bid sheet", [&] { switches[0]->click(); }},
        {"raise-bids sheet", [&] { switches[1]->click(); }},
        {"create sheet", [&] { switches[2]->click(); }},
        {"Edit menu", [&] { menu->trigger(); }},
        {"root model", [&] { model->setDryRun(!model->dryRun()); }},
    };
    // The five flips leave the flag on, off, on, off and on again, so neighbouring cases test
    // opposite directions.
    bool expected = false;
    EXPECT_EQ(model->dryRun(), expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (QCheckBox* box : switches) EXPECT_EQ(box->isChecked(), expected);
        EXPECT_EQ(menu->isChecked(), expected);
        c.flip();
        expected = !expected;
        EXPECT_EQ(model->dryRun(), expected);
        for (QCheckBox* box : switches) EXPECT_EQ(box->isChecked(), expected);
        EXPECT_EQ(menu->isChecked(), expected);
    }
}

}  // namespace
}  // namespace zentor::test
