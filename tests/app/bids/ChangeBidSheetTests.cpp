#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "Zentor/bids/BidSheetChrome.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/bids/ChangeBidSheet.h"
#include "Zentor/bids/ChangeBidText.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "app/bids/BidGrab.h"
#include "app/helpers/LabelFit.h"
#include "app/helpers/QtWait.h"
#include "helpers/ScopedICULocale.h"
#include "tests/app/creation/CreateFixture.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

KeywordRankStatus changeStatus(std::int64_t id, const std::string& text, std::optional<const char*> bid,
                               std::optional<std::string> country = "US") {
    KeywordRankStatus status = sessionStatus(id, text, RankVerdict::behind(3), std::move(country));
    if (bid) status.currentBid = Money(*bid, "USD");
    return status;
}

BidChangeResult changeResult(std::int64_t id, bool success) {
    BidChangeResult result;
    result.change.keywordId = id;
    result.change.oldBid = Money("1.00", "USD");
    result.change.newBid = Money("1.50", "USD");
    result.success = success;
    return result;
}

TEST(ChangeBidTextTest, CountedTextsForNoneOneAndTwoChanges) {
    struct Case {
        std::size_t n;
        const char* apply;
        const char* title;
        const char* button;
        const char* message;
    };
    const std::vector<Case> cases{
        {0, "Change Bids…", "Change 0 bids?", "Change 0 Bids",
         "This changes 0 live keyword bids in your Apple Ads account."},
        {1, "Change 1 Bid…", "Change 1 bid?", "Change 1 Bid",
         "This changes 1 live keyword bid in your Apple Ads account."},
        {2, "Change 2 Bids…", "Change 2 bids?", "Change 2 Bids",
         "This changes 2 live keyword bids in your Apple Ads account."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(ChangeBidText::applyLabel(c.n), c.apply);
        EXPECT_EQ(ChangeBidText::alertTitle(c.n), c.title);
        EXPECT_EQ(ChangeBidText::alertButton(c.n), c.button);
        EXPECT_EQ(ChangeBidText::alertMessage(c.n, std::nullopt, false), c.message);
    }
    EXPECT_EQ(ChangeBidText::alertMessage(1, "Largest increase: alpha +$0.50 ($1.00 → $1.50)", true),
              "This changes 1 live keyword bid in your Apple Ads account.\n"
              "Largest increase: alpha +$0.50 ($1.00 → $1.50)\nTest mode: nothing is really sent.");
    EXPECT_EQ(ChangeBidText::title(0), "Change bid");
    EXPECT_EQ(ChangeBidText::title(1), "Change bid");
    EXPECT_EQ(ChangeBidText::title(2), "Change bids");

    EXPECT_EQ(ChangeBidText::testModeText({changeResult(1, true), changeResult(2, false)}, true),
              "1 bid changed in test mode: shown in the table until the next refresh, Apple Ads was not changed.");
    EXPECT_EQ(ChangeBidText::testModeText({changeResult(1, true), changeResult(2, true)}, true),
              "2 bids changed in test mode: shown in the table until the next refresh, Apple Ads was not changed.");
    EXPECT_FALSE(ChangeBidText::testModeText({changeResult(1, true)}, false));
}

TEST(ChangeBidTextTest, UnitLabelCurrencyWarningsAndSummary) {
    ScopedICULocale locale{"en_US"};
    const ChangeBidRequest request({changeStatus(1, "alpha", std::nullopt), changeStatus(2, "beta", "1.00")});
    EXPECT_EQ(ChangeBidText::currency(request.targets), "USD") << "the first target with a bid";
    EXPECT_EQ(ChangeBidText::currency(ChangeBidRequest({changeStatus(1, "alpha", std::nullopt)}).targets), "");
    EXPECT_EQ(ChangeBidText::unitLabel(BidEditMode::percent, "USD"), "%");
    EXPECT_EQ(ChangeBidText::unitLabel(BidEditMode::setTo, "USD"), "USD");
    EXPECT_EQ(ChangeBidText::unitLabel(BidEditMode::amount, ""), "");

    // An unchanged inherited bid: the note leaves out "Unchanged, skipped", which the change
    // cell says.
    KeywordRankStatus inherited = changeStatus(3, "gamma", "1.00");
    inherited.bidInherited = true;
    const BidEditPlan plan = BidEdit::plan(ChangeBidRequest({inherited}).targets, BidEditMode::setTo, Decimal(1));
    ASSERT_EQ(plan.rows.size(), 1u);
    ASSERT_TRUE(plan.rows[0].isUnchanged());
    EXPECT_EQ(ChangeBidText::warningsText(plan.rows[0]),
              "Bid is inherited from the ad group; this gives the keyword its own bid");
    EXPECT_EQ(ChangeBidText::changeCell(plan.rows[0]).skip, "Unchanged, skipped");
    EXPECT_FALSE(ChangeBidText::changeCell(plan.rows[0]).newBid);

    const BidEditPlan empty = BidEdit::plan(request.targets, BidEditMode::setTo, std::nullopt);
    EXPECT_EQ(ChangeBidText::summaryText(empty, false), "Enter a value");
    EXPECT_FALSE(ChangeBidText::summaryText(empty, true)) << "gone once results exist";
    const BidEditPlan set = BidEdit::plan(request.targets, BidEditMode::setTo, Decimal(2));
    EXPECT_EQ(ChangeBidText::summaryText(set, false), "1 bid will change · total +$1.00/tap · 1 skipped");
}

TEST(ChangeBidRequestTest, OneTargetPerStatusOneRowPerKeyword) {
    KeywordRankStatus us = changeStatus(1, "alpha", "1.00", "US");
    us.bidInherited = true;
    const KeywordRankStatus de = changeStatus(1, "alpha", "1.00", "DE");
    const KeywordRankStatus noCountry = changeStatus(2, "beta", std::nullopt, std::nullopt);
    const ChangeBidRequest request({us, de, noCountry});
    ASSERT_EQ(request.targets.size(), 3u);
    EXPECT_EQ(request.targets[0].countries, (std::vector<std::string>{"US"}));
    EXPECT_TRUE(request.targets[0].inherited);
    EXPECT_EQ(request.targets[0].campaignId, 100);
    EXPECT_EQ(request.targets[0].adGroupId, 200);
    EXPECT_EQ(request.targets[1].countries, (std::vector<std::string>{"DE"}));
    EXPECT_TRUE(request.targets[2].countries.empty());
    EXPECT_FALSE(request.targets[2].current);
    EXPECT_NE(request.id, ChangeBidRequest({us}).id) << "every request is new";
    EXPECT_EQ(BidEdit::plan(request.targets, BidEditMode::setTo, Decimal(2)).rows.size(), 2u);
}

class ChangeBidSheetTest : public SessionFixture {
protected:
    ChangeBidSheet& open(std::vector<KeywordRankStatus> statuses, AppLook look) {
        sheet = std::make_unique<ChangeBidSheet>(ChangeBidRequest(statuses), &session(), &mask, look, nullptr,
                                                 [this] { return dryRun; });
        sheet->resize(860, 560);
        sheet->show();
        return *sheet;
    }
    ~ChangeBidSheetTest() override {
        sheet.reset();
        settle();
    }

    static bool shows(const QWidget& root, const QString& text) {
        for (const QLabel* label : root.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&root) && label->text() == text) return true;
        }
        return false;
    }

    // The footer summary as the look draws it.
    static QString summaryAsShown(const ChangeBidSheet& s, const QString& summary) {
        if (s.look() == AppLook::classic) return summary;
        return lookSummaryText(summary, AppLooks::theme(s.look(), colorSchemeOf(s.palette())));
    }
    static QString usd(const char* amount) { return QString::fromStdString(formatMoney(amount, "USD")); }

    ScopedICULocale locale{"en_US"};
    bool dryRun = true;
    std::unique_ptr<ChangeBidSheet> sheet;
};

TEST_F(ChangeBidSheetTest, EveryLookShowsTheSameTextsAndSavesAGrab) {
    for (AppLook look : AppLooks::allCases()) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        ChangeBidSheet& s = open(
            {changeStatus(1, "alpha", "1.00"), changeStatus(2, "beta", "1.20"), changeStatus(3, "gamma", std::nullopt)},
            look);
        EXPECT_EQ(s.minimumWidth(), 780);
        EXPECT_TRUE(shows(s, QStringLiteral("Change bids")));
        EXPECT_EQ(s.summaryLabel()->text(), summaryAsShown(s, QStringLiteral("Enter a value")));
        EXPECT_EQ(s.applyButton()->text(), QStringLiteral("Change Bids…"));
        EXPECT_FALSE(s.applyButton()->isEnabled());
        EXPECT_EQ(s.valueField()->placeholderText(), QStringLiteral("Exact bid, e.g. 1.20"));
        EXPECT_EQ(s.unitLabel()->text(), QStringLiteral("USD"));

        s.valueField()->setText(QStringLiteral("1.20"));
        EXPECT_EQ(s.applyButton()->text(), QStringLiteral("Change 1 Bid…"));
        EXPECT_TRUE(s.applyButton()->isEnabled());
        ASSERT_EQ(s.previewTexts().size(), 3u);
        // beta keeps its bid: the new bid shows, the change cell says why nothing changes.
        EXPECT_EQ(s.previewTexts()[1][3], usd("1.20"));
        EXPECT_EQ(s.previewTexts()[1][4], QStringLiteral("Unchanged, skipped"));
        EXPECT_EQ(s.previewTexts()[2][2], QStringLiteral("\u2014"));
        EXPECT_EQ(s.previewTexts()[2][4], QStringLiteral("Excluded"));
        EXPECT_EQ(s.previewTexts()[0][1], QStringLiteral("Exact"));

        s.modeButton(BidEditMode::percent)->click();
        EXPECT_EQ(s.mode(), BidEditMode::percent);
        EXPECT_EQ(s.unitLabel()->text(), QStringLiteral("%"));
        EXPECT_EQ(s.valueField()->placeholderText(), QStringLiteral("Signed percent, e.g. -10 or 15"));
        QApplication::processEvents();
        EXPECT_TRUE(saveBidGrab(s.grab().toImage(),
                                QStringLiteral("change-bid-") + QString::fromStdString(AppLooks::rawValue(look))));
    }
}

// The preview's rows are painted, not made of widgets: a sheet of 60 keywords holds as many
// widgets as one of 3, and typing a value makes none.
TEST_F(ChangeBidSheetTest, RowsAreNotWidgets) {
    for (AppLook look : AppLooks::allCases()) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        const auto widgetsFor = [&](int count) {
            std::vector<KeywordRankStatus> statuses;
            for (int id = 1; id <= count; ++id)
                statuses.push_back(changeStatus(id, "keyword " + std::to_string(id), "1.00"));
            ChangeBidSheet& s = open(statuses, look);
            const auto before = s.findChildren<QWidget*>().size();
            s.valueField()->setText(QStringLiteral("1.2"));
            s.valueField()->setText(QStringLiteral("1.25"));
            QApplication::processEvents();
            EXPECT_EQ(s.previewTexts().size(), static_cast<std::size_t>(count));
            EXPECT_EQ(s.findChildren<QWidget*>().size(), before) << "typing makes no widgets";
            return before;
        };
        EXPECT_EQ(widgetsFor(60), widgetsFor(3));
        sheet.reset();
    }
}

TEST_F(ChangeBidSheetTest, OpensWithTheValueFieldFocused) {
    for (AppLook look : AppLooks::allCases()) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        ChangeBidSheet& s = open({changeStatus(1, "alpha", "1.00")}, look);
        s.activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(s.focusWidget(), s.valueField());
        sheet.reset();
    }
}

TEST_F(ChangeBidSheetTest, SwitchingLooksKeepsTheTypedValue) {
    ChangeBidSheet& s = open({changeStatus(1, "alpha", "1.00")}, AppLook::classic);
    s.valueField()->setText(QStringLiteral("2"));
    s.setLook(AppLook::bold);
    EXPECT_EQ(s.valueField()->text(), QStringLiteral("2"));
    EXPECT_TRUE(shows(s, QStringLiteral("Change bid")));
    EXPECT_EQ(s.applyButton()->text(), QStringLiteral("Change 1 Bid…"));
}

TEST_F(ChangeBidSheetTest, TestModeApplyShowsTestBidsInBothModelsAndTheResults) {
    session().rank()->setResult(checkResult({changeStatus(1, "alpha", "1.00"), changeStatus(2, "beta", "1.00")}));
    ChangeBidSheet& s = open(session().rank()->result()->statuses, AppLook::calm);
    s.valueField()->setText(QStringLiteral("+0.25"));
    s.setMode(BidEditMode::amount);
    s.applyButton()->click();
    ASSERT_NE(s.confirmation(), nullptr);
    EXPECT_EQ(s.confirmation()->text(), QStringLiteral("Change 2 bids?"));
    EXPECT_TRUE(s.confirmation()->informativeText().endsWith(QStringLiteral("\nTest mode: nothing is really sent.")));
    QAbstractButton* update = nullptr;
    for (QAbstractButton* button : s.confirmation()->buttons()) {
        if (s.confirmation()->buttonRole(button) == QMessageBox::DestructiveRole) update = button;
    }
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->text(), QStringLiteral("Change 2 Bids"));
    update->click();
    ASSERT_TRUE(waitFor([&] { return s.results() && !s.applying(); }));
    EXPECT_EQ(session().campaigns()->testBids()->bids(),
              (std::map<std::int64_t, Money>{{1, Money("1.25", "USD")}, {2, Money("1.25", "USD")}}));
    EXPECT_EQ(session().bids()->testBidIds(), (std::set<std::int64_t>{1, 2}));
    EXPECT_EQ(service->checkCount(), 0u) << "no refresh in test mode";
    ASSERT_NE(s.resultsView(), nullptr);
    EXPECT_TRUE(shows(s, QStringLiteral("2 bids changed in test mode: shown in the table until the next refresh, "
                                        "Apple Ads was not changed.")));
    EXPECT_TRUE(s.doneButton()->isVisible());
    EXPECT_FALSE(s.applyButton()->isVisible());
    EXPECT_TRUE(s.verdicts().empty());
}

TEST_F(ChangeBidSheetTest, TheTestModeResultTitleShowsWholeAtTheSmallestSize) {
    const QString title = QStringLiteral(
        "1 bid changed in test mode: shown in the table until the next refresh, Apple Ads was not changed.");
    for (AppLook look : AppLooks::allCases()) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        session().rank()->setResult(checkResult({changeStatus(1, "alpha", "1.00")}));
        ChangeBidSheet& s = open(session().rank()->result()->statuses, look);
        s.resize(s.minimumSize());
        s.valueField()->setText(QStringLiteral("1.40"));
        s.apply(s.plan());
        ASSERT_TRUE(waitFor([&] { return s.results() && !s.applying(); }));
        QApplication::processEvents();
        QLabel* shown = nullptr;
        for (QLabel* label : s.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&s) && label->text() == title) shown = label;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(showsWholeText(*shown)) << shown->width() << "x" << shown->height();
        EXPECT_LE(s.width(), s.minimumWidth()) << "the title wraps rather than widening the sheet";
        sheet.reset();
    }
}

TEST_F(ChangeBidSheetTest, ClosingTheSheetDoesNotStopTheApply) {
    session().rank()->setResult(checkResult({changeStatus(1, "alpha", "1.00")}));
    ChangeBidSheet& s = open(session().rank()->result()->statuses, AppLook::classic);
    s.valueField()->setText(QStringLiteral("1.40"));
    s.apply(s.plan());
    sheet.reset();
    ASSERT_TRUE(waitFor([&] { return session().bids()->testBidIds().count(1) == 1; }));
    ASSERT_EQ(session().bids()->history().entries.size(), 1u);
    EXPECT_TRUE(session().bids()->history().entries[0].isTest);
}

TEST_F(ChangeBidSheetTest, ReturnAsksForConfirmationAndEscapeCloses) {
    ChangeBidSheet& s = open({changeStatus(1, "alpha", "1.00")}, AppLook::classic);
    s.activateWindow();
    s.valueField()->setFocus();
    QTest::keyClick(s.valueField(), Qt::Key_Return);
    EXPECT_EQ(s.confirmation(), nullptr) << "nothing to change yet";
    s.valueField()->setText(QStringLiteral("2"));
    QTest::keyClick(s.valueField(), Qt::Key_Return);
    ASSERT_NE(s.confirmation(), nullptr);
    s.confirmation()->reject();
    QTest::keyClick(s.valueField(), Qt::Key_Return);
    ASSERT_NE(s.confirmation(), nullptr);
    EXPECT_TRUE(s.confirmation()->isVisible()) << "a cancelled confirmation can be asked for again";
    s.confirmation()->reject();
    QApplication::processEvents();
    QTest::keyClick(s.valueField(), Qt::Key_Escape);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.result(), QDialog::Rejected);
}

TEST_F(ChangeBidSheetTest, HiddenNamesScrubFreeTexts) {
    mask.setEnabled(true);
    mask.keyword("secret words");
    const std::string failure = "Keyword secret words was refused";
    EXPECT_FALSE(BidSheetChrome::scrubbed(failure, &mask).contains(QStringLiteral("secret words")));
    EXPECT_TRUE(BidSheetChrome::scrubbed("", &mask).isEmpty());
    mask.setEnabled(false);
    EXPECT_EQ(BidSheetChrome::scrubbed(failure, &mask).toStdString(), failure) << "names shown";
}

TEST_F(ChangeBidSheetTest, TheConfirmationShowsAKeywordAsPlainText) {
    ChangeBidSheet& s = open({changeStatus(1, "<b>loud</b>", "1.00")}, AppLook::classic);
    s.setValueText(QStringLiteral("2"));
    s.confirm();
    ASSERT_NE(s.confirmation(), nullptr);
    EXPECT_TRUE(s.confirmation()->informativeText().contains(QStringLiteral("<b>loud</b>")));
    auto* informative = s.confirmation()->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    s.confirmation()->reject();
}

TEST_F(ChangeBidSheetTest, HiddenNamesMaskTheKeywords) {
    mask.setEnabled(true);
    ChangeBidSheet& s = open({changeStatus(1, "secret words", "1.00")}, AppLook::calm);
    s.valueField()->setText(QStringLiteral("2"));
    EXPECT_NE(s.previewTexts()[0][0], QStringLiteral("secret words"));
    EXPECT_EQ(s.previewTexts()[0][0], QString::fromStdString(mask.keyword("secret words")));
}

// A change sheet that sends as the root model's flag says, to an Apple Ads whose requests
// wait at a gate and then fail.
class BidSheetTestModeTest : public CreateFixture {
protected:
    ~BidSheetTestModeTest() override {
        sheet.reset();
        settle();
    }

    ChangeBidSheet& open(AppLook look) {
        session().rank()->setResult(checkResult({changeStatus(1, "alpha", "1.00")}));
        sheet = std::make_unique<ChangeBidSheet>(ChangeBidRequest(session().rank()->result()->statuses), &session(),
                                                 &mask, look, nullptr);
        sheet->show();
        return *sheet;
    }

    // Sets every bid to 1.50 and says yes to the question.
    static void apply(ChangeBidSheet& s) {
        s.valueField()->setText(QStringLiteral("1.50"));
        s.applyButton()->click();
        ASSERT_NE(s.confirmation(), nullptr);
        for (QAbstractButton* button : s.confirmation()->buttons()) {
            if (s.confirmation()->buttonRole(button) == QMessageBox::DestructiveRole) button->click();
        }
        ASSERT_TRUE(s.applying());
    }

    static bool showsTestMode(const ChangeBidSheet& s) {
        for (const QLabel* label : s.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&s) && label->text() == WarnNote::testModeText()) return true;
        }
        return false;
    }

    std::unique_ptr<ChangeBidSheet> sheet;
};

TEST_F(BidSheetTestModeTest, TheFooterSwitchShowsAndSetsTheRootModelsFlagInEveryLook) {
    for (AppLook look : AppLooks::allCases()) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        appModel().setDryRun(false);
        ChangeBidSheet& s = open(look);
        QCheckBox* box = s.testModeSwitch();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Test mode (send nothing)");
        EXPECT_TRUE(box->isVisibleTo(&s));
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(showsTestMode(s));

        box->click();
        EXPECT_TRUE(appModel().dryRun());
        EXPECT_TRUE(showsTestMode(s)) << "the header's label follows at once";
        appModel().setDryRun(false);
        EXPECT_FALSE(box->isChecked()) << "a change made elsewhere shows here";
        EXPECT_FALSE(showsTestMode(s));
        sheet.reset();
    }
}

TEST_F(BidSheetTestModeTest, ALiveApplyStaysLiveWhenTestModeIsTurnedOnMidway) {
    reloadGate.close();
    appModel().setDryRun(false);
    ChangeBidSheet& s = open(AppLook::calm);
    apply(s);
    ASSERT_TRUE(waitFor([&] { return reloadGate.someoneWaits(); })) << "the live update is on its way to Apple";
    EXPECT_FALSE(s.testModeSwitch()->isEnabled()) << "the switch is for the next apply";

    appModel().setDryRun(true);
    EXPECT_TRUE(s.testModeSwitch()->isChecked());
    EXPECT_FALSE(showsTestMode(s)) << "the running apply is live";
    reloadGate.open();
    // A live apply checks the rank again afterwards.
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1; }));
    service->failCheck(0, "not needed");
    ASSERT_TRUE(waitFor([&] { return !s.applying(); }));
    ASSERT_TRUE(s.results());
    EXPECT_FALSE(showsTestMode(s));
    EXPECT_FALSE(s.testModeSwitch()->isVisibleTo(&s)) << "nothing is left to send";
    EXPECT_TRUE(session().campaigns()->testBids()->bids().empty()) << "no test bids from a live apply";
    EXPECT_GE(reloads(), 1u);
}

TEST_F(BidSheetTestModeTest, ATestApplyStaysATestWhenTestModeIsTurnedOffMidway) {
    appModel().setDryRun(true);
    ChangeBidSheet& s = open(AppLook::classic);
    apply(s);
    // Before its results come back to the sheet.
    appModel().setDryRun(false);
    EXPECT_TRUE(showsTestMode(s));
    ASSERT_TRUE(waitFor([&] { return !s.applying(); }));
    ASSERT_TRUE(s.results());
    EXPECT_TRUE(showsTestMode(s));
    settle();
    // Test mode is over: no screen shows the test amount, which a live change would start from.
    EXPECT_TRUE(session().campaigns()->testBids()->bids().empty());
    EXPECT_TRUE(session().bids()->testBidIds().empty());
    EXPECT_EQ(session().rank()->result()->statuses[0].currentBid, Money("1.00", "USD"));
    EXPECT_TRUE(session().bids()->history().entries.empty());
    EXPECT_EQ(reloads(), 0u) << "nothing went to Apple";
    EXPECT_EQ(service->checkCount(), 0u);
}

TEST_F(BidSheetTestModeTest, LeavingTestModePutsApplesBidsBackAndALiveChangeStartsFromThem) {
    appModel().setDryRun(true);
    apply(open(AppLook::classic));
    ASSERT_TRUE(waitFor([&] { return !sheet->applying(); }));
    settle();
    ASSERT_EQ(session().rank()->result()->statuses[0].currentBid, Money("1.50", "USD"));
    ASSERT_EQ(session().campaigns()->testBids()->bids().size(), 1u);

    // The next sheet opens on what the rows show, the test amount; its own switch ends test mode.
    ChangeBidSheet next(ChangeBidRequest(session().rank()->result()->statuses), &session(), &mask, AppLook::calm,
                        nullptr);
    next.setMode(BidEditMode::percent);
    next.setValueText(QStringLiteral("10"));
    ASSERT_EQ(next.plan().changes().size(), 1u);
    EXPECT_EQ(next.plan().changes()[0].oldBid, Money("1.50", "USD"));
    next.testModeSwitch()->click();
    ASSERT_FALSE(appModel().dryRun());

    // Every screen shows Apple's bid again, and nothing of the test is left.
    EXPECT_EQ(session().rank()->result()->statuses[0].currentBid, Money("1.00", "USD"));
    EXPECT_TRUE(session().bids()->testBidIds().empty());
    EXPECT_TRUE(session().campaigns()->testBids()->bids().empty());
    EXPECT_TRUE(session().bids()->history().entries.empty());
    const std::vector<BidChange> changes = next.plan().changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].oldBid, Money("1.00", "USD"));
    EXPECT_EQ(changes[0].newBid, Money("1.10", "USD"));
}

}  // namespace
}  // namespace zentor::test
