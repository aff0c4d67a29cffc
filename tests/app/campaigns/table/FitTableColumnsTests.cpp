#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include "Zentor/campaigns/table/FitTableColumns.h"
#include "Zentor/look/widgets/NoHorizontalScroll.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zentor {
namespace {

// A frameless table of Name, A, B and Open (minimums 220, 120, 100, 24) whose columns start at
// 300, 150, 110 and 24: 584 points in all. A new column comes 60 wide.
struct FittedTable {
    QStandardItemModel model{3, 4};
    QTableView view;
    FitTableColumns* fitter = nullptr;

    // Without maximums no column has one.
    explicit FittedTable(std::vector<double> maximums = {}) {
        view.setFrameShape(QFrame::NoFrame);
        view.verticalHeader()->hide();
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.horizontalHeader()->setMinimumSectionSize(10);
        view.horizontalHeader()->setDefaultSectionSize(60);
        view.setModel(&model);
        NoHorizontalScroll::apply(view);
        setWidths({300, 150, 110, 24});
        const std::vector<double> minimums = {220, 120, 100, 24};
        FitTableColumns::ColumnBound maximum;
        if (!maximums.empty())
            maximum = [maximums](int logical) { return logical < 4 ? maximums[std::size_t(logical)] : 1000.0; };
        fitter = new FitTableColumns(
            &view, [minimums](int logical) { return logical < 4 ? minimums[std::size_t(logical)] : 40.0; }, maximum);
    }

    void setWidths(const std::vector<int>& widths) {
        for (std::size_t i = 0; i < widths.size(); ++i) view.horizontalHeader()->resizeSection(int(i), widths[i]);
    }
    std::vector<int> widths() const {
        std::vector<int> result;
        for (int i = 0; i < view.horizontalHeader()->count(); ++i)
            result.push_back(view.horizontalHeader()->sectionSize(i));
        return result;
    }
    // Shows the table with a viewport `width` points wide.
    void showAt(int width) {
        view.resize(width, 200);
        view.show();
    }
};

using Widths = std::vector<int>;

TEST(FitTableColumnsWidget, NoHorizontalScrollBar) {
    FittedTable table;
    EXPECT_EQ(table.view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    table.showAt(300);
    EXPECT_FALSE(table.view.horizontalScrollBar()->isVisible());
}

TEST(FitTableColumnsWidget, ShowingANarrowTableFitsIt) {
    FittedTable table;
    table.showAt(584 - 30);
    EXPECT_EQ(table.widths(), (Widths{300, 128, 103, 24}));  // 127.5 and 102.5, rounded
    EXPECT_EQ(table.view.viewport()->width(), 554);
}

TEST(FitTableColumnsWidget, AResizeWhileShownFitsAndAnOverflowOfOnePointIsKept) {
    FittedTable table;
    table.showAt(584 - 1);
    EXPECT_EQ(table.widths(), (Widths{300, 150, 110, 24}));
    table.view.resize(584 - 50, 200);
    EXPECT_EQ(table.widths(), (Widths{290, 120, 100, 24}));
}

TEST(FitTableColumnsWidget, ASectionOrAColumnChangeWhileShownFits) {
    FittedTable table;
    table.showAt(584);
    EXPECT_EQ(table.fitter->fits(), 0);

    // A wider section: the others give it room.
    table.view.horizontalHeader()->resizeSection(0, 330);
    EXPECT_EQ(table.widths(), (Widths{330, 128, 103, 24}));
    EXPECT_EQ(table.fitter->fits(), 1);

    // A new column at the end, 60 wide: it becomes the last one and the rest make room.
    table.setWidths({300, 150, 110, 24});
    table.model.insertColumn(4);
    EXPECT_EQ(table.widths(), (Widths{280, 120, 100, 24, 60}));
}

TEST(FitTableColumnsWidget, TheFitsOwnResizesAreMarkedAndTheLastShownColumnIsKept) {
    FittedTable table;
    table.showAt(584);
    // B moved to the end: A and Open are the inner columns now, and B is left as it is.
    table.view.horizontalHeader()->moveSection(2, 3);
    std::vector<std::pair<int, bool>> resizes;
    QObject::connect(table.view.horizontalHeader(), &QHeaderView::sectionResized, &table.view,
                     [&](int logical, int, int) { resizes.emplace_back(logical, table.fitter->isFitting()); });
    table.view.horizontalHeader()->resizeSection(0, 320);
    EXPECT_EQ(table.widths(), (Widths{320, 130, 110, 24}));
    // The fit runs inside the user's resize, so its own change is reported first.
    EXPECT_EQ(resizes, (std::vector<std::pair<int, bool>>{{1, true}, {0, false}}));
}

TEST(FitTableColumnsWidget, AHiddenOrInactiveTableIsLeftAloneUntilShownOrActive) {
    FittedTable table;
    table.showAt(584);
    table.view.hide();
    table.view.horizontalHeader()->resizeSection(0, 330);
    EXPECT_EQ(table.widths(), (Widths{330, 150, 110, 24}));
    table.view.show();
    EXPECT_EQ(table.widths(), (Widths{330, 128, 103, 24}));

    table.fitter->setActive(false);
    table.view.horizontalHeader()->resizeSection(0, 340);
    EXPECT_EQ(table.widths(), (Widths{340, 128, 103, 24}));
    table.fitter->setActive(true);
    EXPECT_EQ(table.widths(), (Widths{340, 120, 100, 24}));  // 11 over, 11 of inner slack
}

TEST(FitTableColumnsWidget, FillingLetsTheFirstColumnTakeUpTheRestDownToItsMinimum) {
    struct Case {
        int viewport;
        Widths widths;
    };
    const std::vector<Case> cases{
        {600, {316, 150, 110, 24}},  // 16 to spare
        {583, {299, 150, 110, 24}},  // one point over: too little to shrink, the first gives it
        {554, {299, 128, 103, 24}},  // shrunk to 127.5 and 102.5; the rounding comes off the first
        {400, {220, 120, 100, 24}},  // every column at its minimum, still 64 too wide
    };
    for (const Case& c : cases) {
        FittedTable table;
        EXPECT_FALSE(table.fitter->fills());
        table.fitter->setFill(true);
        table.showAt(c.viewport);
        EXPECT_EQ(table.widths(), c.widths) << c.viewport;
    }

    // A section the user narrows leaves its room to the first column.
    FittedTable table;
    table.fitter->setFill(true);
    table.showAt(584);
    table.view.horizontalHeader()->resizeSection(2, 104);
    EXPECT_EQ(table.widths(), (Widths{306, 150, 104, 24}));
}

TEST(FitTableColumnsWidget, FillingStopsTheFirstColumnAtItsMaximumAndWidensTheOthers) {
    FittedTable table({320, 1000, 1000, 24});
    table.fitter->setFill(true);
    table.showAt(700);
    EXPECT_EQ(table.widths(), (Widths{320, 198, 158, 24}));  // 96 past Name's 320, 48 each
    // Narrower again: the others give back first, in proportion to their slack.
    table.view.resize(650, 200);
    EXPECT_EQ(table.widths(), (Widths{320, 169, 137, 24}));
}

}  // namespace
}  // namespace zentor
