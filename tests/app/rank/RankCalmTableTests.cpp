#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>

#include "Zentor/look/Contrast.h"
#include "Zentor/rank/KeywordTableModel.h"
#include "Zentor/rank/RankCalmTable.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "app/look/LookGrab.h"
#include "tests/app/helpers/CheckedModel.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class CalmTableFixture : public SessionFixture {
protected:
    void showCalmRows() {
        std::vector<KeywordRankStatus> statuses;
        auto a = sessionStatus(1, "shoes", RankVerdict::behind(3), "US");
        a.currentBid = Money{"1.50", "USD"};
        a.bidInherited = true;
        auto b = sessionStatus(1, "shoes", RankVerdict::lowShare(), "DE");
        auto c = sessionStatus(2, "<b>boots</b>", RankVerdict::lowShare(), std::nullopt);
        c.matchType = "BROAD";
        a.impressions = 300;
        b.impressions = 100;
        c.impressions = 200;
        session().rank()->setResult(checkResult({a, b, c}));
        settle();
    }

    std::vector<std::string> calmHeaders(RankCalmTable& table) {
        std::vector<std::string> titles;
        for (int i = 0; i < table.model()->columnCount(); ++i)
            titles.push_back(table.model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
        return titles;
    }

    std::vector<std::string> calmRowIds(RankCalmTable& table) {
        std::vector<std::string> ids;
        for (const CalmRowDisplay* row : table.model()->rows()) ids.push_back(row->rowId);
        return ids;
    }
};

TEST_F(CalmTableFixture, NarrowWindowShowsTheFixedColumnsAndImpressions) {
    RankCalmTable table(session().keywordScreen(), &mask);
    table.resize(1100, 600);
    table.show();
    EXPECT_EQ(table.measuredWidth(), 1100);
    EXPECT_EQ(calmHeaders(table),
              (std::vector<std::string>{"Keyword", "Verdict", "Rank", "Share", "Impressions", "Spend", "Bid"}));
    EXPECT_EQ(table.hiddenColumns(), 6);
    EXPECT_EQ(table.view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(CalmTableFixture, ANarrowTableKeepsTheKeywordReadable) {
    showCalmRows();
    RankCalmTable table(session().keywordScreen(), &mask);
    table.resize(1100, 600);
    table.show();
    QHeaderView* header = table.view()->horizontalHeader();
    auto section = [&](CalmColumn column) {
        const auto& columns = table.model()->columns();
        const auto at = std::find(columns.begin(), columns.end(), column);
        return at == columns.end() ? -1 : header->sectionSize(static_cast<int>(at - columns.begin()));
    };
    // Wide enough for the shown columns' ideals: they have them, and the keyword takes the rest.
    EXPECT_EQ(section(CalmColumn::verdict), CalmColumns::idealWidth(CalmColumn::verdict));
    EXPECT_GE(section(CalmColumn::keyword), CalmColumns::idealWidth(CalmColumn::keyword));

    // Narrower than the ideals: the other columns give way first, and the keyword keeps more
    // than they gave.
    table.resize(800, 600);
    EXPECT_EQ(table.hiddenColumns(), 7);
    EXPECT_LT(section(CalmColumn::verdict), CalmColumns::idealWidth(CalmColumn::verdict));
    EXPECT_GE(section(CalmColumn::verdict), CalmColumns::minimumWidth(CalmColumn::verdict));
    EXPECT_GE(section(CalmColumn::keyword), CalmColumns::minimumWidth(CalmColumn::keyword));

    // As narrow as the window allows: every column fits inside the table, so no bid is cut.
    table.resize(700, 600);
    EXPECT_LE(header->length(), table.view()->viewport()->width());

    // Wide again: the ideals come back.
    table.resize(1000, 600);
    EXPECT_EQ(section(CalmColumn::verdict), CalmColumns::idealWidth(CalmColumn::verdict));
    EXPECT_EQ(section(CalmColumn::bid), CalmColumns::idealWidth(CalmColumn::bid));
}

TEST_F(CalmTableFixture, RebuildsColumnsOnceAcrossAThresholdAndNotWithinABand) {
    RankCalmTable table(session().keywordScreen(), &mask);
    CheckedModel checked(table.model());
    table.resize(1100, 600);
    table.show();
    const int before = table.columnRebuilds();
    table.resize(1110, 600);
    table.resize(1116, 600);
    EXPECT_EQ(table.columnRebuilds(), before);
    table.resize(1700, 600);
    EXPECT_EQ(table.columnRebuilds(), before + 1);
    EXPECT_EQ(table.model()->columnCount(), 13);
    EXPECT_EQ(table.hiddenColumns(), 0);
    mask.setEnabled(true);
    EXPECT_EQ(table.columnRebuilds(), before + 2);
    EXPECT_NE(table.identity().find("|names-hidden"), std::string::npos);
}

TEST_F(CalmTableFixture, CellsShowVerdictCountryAndBidTexts) {
    showCalmRows();
    RankCalmTable table(session().keywordScreen(), &mask);
    table.resize(1100, 600);
    auto* model = table.model();
    const int behind = model->rowOf("1|US");
    const int noCountry = model->rowOf("2|");
    ASSERT_GE(behind, 0);
    ASSERT_GE(noCountry, 0);
    EXPECT_EQ(model->data(model->index(behind, 1), Qt::DisplayRole).toString(), "Behind");
    EXPECT_EQ(model->data(model->index(behind, 0), KeywordTableModel::SecondLineRole).toString(),
              QString::fromUtf8("US \u00b7 Exact"));
    EXPECT_EQ(model->data(model->index(noCountry, 0), KeywordTableModel::SecondLineRole).toString(),
              QString::fromUtf8("\u2013 \u00b7 Broad"));
    const int bid = 6;
    EXPECT_TRUE(model->data(model->index(behind, bid), Qt::DisplayRole).toString().endsWith("*"));
    EXPECT_EQ(model->data(model->index(behind, bid), Qt::ToolTipRole).toString(),
              "Inherited from the ad group's default bid");
    EXPECT_EQ(model->data(model->index(noCountry, bid), Qt::DisplayRole).toString(), QString::fromUtf8("\u2013"));
    EXPECT_EQ(model->data(model->index(noCountry, bid), Qt::ToolTipRole).toString(), "Keyword bid");
    // A keyword that looks like markup is shown as the text it is.
    const QString tip = model->data(model->index(noCountry, 0), Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains("&lt;b&gt;boots&lt;/b&gt;")) << tip.toStdString();
}

TEST_F(CalmTableFixture, HeaderClickSortsAscendingThenFlips) {
    showCalmRows();
    RankCalmTable table(session().keywordScreen(), &mask);
    CheckedModel checked(table.model());
    table.resize(1100, 600);
    const int impressions = 4;
    table.view()->horizontalHeader()->sectionClicked(impressions);
    settle();
    ASSERT_FALSE(session().screenState()->sortOrder().empty());
    EXPECT_EQ(session().screenState()->sortOrder().front(),
              (KeywordSortComparator{KeywordSortKey::impressions, false}));
    EXPECT_EQ(calmRowIds(table), (std::vector<std::string>{"1|DE", "2|", "1|US"}));
    table.view()->horizontalHeader()->sectionClicked(impressions);
    settle();
    EXPECT_EQ(session().screenState()->sortOrder().front(), (KeywordSortComparator{KeywordSortKey::impressions, true}));
    EXPECT_EQ(calmRowIds(table), (std::vector<std::string>{"1|US", "2|", "1|DE"}));
}

TEST_F(CalmTableFixture, SelectionFollowsTheSessionAcrossResorts) {
    showCalmRows();
    RankCalmTable table(session().keywordScreen(), &mask);
    CheckedModel checked(table.model());
    table.resize(1100, 600);
    auto* view = table.view();
    view->selectionModel()->select(table.model()->index(table.model()->rowOf("1|US"), 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(session().screenState()->selection(), (std::set<std::string>{"1|US"}));

    session().screenState()->setSortOrder({{KeywordSortKey::impressions, false}});
    settle();
    const auto rows = view->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(table.model()->rowAt(rows.front().row())->rowId, "1|US");

    session().screenState()->setSelection({"1|DE", "2|"});
    std::set<std::string> shown;
    for (const auto& index : view->selectionModel()->selectedRows())
        shown.insert(table.model()->rowAt(index.row())->rowId);
    EXPECT_EQ(shown, (std::set<std::string>{"1|DE", "2|"}));
    EXPECT_EQ(session().screenState()->selection(), (std::set<std::string>{"1|DE", "2|"}));
}

// The pixel of `area` with the highest contrast against the colour most of it shows (the
// selection behind the text): the ink of the text drawn there.
struct Ink {
    QColor color;
    double contrast = 1;
};

Ink inkOf(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    QRgb behind = 0;
    int most = 0;
    for (const auto& [rgb, count] : counts)
        if (count > most) most = count, behind = rgb;
    Ink best;
    for (const auto& [rgb, count] : counts) {
        const double ratio = contrastRatio(QColor::fromRgb(rgb), QColor::fromRgb(behind));
        if (ratio > best.contrast) best = {QColor::fromRgb(rgb), ratio};
    }
    return best;
}

TEST_F(CalmTableFixture, ASelectedRowKeepsItsRankAndShareReadable) {
    auto status = sessionStatus(1, "shoes", RankVerdict::lowShare(), "DE");
    status.rank = 3;
    status.lowShare = 0.1;
    status.highShare = 0.2;
    session().rank()->setResult(checkResult({status}));
    settle();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        RankCalmTable table(session().keywordScreen(), &mask);
        auto* view = table.view();
        const int row = table.model()->rowOf("1|DE");
        view->selectionModel()->select(table.model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const QImage image = test::grabInLook(table, AppLook::calm, scheme, QSize(1100, 400));
        for (CalmColumn column : {CalmColumn::rank, CalmColumn::share}) {
            int index = -1;
            for (int c = 0; c < table.model()->columnCount(); ++c)
                if (table.model()->columnAt(c) == column) index = c;
            ASSERT_GE(index, 0);
            const QRect cell = view->visualRect(table.model()->index(row, index))
                                   .translated(view->viewport()->mapTo(&table, QPoint(0, 0)));
            // The rank's number opens its cell; the share's text follows its 60-point meter.
            const QRect text =
                column == CalmColumn::rank
                    ? QRect(cell.left() + 6, cell.top() + 4, 16, cell.height() - 8)
                    : QRect(cell.left() + 6 + 64, cell.top() + 4, cell.width() - 6 - 64 - 6, cell.height() - 8);
            // The palette's own selected-text colour, or any colour as readable as text must be.
            const Ink ink = inkOf(image, text);
            const QColor selectedText = view->palette().color(QPalette::HighlightedText);
            const bool isSelectedText = std::abs(ink.color.red() - selectedText.red()) <= 8 &&
                                        std::abs(ink.color.green() - selectedText.green()) <= 8 &&
                                        std::abs(ink.color.blue() - selectedText.blue()) <= 8;
            EXPECT_TRUE(isSelectedText || ink.contrast >= 4.5)
                << (column == CalmColumn::rank ? "rank" : "share") << ": " << ink.color.name().toStdString() << " at "
                << ink.contrast << ":1";
        }
    }
}

// A test bid's orange on a selected row stands on the page's colour, as the verdict pill does,
// and reads as text must there; on the selection's blue it was 1.7:1.
TEST_F(CalmTableFixture, ASelectedRowKeepsItsTestBidReadable) {
    auto status = sessionStatus(1, "shoes", RankVerdict::lowShare(), "DE");
    status.currentBid = Money{"1.50", "USD"};
    session().rank()->setResult(checkResult({status}));
    settle();
    session().applyTestBids({{1, Money("1.20", "USD")}});
    settle();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        RankCalmTable table(session().keywordScreen(), &mask);
        if (scheme == ColorScheme::dark) {
            QPalette dark = table.palette();
            dark.setColor(QPalette::Base, QColor(27, 30, 32));
            dark.setColor(QPalette::Text, QColor(239, 240, 241));
            dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
            dark.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
            table.setPalette(dark);
        }
        auto* view = table.view();
        const int row = table.model()->rowOf("1|DE");
        ASSERT_TRUE(table.model()->rowAt(row)->testBid);
        view->selectionModel()->select(table.model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const QImage image = test::grabInLook(table, AppLook::calm, scheme, QSize(1100, 400));
        int bid = -1;
        for (int c = 0; c < table.model()->columnCount(); ++c)
            if (table.model()->columnAt(c) == CalmColumn::bid) bid = c;
        ASSERT_GE(bid, 0);
        const QRect cell = view->visualRect(table.model()->index(row, bid))
                               .translated(view->viewport()->mapTo(&table, QPoint(0, 0)))
                               .adjusted(2, 2, -2, -2);
        // Whatever is drawn on the selection in the cell: the amount and what it stands on.
        const QRgb selection = image.pixel(cell.left(), cell.center().y());
        QRect drawn;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (image.pixel(x, y) != selection) drawn |= QRect(x, y, 1, 1);
        ASSERT_TRUE(drawn.isValid()) << "the amount is drawn";
        const Ink ink = inkOf(image, drawn);
        EXPECT_GE(ink.contrast, 4.5) << ink.color.name().toStdString() << " at " << ink.contrast << ":1";
        EXPECT_GT(ink.color.red(), ink.color.blue()) << "still orange: " << ink.color.name().toStdString();
    }
}

TEST_F(CalmTableFixture, CopyGivesEachKeywordOnceAndLeavesAnEmptySelectionAlone) {
    showCalmRows();
    RankCalmTable table(session().keywordScreen(), &mask);
    CheckedModel checked(table.model());
    QGuiApplication::clipboard()->setText("before");
    table.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    session().screenState()->setSelection({"1|US", "1|DE"});
    EXPECT_EQ(table.copyItems(), std::optional<std::string>("shoes"));
    table.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "shoes");

    mask.setEnabled(true);
    settle();
    const auto masked = table.copyItems();
    ASSERT_TRUE(masked);
    EXPECT_EQ(*masked, mask.keyword("shoes"));
    EXPECT_NE(*masked, "shoes");
}

TEST_F(CalmTableFixture, ATestBidChangeAnnouncesItsRowOnceAndPutsItsNoteUnderTheBid) {
    showCalmRows();
    RankCalmTable table(session().keywordScreen(), &mask);
    CheckedModel checked(table.model());
    table.resize(1400, 600);
    table.show();
    settle();
    session().screenState()->setSelection({"1|US", "2|"});
    table.view()->selectionModel()->setCurrentIndex(table.model()->index(table.model()->rowOf("2|"), 0),
                                                    QItemSelectionModel::NoUpdate);
    QSignalSpy resets(table.model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(table.model(), &QAbstractItemModel::dataChanged);

    BidChangeResult raised;
    raised.change.keywordId = 2;
    raised.change.text = "<b>boots</b>";
    raised.change.matchType = "BROAD";
    raised.change.oldBid = Money("1.00", "USD");
    raised.change.newBid = Money("1.20", "USD");
    raised.success = true;
    // As a bid sheet in test mode does it: the history, then the shown bids.
    session().bids()->record({raised}, true);
    session().applyTestBids({{2, Money("1.20", "USD")}});
    settle();
    const int row = table.model()->rowOf("2|");
    ASSERT_GE(row, 0);
    // The one row, once, in every shown column; the selection and the current row stay as they were.
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().at(0).value<QModelIndex>(), table.model()->index(row, 0));
    EXPECT_EQ(changes.front().at(1).value<QModelIndex>(), table.model()->index(row, table.model()->columnCount() - 1));
    std::set<std::string> selected;
    for (const auto& index : table.view()->selectionModel()->selectedRows())
        selected.insert(table.model()->rowAt(index.row())->rowId);
    EXPECT_EQ(selected, (std::set<std::string>{"1|US", "2|"}));
    EXPECT_EQ(table.view()->selectionModel()->currentIndex().row(), row);

    const CalmRowDisplay& changed = *table.model()->rows()[static_cast<std::size_t>(row)];
    EXPECT_TRUE(changed.testBid);
    ASSERT_TRUE(changed.bidNote);
    EXPECT_TRUE(changed.bidNote->isTest);
    EXPECT_TRUE(changed.bidNoteLine.startsWith(QStringLiteral("\u2191 from "))) << changed.bidNoteLine.toStdString();
    EXPECT_TRUE(changed.pending);
    EXPECT_EQ(table.model()->markedCount(), 1);
    // Keyword 1 has no change of its own: neither a note nor a mark.
    const CalmRowDisplay& other = *table.model()->rows()[static_cast<std::size_t>(table.model()->rowOf("1|US"))];
    EXPECT_FALSE(other.bidNote);
    EXPECT_FALSE(other.pending);
    EXPECT_TRUE(other.bidNoteLine.isEmpty());
}

}  // namespace
}  // namespace zentor::test
