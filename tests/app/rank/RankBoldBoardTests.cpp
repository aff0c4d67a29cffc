#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "Zentor/look/PlainColors.h"
#include "Zentor/rank/BoldBoardHeader.h"
#include "Zentor/rank/BoldBoardModel.h"
#include "Zentor/rank/BoldCardDelegate.h"
#include "Zentor/rank/KeywordBottomBar.h"
#include "Zentor/rank/KeywordRowMenu.h"
#include "Zentor/rank/KeywordTable.h"
#include "Zentor/rank/RankBoldBoard.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SheetRequests.h"
#include "tests/app/helpers/CheckedModel.h"
#include "tests/app/look/LookGrab.h"
#include "tests/app/rank/BoldGrabOutput.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentor::test {
namespace {

using Part = BoldCardDelegate::Part;

class BoldBoardFixture : public SessionFixture {
protected:
    // Two behind rows of one keyword, a low-share row without a country, a leading row.
    void showBoardRows() {
        auto us = sessionStatus(1, "shoes", RankVerdict::behind(3), "US");
        us.currentBid = Money{"1.50", "USD"};
        us.bidInherited = true;
        us.impressions = 12345;
        us.lowShare = 0.13;
        us.highShare = 0.2;
        us.popularity = 4;
        us.rank = 3;
        auto de = sessionStatus(1, "shoes", RankVerdict::behind(2), "DE");
        de.currentBid = Money{"1.10", "EUR"};
        de.suggestedBid = *Decimal::parse("1.4");
        de.rank = 2;
        auto boots = sessionStatus(2, "<b>boots</b>", RankVerdict::lowShare(), "");
        boots.matchType = "BROAD";
        boots.suggestedBid = *Decimal::parse("1.25");
        boots.rank = 1;
        auto socks = sessionStatus(3, "socks", RankVerdict::leading(), "US");
        socks.currentBid = Money{"0.90", "USD"};
        socks.rank = 1;
        KeywordFilter filter = session().screenState()->filter();
        filter.kinds = {VerdictKind::behind, VerdictKind::lowShare, VerdictKind::leading, VerdictKind::noData};
        session().screenState()->setFilter(filter);
        session().rank()->setResult(checkResult({us, de, boots, socks}));
        settle();
    }

    std::vector<std::string> boardItems(const RankBoldBoard& board) {
        std::vector<std::string> items;
        for (const auto& item : board.model()->items())
            items.push_back(item.header ? "# " + title(item.kind) + " " + std::to_string(item.count)
                                        : board.model()->cards()[static_cast<std::size_t>(item.card)].row->rowId);
        return items;
    }

    QRect boardCardRect(const RankBoldBoard& board, const std::string& rowId) {
        return board.view()->visualRect(board.model()->index(board.model()->rowOf(rowId)));
    }

    const BoldCardDisplay& boardCard(const RankBoldBoard& board, const std::string& rowId) {
        return *board.model()->cardAt(board.model()->rowOf(rowId));
    }

    BoldCardDelegate::CardParts boardParts(const RankBoldBoard& board, const std::string& rowId) {
        return board.delegate()->partsOf(boardCardRect(board, rowId), boardCard(board, rowId));
    }

    std::string boardHelpAt(const RankBoldBoard& board, const std::string& rowId, const QRectF& part) {
        const auto& card = boardCard(board, rowId);
        const Part hit = board.delegate()->partAt(boardCardRect(board, rowId), card, part.center());
        return BoldCardDelegate::help(hit, card).toStdString();
    }

    static QImage grabBoardViewport(RankBoldBoard& board) { return board.view()->viewport()->grab().toImage(); }
};

TEST_F(BoldBoardFixture, GroupsFollowTheVerdictOrderAndKeepTheSessionsOrderWithin) {
    showBoardRows();
    // Sorted by keyword, descending: socks, shoes, boots would put leading and low share first.
    session().screenState()->setSortOrder({{KeywordSortKey::keyword, true}});
    settle();
    RankBoldBoard board(session().keywordScreen(), &mask);
    CheckedModel checked(board.model());
    EXPECT_EQ(boardItems(board),
              (std::vector<std::string>{"# Behind 2", "1|US", "1|DE", "# Low share 1", "2|", "# Leading 1", "3|US"}));
    // Headers take no selection.
    EXPECT_FALSE(board.model()->flags(board.model()->index(0)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(board.model()->flags(board.model()->index(1)) & Qt::ItemIsSelectable);

    session().rank()->setResult(checkResult(
        {sessionStatus(3, "socks", RankVerdict::leading()), sessionStatus(4, "hats", RankVerdict::leading())}));
    settle();
    EXPECT_EQ(boardItems(board), (std::vector<std::string>{"# Leading 2", "3|US", "4|US"}));
}

TEST_F(BoldBoardFixture, WidthDecidesHeaderTitlesCountersAndTheBottomBar) {
    showBoardRows();
    session().screenState()->setSelection({"1|US"});
    struct Case {
        int width;
        QStringList titles;
        int hidden;
    };
    const QString bid = QString::fromUtf8("BID \u2192 SUGGESTED");
    const std::vector<Case> cases = {
        {799, {"RANK", "KEYWORD", "SHARE", "SPEND", bid, ""}, 3},
        {800, {"RANK", "KEYWORD", "SHARE", "IMPR.", "SPEND", bid, ""}, 2},
        {880, {"RANK", "KEYWORD", "SHARE", "IMPR.", "INSTALLS", "SPEND", bid, ""}, 1},
        {960, {"RANK", "KEYWORD", "SHARE", "IMPR.", "TAPS", "INSTALLS", "SPEND", bid, ""}, 0},
        {1100, {"RANK", "KEYWORD", "SHARE", "IMPR.", "TAPS", "INSTALLS", "SPEND", bid, ""}, 0},
    };
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.width);
            RankBoldBoard board(session().keywordScreen(), &mask);
            EXPECT_EQ(board.hiddenColumns(), 0);  // before the first measurement
            const QImage image = grabInLook(board, AppLook::bold, scheme, QSize(c.width, 420));
            EXPECT_EQ(board.measuredWidth(), c.width);
            EXPECT_EQ(board.header()->titles(), c.titles);
            EXPECT_EQ(board.hiddenColumns(), c.hidden);
            EXPECT_EQ(board.bottomBar()->hiddenLabel()->isHidden(), c.hidden == 0);

            const auto parts = boardParts(board, "1|US");
            EXPECT_EQ(parts.impressions.isEmpty(), c.hidden == 3);
            EXPECT_EQ(parts.installs.isEmpty(), c.hidden >= 2);
            EXPECT_EQ(parts.taps.isEmpty(), c.hidden >= 1);
            // Each header title stands over its cells: the spend column ends where the cards' does.
            const auto spans = board.header()->spans();
            const auto spend = std::find_if(spans.begin(), spans.end(),
                                            [](const auto& span) { return span.column == BoldColumn::spend; });
            ASSERT_NE(spend, spans.end());
            EXPECT_NEAR(spend->x + spend->width, parts.spend.right(), 0.5);

            // The selected card is bordered in the accent, the others are not.
            const LookTheme theme = AppLooks::theme(AppLook::bold, scheme);
            const QImage list = grabBoardViewport(board);
            const QRect selected = boardCardRect(board, "1|US");
            const QRect other = boardCardRect(board, "3|US");
            EXPECT_GT(pixelsNear(list.copy(selected), theme.accent, 30), 100);
            EXPECT_EQ(pixelsNear(list.copy(other), theme.accent, 30), 0);
            EXPECT_TRUE(keepBoldGrab(
                image,
                QString::fromLatin1("board-%1-%2").arg(c.width).arg(scheme == ColorScheme::light ? "light" : "dark")));
        }
    }
}

TEST_F(BoldBoardFixture, TheDetailLineEndsInItsSeparatorOnlyBeforeTheDots) {
    showBoardRows();
    RankBoldBoard board(session().keywordScreen(), &mask);
    board.resize(1100, 500);
    board.show();
    auto parts = boardParts(board, "1|US");
    EXPECT_FALSE(parts.dots.isEmpty());
    EXPECT_EQ(parts.detailText, QStringLiteral("US \u00b7 Exact \u00b7"));

    // A board narrower than the window allows, where even the columns that give way leave the
    // keyword column no room for the dots.
    board.resize(500, 500);
    QCoreApplication::processEvents();
    parts = boardParts(board, "1|US");
    EXPECT_TRUE(parts.dots.isEmpty());
    EXPECT_EQ(parts.detailText, QStringLiteral("US \u00b7 Exact"));
}

TEST_F(BoldBoardFixture, RaiseTargetsItsRowAloneAndLeavesTheSelection) {
    showBoardRows();
    session().screenState()->setSelection({"2|", "3|US"});
    RankBoldBoard board(session().keywordScreen(), &mask);
    CheckedModel checked(board.model());
    board.resize(1100, 500);
    board.show();
    EXPECT_TRUE(boardParts(board, "2|").raise.isEmpty());
    EXPECT_TRUE(boardParts(board, "3|US").raise.isEmpty());
    const QRectF raise = boardParts(board, "1|DE").raise;
    ASSERT_FALSE(raise.isEmpty());
    EXPECT_EQ(boardHelpAt(board, "1|DE", raise), "Open the bid raise preview for this keyword");

    QTest::mouseClick(board.view()->viewport(), Qt::LeftButton, {}, raise.center().toPoint());
    ASSERT_TRUE(session().sheets()->raiseTargets());
    ASSERT_EQ(session().sheets()->raiseTargets()->size(), 1u);
    EXPECT_EQ(session().sheets()->raiseTargets()->front().rowId(), "1|DE");
    EXPECT_EQ(session().screenState()->selection(), (std::set<std::string>{"2|", "3|US"}));

    // A click elsewhere on the card selects it, as any row.
    QTest::mouseClick(board.view()->viewport(), Qt::LeftButton, {},
                      boardParts(board, "1|DE").keyword.center().toPoint());
    EXPECT_EQ(session().screenState()->selection(), (std::set<std::string>{"1|DE"}));
    session().screenState()->setSelection({"3|US"});
    const auto selected = board.view()->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(board.model()->cardAt(selected.front().row())->row->rowId, "3|US");
}

TEST_F(BoldBoardFixture, BidLineSuggestionCountryAndTooltips) {
    showBoardRows();
    session().applyTestBids({{3, Money{"0.95", "USD"}}});
    settle();
    RankBoldBoard board(session().keywordScreen(), &mask);
    grabInLook(board, AppLook::bold, ColorScheme::light, QSize(1100, 420));

    // An inherited bid: "*" and its tooltip; no suggestion, so no arrow.
    const auto& us = boardCard(board, "1|US");
    EXPECT_TRUE(us.row->bid.endsWith("*"));
    EXPECT_TRUE(us.suggested.isEmpty());
    const auto usParts = boardParts(board, "1|US");
    EXPECT_TRUE(usParts.arrow.isEmpty());
    EXPECT_EQ(boardHelpAt(board, "1|US", usParts.bid), "Inherited from the ad group's default bid");
    EXPECT_EQ(us.share, QString::fromUtf8("13\u201320%"));

    // No bid with a suggestion: "–", the arrow, and two decimals without a currency.
    const auto& boots = boardCard(board, "2|");
    EXPECT_EQ(boots.row->bid, QString::fromUtf8("\u2013"));
    EXPECT_EQ(boots.suggested, "1.25");
    const auto bootsParts = boardParts(board, "2|");
    EXPECT_FALSE(bootsParts.arrow.isEmpty());
    EXPECT_EQ(boardHelpAt(board, "2|", bootsParts.suggested), "Bid Apple suggests for this keyword");
    EXPECT_EQ(boardHelpAt(board, "2|", bootsParts.bid), "Keyword bid");
    // An empty country reads "–"; a keyword that looks like markup stays text in its tooltip.
    EXPECT_EQ(boots.row->countryMatch, QString::fromUtf8("\u2013 \u00b7 Broad"));
    EXPECT_NE(boardHelpAt(board, "2|", bootsParts.keyword).find("&lt;b&gt;boots&lt;/b&gt;"), std::string::npos);

    // A suggestion beside a bid takes the bid's currency.
    EXPECT_NE(boardCard(board, "1|DE").suggested.toStdString().find("1.40"), std::string::npos);
    EXPECT_NE(boardCard(board, "1|DE").suggested, "1.40");

    // A test bid is orange and says it was not sent.
    const auto socksParts = boardParts(board, "3|US");
    EXPECT_EQ(boardHelpAt(board, "3|US", socksParts.bid), "Test mode: not sent to Apple Ads");
    const QImage list = grabBoardViewport(board);
    EXPECT_GT(pixelsNear(list.copy(socksParts.bid.toRect()), PlainColors::orange(), 40), 5);
    EXPECT_EQ(pixelsNear(list.copy(usParts.bid.toRect()), PlainColors::orange(), 40), 0);
}

TEST_F(BoldBoardFixture, CopyAndThePendingCount) {
    showBoardRows();
    RankBoldBoard board(session().keywordScreen(), &mask);
    CheckedModel checked(board.model());
    QGuiApplication::clipboard()->setText("before");
    board.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    session().screenState()->setSelection({"1|US", "1|DE"});
    board.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "shoes");
    session().screenState()->setSelection({"3|US", "1|DE"});
    EXPECT_EQ(board.copyItems(), std::optional<std::string>("shoes\nsocks"));

    mask.setEnabled(true);
    settle();
    const auto masked = board.copyItems();
    ASSERT_TRUE(masked);
    EXPECT_EQ(*masked, mask.keyword("shoes") + "\n" + mask.keyword("socks"));
    EXPECT_EQ(boardCard(board, "1|US").row->keyword.toStdString(), mask.keyword("shoes"));

    // One keyword changed in two countries marks two rows.
    BidChangeResult result;
    result.change.keywordId = 1;
    result.change.text = "shoes";
    result.change.matchType = "EXACT";
    result.change.countries = {"US", "DE"};
    result.change.newBid = Money("1.80", "USD");
    result.success = true;
    QSignalSpy resets(board.model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(board.model(), &QAbstractItemModel::dataChanged);
    session().bids()->record({result}, true);
    settle();
    // The two marked cards are announced, side by side in their group; the selection stays.
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().at(0).value<QModelIndex>().row(), board.model()->rowOf("1|US"));
    EXPECT_EQ(changes.front().at(1).value<QModelIndex>().row(), board.model()->rowOf("1|DE"));
    std::set<std::string> selected;
    for (const auto& index : board.view()->selectionModel()->selectedIndexes())
        selected.insert(board.model()->cardAt(index.row())->row->rowId);
    EXPECT_EQ(selected, (std::set<std::string>{"3|US", "1|DE"}));
    board.resize(1100, 420);
    board.show();
    EXPECT_EQ(board.model()->markedCount(), 2);
    EXPECT_EQ(board.bottomBar()->markedLabel()->text(),
              QString::fromUtf8("\u00b7 2 with a changed bid (kept until the next report)"));
    EXPECT_FALSE(boardParts(board, "1|US").bidMark.isEmpty());
    EXPECT_TRUE(boardParts(board, "3|US").bidMark.isEmpty());
}

TEST_F(BoldBoardFixture, TooltipComesFromTheCardPartUnderThePointer) {
    showBoardRows();
    RankBoldBoard board(session().keywordScreen(), &mask);
    board.resize(1100, 420);
    board.show();
    QWidget* viewport = board.view()->viewport();
    const QPoint at = boardParts(board, "1|US").bid.center().toPoint();
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Inherited from the ad group's default bid");
    QToolTip::hideText();
}

TEST_F(BoldBoardFixture, RowMenuOpensOnCardsOnly) {
    showBoardRows();
    session().screenState()->setSelection({"1|US", "3|US"});
    RankBoldBoard board(session().keywordScreen(), &mask);
    EXPECT_EQ(board.menuFor(board.model()->index(0)), nullptr);  // the "Behind" header
    std::unique_ptr<KeywordRowMenu> onSelected(board.menuFor(board.model()->index(board.model()->rowOf("1|US"))));
    ASSERT_NE(onSelected, nullptr);
    EXPECT_EQ(onSelected->copyKeyword(), "shoes\nsocks");
    std::unique_ptr<KeywordRowMenu> onOther(board.menuFor(board.model()->index(board.model()->rowOf("2|"))));
    ASSERT_NE(onOther, nullptr);
    EXPECT_EQ(onOther->copyKeyword(), "<b>boots</b>");
}

TEST_F(BoldBoardFixture, KeywordTableShowsTheBoardInTheBoldLook) {
    showBoardRows();
    session().screenState()->setSelection({"2|"});
    KeywordTable keywords(session().keywordScreen());
    EXPECT_NE(keywords.calmTable(), nullptr);
    EXPECT_EQ(keywords.boldBoard(), nullptr);
    keywords.setLook(AppLook::bold);
    ASSERT_NE(keywords.boldBoard(), nullptr);
    EXPECT_EQ(keywords.calmTable(), nullptr);
    const auto selected = keywords.boldBoard()->view()->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(keywords.boldBoard()->model()->cardAt(selected.front().row())->row->rowId, "2|");
}

}  // namespace
}  // namespace zentor::test
