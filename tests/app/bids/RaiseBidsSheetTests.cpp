#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include "Zentor/bids/BidCellPainting.h"
#include "Zentor/bids/BidPreviewModel.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/bids/PreviewListView.h"
#include "Zentor/bids/RaiseBidsSheet.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/session/SheetRequests.h"
#include "ZentorCore/bids/BidHistoryText.h"
#include "ZentorCore/bids/RaiseExplain.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "app/bids/BidGrab.h"
#include "helpers/ScopedICULocale.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentor::test {
namespace {

KeywordRankStatus raiseStatus(std::int64_t id, const std::string& text, const char* bid,
                              std::optional<std::string> country = "US") {
    KeywordRankStatus status = sessionStatus(id, text, RankVerdict::behind(3), std::move(country));
    status.currentBid = Money(bid, "USD");
    status.popularity = 3;
    status.priority = 1;
    return status;
}

BidChange raiseChange(std::int64_t id, const char* newBid) {
    BidChange change;
    change.keywordId = id;
    change.oldBid = Money("1.00", "USD");
    change.newBid = Money(newBid, "USD");
    return change;
}

TEST(RaiseTextTest, CountedTextsForNoneOneAndTwo) {
    struct Case {
        std::size_t n;
        const char* primary;
        const char* title;
        const char* button;
    };
    const std::vector<Case> cases{{0, "Raise Bids…", "Update 0 bids?", "Update 0 bids"},
                                  {1, "Raise 1 Bid…", "Update 1 bid?", "Update 1 bid"},
                                  {2, "Raise 2 Bids…", "Update 2 bids?", "Update 2 bids"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(RaiseText::primaryLabel(c.n), c.primary);
        EXPECT_EQ(RaiseText::alertTitle(c.n), c.title);
        EXPECT_EQ(RaiseText::alertButton(c.n), c.button);
    }
    const std::string live =
        "This changes 1 live keyword bid in your Apple Ads account.\nUSD 1.00 → 1.10 (+0.10)\n"
        "Bids are set per keyword; the totals add up the current and new bids.";
    EXPECT_EQ(RaiseText::alertMessage({raiseChange(1, "1.10")}, false), live);
    EXPECT_EQ(RaiseText::alertMessage({raiseChange(1, "1.10")}, true), live + "\nTest mode: nothing is really sent.");
    BidChangeResult ok{raiseChange(1, "1.10"), true, std::nullopt, false};
    BidChangeResult refused{raiseChange(2, "1.10"), false, "No", false};
    EXPECT_EQ(RaiseText::testModeText({ok, ok, refused}, true), "2 of 3 bids updated (dry run)");
    EXPECT_FALSE(RaiseText::testModeText({ok}, false));
}

TEST(RaiseTextTest, CeilingReadsCommaAndSpacesAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool invalid;
        std::optional<const char*> value;
    };
    const std::vector<Case> cases{{"", false, std::nullopt},  {"   ", false, std::nullopt}, {"2,90", false, "2.90"},
                                  {" 2.90 ", false, "2.90"},  {"0", true, std::nullopt},    {"-1", true, std::nullopt},
                                  {"abc", true, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RaiseText::Ceiling ceiling = RaiseText::ceiling(c.text);
        EXPECT_EQ(ceiling.invalid, c.invalid);
        EXPECT_EQ(ceiling.value, c.value ? Decimal::parse(*c.value) : std::nullopt);
    }
}

class RaisePreviewTest : public ::testing::Test {
protected:
    RaisePreview make(const std::vector<KeywordRankStatus>& targets, RaiseSettings settings = {}) {
        return RaisePreview::make(targets, settings, history, now, calendar);
    }

    ScopedICULocale locale{"en_US"};
    BidHistory history;
    TimePoint now = *Days::parse("2025-06-10") + std::chrono::hours(12);
    ZonedCalendar calendar{"UTC"};
};

TEST_F(RaisePreviewTest, AnInvalidCeilingLeavesOnlySkippedRows) {
    for (const char* text : {"0", "-1", "abc"}) {
        SCOPED_TRACE(text);
        RaiseSettings settings;
        settings.maxBidText = text;
        const RaisePreview preview = make({raiseStatus(1, "alpha", "1.00"), raiseStatus(2, "beta", "1.00")}, settings);
        EXPECT_TRUE(preview.ceilingInvalid);
        EXPECT_TRUE(preview.changes.empty());
        EXPECT_EQ(preview.footerText, "Fix the ceiling to see the new bids");
        ASSERT_EQ(preview.rows.size(), 2u);
        for (const RaiseRow& row : preview.rows) {
            EXPECT_FALSE(row.newBid);
            EXPECT_TRUE(row.skip.has_value());
        }
    }
    RaiseSettings comma;
    comma.maxBidText = "1,05";
    const RaisePreview capped = make({raiseStatus(1, "alpha", "1.00")}, comma);
    ASSERT_EQ(capped.changes.size(), 1u);
    EXPECT_EQ(capped.changes[0].newBid, Money("1.05", "USD"));
    EXPECT_EQ(capped.rows[0].cap.kind, BidCap::Kind::ceiling);
}

TEST_F(RaisePreviewTest, OneRowPerKeywordWithItsCountriesAndTheFirstTargetsSkip) {
    const RaisePreview preview = make({raiseStatus(1, "alpha", "1.00", "US"), raiseStatus(1, "alpha", "1.00", "DE"),
                                       raiseStatus(1, "alpha", "1.00", "FR"), raiseStatus(2, "beta", "1.00", "GB"),
                                       raiseStatus(2, "beta", "1.00", "US")},
                                      RaiseSettings{10, "", 30, 4, true});
    // Popularity 3 is below 4: nothing is raised and each keyword keeps one row.
    ASSERT_EQ(preview.rows.size(), 2u);
    EXPECT_EQ(preview.rows[0].country, "US");
    EXPECT_EQ(preview.rows[1].country, "GB");

    const RaisePreview raised = make({raiseStatus(1, "alpha", "1.00", "US"), raiseStatus(1, "alpha", "1.00", "DE"),
                                      raiseStatus(1, "alpha", "1.00", "FR")});
    ASSERT_EQ(raised.rows.size(), 1u);
    EXPECT_EQ(raised.rows[0].country, "DE, FR, US");
    EXPECT_EQ(raised.rows[0].newBid, Money("1.10", "USD"));
    EXPECT_EQ(raised.footerText, "1 bid will change · total +$0.10/tap");
}

TEST_F(RaisePreviewTest, RecentRaisesAreSkippedUnlessTurnedOff) {
    BidChangeResult earlier{raiseChange(1, "1.00"), true, std::nullopt, false};
    earlier.change.oldBid = Money("0.90", "USD");
    history.record({earlier}, now - std::chrono::hours(72), "2025-06-07", false);
    const std::vector<KeywordRankStatus> targets{raiseStatus(1, "alpha", "1.00")};

    const RaisePreview skipping = make(targets);
    EXPECT_TRUE(skipping.changes.empty());
    ASSERT_EQ(skipping.rows.size(), 1u);
    EXPECT_EQ(skipping.rows[0].skip, "Raised recently, skipped");
    ASSERT_TRUE(skipping.rows[0].recentNote);
    EXPECT_EQ(*skipping.rows[0].recentNote, "Raised 3 days ago, results may not be in yet");
    EXPECT_EQ(skipping.split.skipped.size(), 1u);
    EXPECT_TRUE(skipping.recentHint.has_value());

    const RaisePreview including = make(targets, RaiseSettings{10, "", 30, 1, false});
    ASSERT_EQ(including.changes.size(), 1u);
    EXPECT_FALSE(including.rows[0].skip);
    EXPECT_EQ(including.rows[0].recentNote, skipping.rows[0].recentNote);
    EXPECT_FALSE(including.recentHint);
}

TEST_F(RaisePreviewTest, StatsTakeTheFirstOfEqualHighestBids) {
    const RaisePreview preview = make({raiseStatus(1, "alpha", "2.00"), raiseStatus(2, "beta", "2.00")});
    ASSERT_EQ(preview.stats.size(), 3u);
    EXPECT_EQ(preview.stats[0], (std::pair<std::string, std::string>{"2 bids", "will go up"}));
    EXPECT_EQ(preview.stats[1].second, "more per tap in total");
    EXPECT_EQ(preview.stats[1].first.find("/tap"), std::string::npos);
    EXPECT_EQ(preview.stats[2], (std::pair<std::string, std::string>{formatMoney("2.20", "USD"), "highest new bid"}));
}

class RaiseBidsSheetTest : public SessionFixture {
protected:
    RaiseBidsSheet& open(std::vector<KeywordRankStatus> targets, AppLook look) {
        sheet = std::make_unique<RaiseBidsSheet>(std::move(targets), &session(), &mask, look, nullptr,
                                                 [this] { return dryRun; });
        sheet->resize(900, 620);
        sheet->show();
        return *sheet;
    }
    ~RaiseBidsSheetTest() override {
        sheet.reset();
        settle();
    }

    ScopedICULocale locale{"en_US"};
    bool dryRun = true;
    std::unique_ptr<RaiseBidsSheet> sheet;
};

TEST_F(RaiseBidsSheetTest, EveryLookPreviewsFlagsABadCeilingAndSavesAGrab) {
    for (AppLook look : AppLooks::allCases()) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        RaiseBidsSheet& s = open({raiseStatus(1, "alpha", "1.00"), raiseStatus(2, "beta", "2.00")}, look);
        EXPECT_EQ(s.minimumHeight(), 560);
        EXPECT_EQ(s.primaryButton()->text(), QStringLiteral("Raise 2 Bids…"));
        EXPECT_TRUE(s.primaryButton()->isEnabled());
        EXPECT_EQ(s.exactButton()->toolTip(),
                  QStringLiteral("Type the new bid yourself. No ceiling or per-run limit."));
        QApplication::processEvents();
        EXPECT_TRUE(saveBidGrab(s.grab().toImage(),
                                QStringLiteral("raise-") + QString::fromStdString(AppLooks::rawValue(look))));

        s.ceilingField()->setText(QStringLiteral("abc"));
        EXPECT_TRUE(s.preview().ceilingInvalid);
        EXPECT_FALSE(s.primaryButton()->isEnabled());
        EXPECT_EQ(s.primaryButton()->text(), QStringLiteral("Raise Bids…"));
        EXPECT_TRUE(s.emptyState()->isVisibleTo(&s));
        EXPECT_NE(s.ceilingTitle()->palette().color(QPalette::WindowText), s.palette().color(QPalette::WindowText));
        if (look != AppLook::bold) {
            EXPECT_TRUE(s.footerLabel()->text().contains(QStringLiteral("Fix the ceiling to see the new bids")));
        }
        s.ceilingField()->setText(QStringLiteral("2,90"));
        EXPECT_FALSE(s.preview().ceilingInvalid);
        EXPECT_FALSE(s.emptyState()->isVisibleTo(&s));
    }
}

// The sheet opens at the height its preview rows need, up to the screen's available height
// (the offscreen screen's is 800 px, which 29 rows pass).
TEST_F(RaiseBidsSheetTest, OpensTallEnoughForItsRowsUpToTheScreen) {
    const int available = QApplication::primaryScreen()->availableGeometry().height();
    for (AppLook look : {AppLook::calm, AppLook::bold}) {
        for (int count : {2, 29}) {
            SCOPED_TRACE(AppLooks::rawValue(look) + ", " + std::to_string(count) + " rows");
            std::vector<KeywordRankStatus> targets;
            for (int id = 1; id <= count; ++id)
                targets.push_back(raiseStatus(id, "keyword " + std::to_string(id), "1.00"));
            sheet = std::make_unique<RaiseBidsSheet>(std::move(targets), &session(), &mask, look, nullptr,
                                                     [this] { return dryRun; });
            sheet->show();
            QApplication::processEvents();
            PreviewListView* list = nullptr;
            for (PreviewListView* shown : sheet->findChildren<PreviewListView*>()) {
                if (shown->isVisibleTo(sheet.get())) list = shown;
            }
            ASSERT_NE(list, nullptr);
            const bool allRowsShow = list->verticalScrollBar()->maximum() == 0;
            if (count == 2) {
                EXPECT_TRUE(allRowsShow);
                EXPECT_LT(sheet->height(), available);
            } else {
                EXPECT_FALSE(allRowsShow);
                EXPECT_EQ(sheet->height(), std::max(sheet->minimumHeight(), available))
                    << "as tall as the screen allows";
            }
            sheet.reset();
        }
    }
}

// A keyword raised in three countries: its country cell shows whole codes within the column,
// never a code cut to look like another, and names them all in its tooltip.
TEST_F(RaiseBidsSheetTest, CountryCellsKeepWholeCodes) {
    const std::vector<KeywordRankStatus> targets{raiseStatus(1, "alpha", "1.00", "ES"),
                                                 raiseStatus(1, "alpha", "1.00", "IT"),
                                                 raiseStatus(1, "alpha", "1.00", "JP")};
    const auto wholeCodes = [](const QString& shown) {
        QStringList parts = shown.split(QStringLiteral(", "));
        if (parts.last() == QStringLiteral("\u2026")) parts.removeLast();
        const QStringList all{QStringLiteral("ES"), QStringLiteral("IT"), QStringLiteral("JP")};
        return !parts.isEmpty() && parts == all.mid(0, parts.size());
    };
    {
        SCOPED_TRACE("calm");
        RaiseBidsSheet& s = open(targets, AppLook::calm);
        auto* list = s.findChild<PreviewListView*>();
        ASSERT_NE(list, nullptr);
        auto* rows = qobject_cast<const BidPreviewModel*>(list->model());
        ASSERT_NE(rows, nullptr);
        const PreviewCell cell = rows->line(0)[RaisePreviewModel::country];
        EXPECT_EQ(cell.toolTip, QStringLiteral("ES, IT, JP"));
        const QFont font = pixelFont(cell.size);
        const QString shown = BidCellPainting::shownText(cell, font, cell.width);
        EXPECT_TRUE(wholeCodes(shown)) << shown.toStdString();
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(shown), cell.width);
    }
    {
        SCOPED_TRACE("classic");
        RaiseBidsSheet& s = open(targets, AppLook::classic);
        auto* table = s.findChild<QTableView*>();
        ASSERT_NE(table, nullptr);
        auto* rows = qobject_cast<const BidPreviewModel*>(table->model());
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->data(rows->index(0, RaisePreviewModel::country), Qt::ToolTipRole).toString(),
                  QStringLiteral("ES, IT, JP"));
        const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
        const int room = table->columnWidth(RaisePreviewModel::country) - 2 * margin;
        const QString shown =
            BidCellPainting::shownText(rows->tableCell(0, RaisePreviewModel::country), table->font(), room);
        EXPECT_TRUE(wholeCodes(shown)) << shown.toStdString();
        EXPECT_LE(QFontMetrics(table->font()).horizontalAdvance(shown), room);
    }
}

// The preview's rows are painted, not made of widgets: a sheet of 60 keywords holds as many
// widgets as one of 3, and stepping the raise makes none.
TEST_F(RaiseBidsSheetTest, RowsAreNotWidgets) {
    for (AppLook look : AppLooks::allCases()) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        const auto widgetsFor = [&](int count) {
            std::vector<KeywordRankStatus> targets;
            for (int id = 1; id <= count; ++id)
                targets.push_back(raiseStatus(id, "keyword " + std::to_string(id), "1.00"));
            RaiseBidsSheet& s = open(targets, look);
            const auto before = s.findChildren<QWidget*>().size();
            s.setStepPercent(12);
            s.setMaxIncrease(15);
            QApplication::processEvents();
            EXPECT_EQ(s.preview().rows.size(), static_cast<std::size_t>(count));
            EXPECT_EQ(s.findChildren<QWidget*>().size(), before) << "a new step makes no widgets";
            return before;
        };
        EXPECT_EQ(widgetsFor(60), widgetsFor(3));
        sheet.reset();
    }
}

TEST_F(RaiseBidsSheetTest, CalmLimitColumnOnlyWhenARowIsCapped) {
    RaiseBidsSheet& s = open({raiseStatus(1, "alpha", "1.00")}, AppLook::calm);
    EXPECT_FALSE(s.limitColumnShown());
    EXPECT_FALSE(s.previewColumns().contains(QStringLiteral("Limit")));
    s.ceilingField()->setText(QStringLiteral("1.05"));
    EXPECT_TRUE(s.limitColumnShown());
    EXPECT_TRUE(s.previewColumns().contains(QStringLiteral("Limit")));
}

// The skip's count found and the ceiling's caption read as each look words them, and follow
// the settings.
TEST_F(RaiseBidsSheetTest, SettingsWordTheSkipAndTheCeilingAsTheLookSays) {
    session().bids()->record({BidChangeResult{raiseChange(1, "1.10"), true, std::nullopt, false}}, false);
    const QString label = QString::fromStdString(BidHistoryText::skipToggleLabel(RaiseText::recentDays));
    const QString found = QString::fromStdString(RaiseExplain::recentFoundText(1).value_or("?"));
    struct Case {
        AppLook look;
        QString withFound;
        QString noneFound;
    };
    const std::vector<Case> cases{{AppLook::classic, found, QString()},
                                  {AppLook::calm, label + QStringLiteral(" ") + found, label},
                                  {AppLook::bold, found, QStringLiteral("None found")}};
    const auto labelReading = [](const RaiseBidsSheet& s, const QString& text) -> QLabel* {
        for (QLabel* shown : s.findChildren<QLabel*>()) {
            if (shown->text() == text && shown->isVisibleTo(&s)) return shown;
        }
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AppLooks::rawValue(c.look));
        RaiseBidsSheet& s = open({raiseStatus(1, "alpha", "1.00"), raiseStatus(2, "beta", "1.00")}, c.look);
        QLabel* detail = labelReading(s, c.withFound);
        ASSERT_NE(detail, nullptr);
        // A week on, the raise is no longer recent: the next edit finds none.
        clock.advance(std::chrono::hours(24 * 8));
        s.setStepPercent(12);
        EXPECT_EQ(detail->text(), c.noneFound);
        clock.advance(-std::chrono::hours(24 * 8));

        const QString caption = QString::fromUtf8(BidSheetLook::of(c.look).settings.ceilingCaption);
        QLabel* ceilingCaption = labelReading(s, caption);
        ASSERT_NE(ceilingCaption, nullptr);
        s.ceilingField()->setText(QStringLiteral("abc"));
        EXPECT_EQ(ceilingCaption->text(), QStringLiteral("Type a number, or leave it empty for no ceiling."));
        s.ceilingField()->setText(QString());
        EXPECT_EQ(ceilingCaption->text(), caption);
    }
}

TEST_F(RaiseBidsSheetTest, BoldStepButtonsStopAtTheBounds) {
    RaiseBidsSheet& s = open({raiseStatus(1, "alpha", "1.00")}, AppLook::bold);
    s.setStepPercent(2);
    ASSERT_TRUE(s.minusButton()->isEnabled());
    s.minusButton()->click();
    EXPECT_EQ(s.settings().stepPercent, 1);
    EXPECT_FALSE(s.minusButton()->isEnabled());
    EXPECT_TRUE(s.plusButton()->isEnabled());
    s.setStepPercent(99);
    s.plusButton()->click();
    EXPECT_EQ(s.settings().stepPercent, 100);
    EXPECT_FALSE(s.plusButton()->isEnabled());
    EXPECT_TRUE(s.minusButton()->isEnabled());
}

TEST_F(RaiseBidsSheetTest, ExactBidsOpenTheChangeSheetForTheSameStatusesAfterAPause) {
    const std::vector<KeywordRankStatus> targets{raiseStatus(1, "alpha", "1.00"),
                                                 raiseStatus(1, "alpha", "1.00", "DE")};
    session().sheets()->setRaiseTargets(targets);
    RaiseBidsSheet& s = open(targets, AppLook::classic);
    s.exactButton()->click();
    EXPECT_FALSE(session().sheets()->raiseTargets());
    EXPECT_FALSE(session().sheets()->changeBidRequest()) << "not before the closing sheet is gone";
    ASSERT_TRUE(waitFor([&] { return session().sheets()->changeBidRequest().has_value(); }));
    EXPECT_EQ(session().sheets()->changeBidRequest()->targets, ChangeBidRequest(targets).targets);
}

TEST_F(RaiseBidsSheetTest, TestModeApplyKeepsItsTestEntriesAndShowsTheDryRunText) {
    session().rank()->setResult(checkResult({raiseStatus(1, "alpha", "1.00")}));
    RaiseBidsSheet& s = open(session().rank()->result()->statuses, AppLook::bold);
    s.primaryButton()->click();
    ASSERT_NE(s.confirmation(), nullptr);
    EXPECT_EQ(s.confirmation()->text(), QStringLiteral("Update 1 bid?"));
    QAbstractButton* update = nullptr;
    for (QAbstractButton* button : s.confirmation()->buttons()) {
        if (s.confirmation()->buttonRole(button) == QMessageBox::DestructiveRole) update = button;
    }
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->text(), QStringLiteral("Update 1 bid"));
    update->click();
    ASSERT_TRUE(waitFor([&] { return !s.applying(); }));
    ASSERT_TRUE(waitFor([&] { return s.resultsView() != nullptr; }));
    settle();
    // No refresh follows a test-mode raise: it would drop the test entries just made, and
    // with them the table's marks and the notes.
    EXPECT_EQ(service->checkCount(), 0u);
    ASSERT_EQ(session().bids()->history().entries.size(), 1u);
    EXPECT_TRUE(session().bids()->history().entries[0].isTest);
    // The rows show the test amount with its mark, as after a test change.
    ASSERT_TRUE(s.results() && s.results()->size() == 1u);
    const Money raised = s.results()->front().change.newBid;
    EXPECT_NE(raised, Money("1.00", "USD"));
    const std::vector<KeywordRow>& rows = session().keywordRows()->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status->currentBid, raised);
    EXPECT_EQ(session().bids()->testBidIds(), (std::set<std::int64_t>{1}));
    EXPECT_EQ(session().campaigns()->testBids()->bids(), (std::map<std::int64_t, Money>{{1, raised}}));
    EXPECT_TRUE(s.doneButton()->isVisible());
    EXPECT_FALSE(s.exactButton()->isVisible());
    bool shown = false;
    for (const QLabel* label : s.resultsView()->findChildren<QLabel*>()) {
        shown = shown || label->text() == QStringLiteral("1 of 1 bid updated (dry run)");
    }
    EXPECT_TRUE(shown);
    QApplication::processEvents();
    // The results take the page down to the footer.
    const int resultsBottom = s.resultsView()->mapTo(&s, QPoint(0, s.resultsView()->height())).y();
    EXPECT_LE(s.doneButton()->mapTo(&s, QPoint()).y() - resultsBottom, 40);
    EXPECT_TRUE(saveBidGrab(s.grab().toImage(), QStringLiteral("raise-bold-done")));
}

TEST_F(RaiseBidsSheetTest, TheConfirmedChangesAreSentEvenWhenTheHistoryMovesBeforeTheClick) {
    session().rank()->setResult(checkResult({raiseStatus(1, "alpha", "1.00"), raiseStatus(2, "beta", "1.00")}));
    RaiseBidsSheet& s = open(session().rank()->result()->statuses, AppLook::classic);
    s.primaryButton()->click();
    ASSERT_NE(s.confirmation(), nullptr);
    EXPECT_EQ(s.confirmation()->text(), QStringLiteral("Update 2 bids?"));

    // Another window raises "beta" while the question is open: the live preview now skips it.
    session().bids()->record({BidChangeResult{raiseChange(2, "1.05"), true, std::nullopt, false}}, false);
    ASSERT_EQ(s.preview().changes.size(), 1u);

    QAbstractButton* update = nullptr;
    for (QAbstractButton* button : s.confirmation()->buttons()) {
        if (s.confirmation()->buttonRole(button) == QMessageBox::DestructiveRole) update = button;
    }
    ASSERT_NE(update, nullptr);
    update->click();
    ASSERT_TRUE(waitFor([&] { return !s.applying(); }));
    std::vector<std::int64_t> sent;
    for (const BidHistoryEntry& entry : session().bids()->history().entries) {
        if (entry.isTest) sent.push_back(entry.keywordId);
    }
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::int64_t>{1, 2})) << "both confirmed raises are sent";
}

// On a laptop's screen the sheet keeps within the room the screen leaves under the window's
// title bar: its footer buttons stay in it, and the list scrolls instead.
TEST_F(RaiseBidsSheetTest, FitsTheScreenLessTheWindowFrame) {
    const QMargins titleBar(0, 37, 0, 0);
    std::vector<KeywordRankStatus> targets;
    for (int id = 1; id <= 200; ++id) targets.push_back(raiseStatus(id, "keyword " + std::to_string(id), "1.00"));
    for (AppLook look : AppLooks::allCases()) {
        for (const QSize screen : {QSize(1600, 1000), QSize(1366, 768), QSize(1100, 640)}) {
            SCOPED_TRACE(AppLooks::rawValue(look) + " " + std::to_string(screen.width()) + "x" +
                         std::to_string(screen.height()));
            // The desktop's panel takes the top 32 pixels.
            const QRect available(0, 32, screen.width(), screen.height() - 32);
            const int room = available.height() - titleBar.top();
            sheet =
                std::make_unique<RaiseBidsSheet>(targets, &session(), &mask, look, nullptr, [this] { return dryRun; });
            sheet->fitWithin(available, titleBar);
            sheet->show();
            QApplication::processEvents();
            EXPECT_LE(sheet->height(), room);
            // The lists of the calm and bold looks ask for the height of all their rows.
            if (look != AppLook::classic) EXPECT_EQ(sheet->height(), room) << "as tall as the room allows";
            EXPECT_LE(sheet->layout()->totalMinimumSize().height(), sheet->height()) << "nothing is squeezed";
            QPushButton* primary = sheet->primaryButton();
            EXPECT_LE(primary->mapTo(sheet.get(), QPoint(0, primary->height())).y(), sheet->height());
            PreviewListView* list = nullptr;
            for (PreviewListView* shown : sheet->findChildren<PreviewListView*>()) {
                if (shown->isVisibleTo(sheet.get())) list = shown;
            }
            auto* table = sheet->findChild<QTableView*>();
            QAbstractScrollArea* rows = list ? static_cast<QAbstractScrollArea*>(list) : table;
            ASSERT_NE(rows, nullptr);
            EXPECT_GT(rows->verticalScrollBar()->maximum(), 0) << "the rows scroll";
            sheet.reset();
        }
    }
}

TEST_F(RaiseBidsSheetTest, ApplyingNoChangesSendsNothing) {
    session().rank()->setResult(checkResult({raiseStatus(1, "alpha", "1.00")}));
    RaiseBidsSheet& s = open(session().rank()->result()->statuses, AppLook::calm);
    s.apply({});
    EXPECT_FALSE(s.applying());
    settle();
    EXPECT_EQ(service->checkCount(), 0u);
    EXPECT_TRUE(session().bids()->history().entries.empty());
    EXPECT_EQ(s.resultsView(), nullptr);
}

}  // namespace
}  // namespace zentor::test
