#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "Zentor/look/BidChangedMark.h"
#include "Zentor/look/widgets/PriorityRowLayout.h"
#include "Zentor/rank/KeywordBottomBar.h"
#include "Zentor/rank/KeywordTableModel.h"
#include "Zentor/rank/RankCalmTable.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SheetRequests.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class BottomBarFixture : public SessionFixture {
protected:
    void showBarRows() {
        auto a = sessionStatus(1, "shoes", RankVerdict::behind(3), "US");
        a.currentBid = Money{"1.50", "USD"};
        auto b = sessionStatus(2, "boots", RankVerdict::lowShare(), "US");
        session().rank()->setResult(checkResult({a, b}));
        settle();
    }
};

TEST_F(BottomBarFixture, CountsAndButtonsFollowTheSelection) {
    showBarRows();
    RankCalmTable table(session().keywordScreen(), &mask);
    table.resize(1100, 600);
    auto* bar = table.bottomBar();
    EXPECT_EQ(bar->countLabel()->text(), "2 rows");
    EXPECT_FALSE(bar->changeBidsButton()->isEnabled());
    EXPECT_FALSE(bar->raiseSelectedButton()->isEnabled());
    EXPECT_TRUE(bar->markedLabel()->isHidden());
    EXPECT_EQ(bar->hiddenLabel()->text(), QString::fromUtf8("+6 columns hidden \u2014 widen the window"));

    session().screenState()->setSelection({"1|US"});
    EXPECT_EQ(bar->countLabel()->text(), "2 rows, 1 selected");
    EXPECT_TRUE(bar->changeBidsButton()->isEnabled());
    bar->changeBidsButton()->click();
    ASSERT_TRUE(session().sheets()->changeBidRequest());
    ASSERT_EQ(session().sheets()->changeBidRequest()->targets.size(), 1u);
    const auto& target = session().sheets()->changeBidRequest()->targets.front();
    EXPECT_EQ(target.keywordId, 1);
    EXPECT_EQ(target.countries, std::vector<std::string>{"US"});
    EXPECT_EQ(target.current, (Money{"1.50", "USD"}));

    bar->raiseSelectedButton()->click();
    ASSERT_TRUE(session().sheets()->raiseTargets());
    ASSERT_EQ(session().sheets()->raiseTargets()->size(), 1u);
    EXPECT_EQ(session().sheets()->raiseTargets()->front().keywordId, 1);
}

TEST_F(BottomBarFixture, NarrowBarNeedsLittleMoreThanItsButtonsAndFollowsThePalette) {
    showBarRows();
    KeywordBottomBar bar(session().keywordScreen());
    // The captions give way rather than make the bar (and the window) wider than the margins,
    // the counts and the two buttons need.
    const int buttons = bar.changeBidsButton()->sizeHint().width() + bar.raiseSelectedButton()->sizeHint().width();
    EXPECT_LT(bar.minimumSizeHint().width(), buttons + 28 + 5 * 40);

    QPalette dark = bar.palette();
    dark.setColor(QPalette::WindowText, QColor(250, 250, 250));
    bar.setPalette(dark);
    const QColor caption = bar.countLabel()->palette().color(QPalette::WindowText);
    EXPECT_EQ(caption.rgb(), QColor(250, 250, 250).rgb()) << "a new scheme recolours the captions";
    EXPECT_LT(caption.alphaF(), 1.0);
}

// At every width, those of a 1100 or a 1300 point window among them, each caption shows whole
// or not at all ("69 ro…" is never drawn). They give way by priority: the inherited-bid note
// first, then the hidden columns, then the changed bids; the counts always stay.
TEST_F(BottomBarFixture, ANarrowBarDropsWholeCaptionsByPriority) {
    showBarRows();
    KeywordBottomBar bar(session().keywordScreen());
    session().screenState()->setSelection({"1|US"});
    bar.setCounts(69, 3, 6);
    bar.show();
    const std::vector<QLabel*> byPriority{bar.countLabel(), bar.markedLabel(), bar.hiddenLabel(),
                                          bar.findChild<QLabel*>(QStringLiteral("inheritedNote"))};
    ASSERT_NE(byPriority.back(), nullptr);
    int shownBefore = 0;
    for (int width = bar.minimumSizeHint().width(); width <= 1500; width += 5) {
        SCOPED_TRACE(width);
        bar.resize(width, bar.sizeHint().height());
        QApplication::sendPostedEvents();
        int shown = 0;
        for (QLabel* caption : byPriority) {
            if (!caption->isVisible() || caption->width() == 0) continue;
            EXPECT_EQ(caption, byPriority[static_cast<std::size_t>(shown)])
                << caption->objectName().toStdString() << " shows while one before it gave way";
            EXPECT_GE(caption->width(), caption->sizeHint().width()) << caption->text().toStdString() << " is cut";
            EXPECT_LT(caption->geometry().right(), bar.changeBidsButton()->geometry().left());
            ++shown;
        }
        EXPECT_GE(shown, 1) << "the counts stay";
        EXPECT_GE(shown, shownBefore) << "a wider bar shows no fewer captions";
        EXPECT_GE(bar.raiseSelectedButton()->width(), bar.raiseSelectedButton()->sizeHint().width());
        EXPECT_LE(bar.raiseSelectedButton()->geometry().right(), width - 14);
        shownBefore = shown;
    }
    EXPECT_EQ(shownBefore, 4) << "a wide bar shows every caption";
}

TEST(PriorityRowLayoutTest, PartsGiveWayWholeByRank) {
    // Widths 100, 200, 50, 80 with ranks 0, 3, 1, 2, 10 apart: 460 in all.
    const std::vector<int> widths{100, 200, 50, 80};
    const std::vector<int> ranks{0, 3, 1, 2};
    struct Case {
        int room;
        std::vector<bool> kept;
    };
    const std::vector<Case> cases{
        {460, {true, true, true, true}},   {459, {true, false, true, true}},  {250, {true, false, true, true}},
        {249, {true, false, true, false}}, {160, {true, false, true, false}}, {159, {true, false, false, false}},
        {10, {true, false, false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(PriorityRowLayout::kept(widths, ranks, 10, c.room), c.kept) << c.room;
    // Of equal ranks the later part goes first.
    EXPECT_EQ(PriorityRowLayout::kept({50, 50, 50}, {0, 1, 1}, 0, 100), (std::vector<bool>{true, true, false}));
}

TEST_F(BottomBarFixture, WideTableHidesNoColumnsAndSaysNothingAboutThem) {
    showBarRows();
    RankCalmTable table(session().keywordScreen(), &mask);
    table.resize(1700, 600);
    table.show();
    EXPECT_TRUE(table.bottomBar()->hiddenLabel()->isHidden());
    EXPECT_EQ(table.bottomBar()->height(), table.bottomBar()->sizeHint().height()) << "the list takes the height";
}

TEST_F(BottomBarFixture, ATestBidChangeMarksItsRowAndIsCounted) {
    showBarRows();
    RankCalmTable table(session().keywordScreen(), &mask);
    table.resize(1100, 600);
    BidChangeResult result;
    result.change.keywordId = 2;
    result.change.text = "boots";
    result.change.matchType = "EXACT";
    result.change.countries = {"US"};
    result.change.newBid = Money("1.20", "USD");
    result.success = true;
    session().bids()->record({result}, true);
    settle();
    auto* model = table.model();
    EXPECT_EQ(model->markedCount(), 1);
    EXPECT_EQ(table.bottomBar()->markedLabel()->text(),
              QString::fromUtf8("\u00b7 1 with a changed bid (kept until the next report)"));
    EXPECT_FALSE(table.bottomBar()->markedLabel()->isHidden());
    const int verdict = 1;
    EXPECT_EQ(model->data(model->index(model->rowOf("2|US"), verdict), Qt::ToolTipRole).toString(),
              "Test bid, not sent to Apple Ads. Cleared with the next refresh.");
    EXPECT_FALSE(model->data(model->index(model->rowOf("1|US"), verdict), Qt::ToolTipRole).isValid());
}

TEST(BidChangedMarkText, TitleTintAndHelp) {
    BidChangeEntry test;
    test.keywordId = 1;
    test.newBid = Money{"2.00", "USD"};
    test.changedOn = "2025-03-05";
    test.isTest = true;
    EXPECT_EQ(BidChangedMark::title(test), "Test bid");
    EXPECT_EQ(BidChangedMark::tint(test), QColor(255, 149, 0));
    EXPECT_EQ(BidChangedMark::help(test), "Test bid, not sent to Apple Ads. Cleared with the next refresh.");

    BidChangeEntry real = test;
    real.isTest = false;
    real.oldBid = Money{"1.00", "USD"};
    const QString newBid = QString::fromStdString(formatMoney("2.00", "USD"));
    const QString oldBid = QString::fromStdString(formatMoney("1.00", "USD"));
    EXPECT_EQ(BidChangedMark::title(real), "Bid changed");
    EXPECT_EQ(BidChangedMark::tint(real), QColor(0, 122, 255));
    EXPECT_EQ(BidChangedMark::help(real), QString::fromUtf8("Bid changed on 5 Mar: ") + oldBid +
                                              QString::fromUtf8(" \u2192 ") + newBid +
                                              ". Rank and share update with the next weekly report.");

    real.oldBid.reset();
    real.changedOn = "2025-13-05";
    EXPECT_EQ(BidChangedMark::help(real),
              "Bid changed on 2025-13-05: to " + newBid + ". Rank and share update with the next weekly report.");
}

// The painted columns of `image` that hold anything but the background.
int bidMarkPaintedRight(const QImage& image) {
    int right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) right = x;
    return right;
}

TEST(BidChangedMarkPaint, NarrowCellsGetTheIconInsteadOfCutWords) {
    BidChangeEntry entry;
    entry.keywordId = 1;
    entry.newBid = Money{"2.00", "USD"};
    entry.changedOn = "2025-03-05";
    const QSize capsule = BidChangedMark::capsuleSize(entry);
    struct Case {
        int width;
        int paintedAtMost;  // the rightmost column the mark may reach
        bool paintsSomething;
    };
    const Case cases[] = {
        {capsule.width() + 10, capsule.width() - 1, true},             // room for the words
        {capsule.width() - 1, BidChangedMark::compactSide - 1, true},  // only the icon
        {BidChangedMark::compactSide - 1, -1, false},                  // not even the icon
    };
    for (const Case& c : cases) {
        QImage image(200, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            BidChangedMark::paint(painter, QRect(0, 0, c.width, 30), entry);
        }
        const int right = bidMarkPaintedRight(image);
        EXPECT_LE(right, c.paintedAtMost) << "width " << c.width;
        EXPECT_EQ(right >= 0, c.paintsSomething) << "width " << c.width;
    }
}

}  // namespace
}  // namespace zentor::test
