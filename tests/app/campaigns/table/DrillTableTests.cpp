/*
 * Drives the campaigns table as a user and its models would: tests build it over a real
 * CampaignsModel, give it rows, show it and then send mouse and key events or call the header.
 * Results are read from wherever they should land: section sizes, widths and orders saved in the
 * filters, the selection in the navigation model, the clipboard, the row menu or the painted
 * pixels. A layout follows from the look, the width and the rows, so these are set before anything
 * is measured. Work the table puts off needs a turn of the event loop before it can be checked.
 */
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>

#include "Zentor/campaigns/table/DrillCellDelegate.h"
#include "Zentor/campaigns/table/DrillTable.h"
#include "Zentor/campaigns/table/DrillTableModel.h"
#include "Zentor/campaigns/table/DrillTableTexts.h"
#include "Zentor/campaigns/table/FitTableColumns.h"
#include "Zentor/campaigns/table/SortArrowHeader.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/PlainToolTip.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/widgets/MouseDragMonitor.h"
#include "Zentor/support/model/NotesModel.h"
#include "app/campaigns/model/CampaignsFixture.h"
#include "app/campaigns/model/FakeRevenueCatConnection.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <map>

namespace zentor {
namespace {

// The row's id is text, such as "c2", and is what selections use; the entity id is the bare
// number, and is what the open action receives. Installs are the same in each row, so that rows
// differ only by what a test passes in.
DrillRow campaignRow(std::int64_t id, std::string name, const char* spend) {
    DrillRow row;
    row.id = "c" + std::to_string(id);
    row.entityId = id;
    row.name = std::move(name);
    row.status = "ENABLED";
    row.metrics.spend = *Decimal::parse(spend);
    row.metrics.currency = "USD";
    row.metrics.installs = 3;
    return row;
}

// Numbers start at 1, so row 0 is "c1". The names contain tags on purpose: any place that treated
// a name as rich text would lose or interpret them.
std::vector<DrillRow> campaignRows(int count) {
    std::vector<DrillRow> rows;
    for (int i = 1; i <= count; ++i) rows.push_back(campaignRow(i, "Campaign <b>" + std::to_string(i) + "</b>", "10"));
    return rows;
}

// Sends the event straight to the widget and returns once it has been handled. The first button is
// the one that changed and the second set holds those still down: a move has no changed button,
// and a release no longer lists its own.
void mouse(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// All three events are at one point, because the tests move header sections themselves. What
// matters is a move with the left button held, after which MouseDragMonitor has the time of a drag
// that the table can compare a width change with.
void leftDrag(QWidget& target) {
    mouse(target, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    mouse(target, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::LeftButton);
    mouse(target, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
}

// Returns whether the key was taken. QWidget's own handler ignores key presses, so false means
// that the table had no use for the key and left it alone.
bool pressKey(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&target, &event);
    return event.isAccepted();
}

// Which way the sort arrow drawn in a header section points, told from the pixels the arrow
// adds: an arrow pointing up is wider at its foot, one pointing down at its top.
Qt::ArrowType paintedArrow(QHeaderView& header, int logical) {
    // Grabs the section with and without the indicator, so that text and background cancel out and
    // only the arrow's pixels differ. The indicator is on afterwards, whatever it was before.
    const QRect section(header.sectionViewportPosition(logical), 0, header.sectionSize(logical), header.height());
    const QImage with = header.grab(section).toImage();
    header.setSortIndicatorShown(false);
    const QImage without = header.grab(section).toImage();
    header.setSortIndicatorShown(true);
    // One count of changed pixels for each line of the arrow. Empty lines above it are never added
    // and those below are removed, so the arrow's own height is what gets halved.
    std::vector<int> added;
    for (int y = 0; y < with.height(); ++y) {
        int count = 0;
        for (int x = 0; x < with.width(); ++x) count += with.pixel(x, y) != without.pixel(x, y);
        if (count > 0 || !added.empty()) added.push_back(count);
    }
    while (!added.empty() && added.back() == 0) added.pop_back();
    if (added.size() < 2) return Qt::NoArrow;
    // With an odd number of lines the middle one belongs to neither half. Counts of 1, 3, 5 and 7
    // give 4 for the top and 12 for the foot, so the arrow points up; equal halves give no
    // direction.
    const std::size_t half = added.size() / 2;
    int top = 0;
    int foot = 0;
    for (std::size_t i = 0; i < half; ++i) top += added[i];
    for (std::size_t i = added.size() - half; i < added.size(); ++i) foot += added[i];
    if (top == foot) return Qt::NoArrow;
    return foot > top ? Qt::UpArrow : Qt::DownArrow;
}

// Holds what the table points to as well as the table itself. Members are destroyed in reverse
// order, so the table goes first at the end of a test, before the model it refers to and the mask
// it has a pointer to.
class DrillTableTest : public test::CampaignsFixture {
protected:
    ScopedICULocale locale{"en_US"};
    std::shared_ptr<InMemoryDefaults> maskDefaults = std::make_shared<InMemoryDefaults>();
    NameMask mask{maskDefaults, LaunchOptions{}, std::chrono::milliseconds(5)};
    std::unique_ptr<CampaignsModel> campaigns;
    std::unique_ptr<DrillTable> table;
    // Entity ids handed to the open action, in the order they came. Tests compare the whole list,
    // so an unwanted extra opening shows up too.
    std::vector<std::int64_t> opened;

    // The same mask goes to the model and to the table, so switching it reaches both. The open
    // action gives the table its Open column. No notes model is passed, and without one the table
    // has no row menu.
    void make(AppLook look = AppLook::classic, TableKind kind = TableKind::campaigns(), int width = 1400) {
        campaigns = makeModel([&](CampaignsDependencies& deps) { deps.mask = &mask; });
        table = std::make_unique<DrillTable>(*campaigns, nullptr, nullptr, &mask, kind, "campaigns");
        table->setLook(look);
        table->setOpen([this](std::int64_t id) { opened.push_back(id); });
        table->resize(width, 500);
    }

    QHeaderView& header() { return *table->view()->horizontalHeader(); }
    // Writes to the navigation model under the name the table was made with, so the choice travels
    // from the model to the view, as it does when another part of the program selects.
    void select(std::set<std::string> ids) { campaigns->navigation()->setSelection(std::move(ids), "campaigns"); }
};

// A header click only asks for an order; whoever owns the rows has to sort them and hand them
// back. The rows here are "b" with 1 and "a" with 5, so a table that sorted by name on its own
// would swap them.
TEST_F(DrillTableTest, StartsAt1200WithNoCustomizationAndNeverSortsItself) {
    campaigns = makeModel();
    DrillTable fresh(*campaigns, nullptr, nullptr, nullptr, TableKind::campaigns(), "campaigns");
    EXPECT_EQ(fresh.measuredWidth(), 1200);
    EXPECT_EQ(fresh.customization(), DrillTable::Customization{});
    EXPECT_FALSE(fresh.view()->isSortingEnabled());

    make();
    table->setRows({campaignRow(1, "b", "1"), campaignRow(2, "a", "5")}, 2);
    table->show();
    std::vector<DrillSortOrder> asked;
    QObject::connect(table.get(), &DrillTable::sortRequested,
                     [&](const DrillSortOrder& order) { asked.push_back(order); });
    // Data columns start at section 1, after Name, so a column's section is its place among the
    // shown columns plus one.
    const int spend =
        1 + int(std::find(table->layout().shown.begin(), table->layout().shown.end(), DrillColumn::spend) -
                table->layout().shown.begin());
    // A signal called like a method, which reaches the table just as a real click on that header
    // section would.
    header().sectionClicked(0);
    header().sectionClicked(spend);
    ASSERT_EQ(asked.size(), 2u);
    // A sort key without a column stands for Name.
    EXPECT_EQ(asked[0].front(), (DrillSortKey{std::nullopt, true}));
    EXPECT_EQ(asked[1].front(), (DrillSortKey{DrillColumn::spend, true}));
    // The rows stay in the order they were given.
    EXPECT_EQ(table->rows()[0].id, "c1");
    EXPECT_EQ(table->tableModel().rows()[1].id, "c2");
}

TEST_F(DrillTableTest, ColumnsFollowTheLayoutWithNameFirstAndOpenLast) {
    make();
    table->setRows(campaignRows(3), 3);
    table->show();
    EXPECT_EQ(table->measuredWidth(), 1400);
    const ColumnLayoutResult& layout = table->layout();
    ASSERT_FALSE(layout.shown.empty());
    DrillTableModel& model = table->tableModel();
    // The two extra columns are Name in front and Open at the end.
    EXPECT_EQ(model.columnCount(), int(layout.shown.size()) + 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
    EXPECT_EQ(model.headerData(model.openColumn(), Qt::Horizontal, Qt::DisplayRole).toString(), "");
    EXPECT_EQ(header().sectionSize(model.openColumn()), 24);
    // Name and Open cannot be dragged to another width. The data columns can, and that is what
    // makes saved widths possible.
    EXPECT_EQ(header().sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(header().sectionResizeMode(model.openColumn()), QHeaderView::Fixed);
    EXPECT_EQ(header().sectionResizeMode(1), QHeaderView::Interactive);
    // The layout works in fractions of a point while a header section takes whole ones, so widths
    // are rounded before they are compared.
    EXPECT_EQ(header().sectionSize(1), int(std::lround(layout.width(layout.shown[0]))));
    EXPECT_EQ(table->tableIdentity(), DrillTableTexts::tableIdentity(layout.shown, false, 0, false, 1400));
    EXPECT_EQ(table->footer()->content().count, "3 campaigns");
    // The headers for copying include Name but not Open, so there is one more than the shown data
    // columns.
    EXPECT_EQ(table->copyHeaders().front(), "Name");
    EXPECT_EQ(table->copyHeaders().size(), layout.shown.size() + 1);

    // Without an open action there is no Open column.
    table->setOpen({});
    EXPECT_EQ(model.openColumn(), -1);
    EXPECT_EQ(model.columnCount(), int(layout.shown.size()) + 1);
}

TEST_F(DrillTableTest, TheBoldLookLaysOutTwentyFourPointsNarrower) {
    make(AppLook::bold, TableKind::campaigns(), 900);
    table->setRows(campaignRows(2), 2);
    table->show();
    const double measured = table->measuredWidth();
    EXPECT_LT(measured, 900);  // inside the card's padding
    // Repeats the table's own layout call with the width reduced by 24 and compares the whole
    // result. Using the full measured width here could let in a column that the table leaves out.
    const ColumnLayoutResult expected = ColumnLayout::resolve(
        DrillScreenKind::campaigns, false, std::nullopt, {}, std::nullopt,
        campaigns->rows()->columnAvailability(table->rows(), false, false), measured - 24, true, {});
    EXPECT_EQ(table->layout(), expected);
    // The bold look's identity carries the width in whole steps of 16: a measured width of 880
    // gives "|b55", and so does 890. A few points more or less therefore keep the same identity.
    EXPECT_NE(table->tableIdentity().find("|b" + std::to_string(int(measured / 16))), std::string::npos);
    EXPECT_TRUE(table->fitter()->isActive());
    // Hairlines between rows instead of Qt's grid in calm and bold; classic keeps the grid and
    // does no fitting.
    EXPECT_FALSE(table->view()->showGrid());
    // Switching the look on a living table has to undo what the earlier look set up, both the
    // missing grid and the active fitter.
    table->setLook(AppLook::classic);
    EXPECT_TRUE(table->view()->showGrid());
    EXPECT_FALSE(table->fitter()->isActive());
    EXPECT_EQ(table->view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(DrillTableTest, TheSortArrowPointsDownWhileDescendingAndUpWhileAscendingInEveryLook) {
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        make(look);
        table->setRows(campaignRows(3), 3);
        table->show();
        auto* arrows = dynamic_cast<SortArrowHeader*>(&header());
        ASSERT_NE(arrows, nullptr);
        const auto& shown = table->layout().shown;
        const int spend = 1 + int(std::find(shown.begin(), shown.end(), DrillColumn::spend) - shown.begin());
        ASSERT_LT(spend, header().count());
        struct Case {
            DrillSortKey key;
            int section;
            Qt::SortOrder order;
            Qt::ArrowType arrow;
        };
        // The indicator's order and the arrow's direction are separate expectations, since a style
        // is free to draw a given order either way up. A key without a column must mark section 0,
        // which is Name.
        const std::vector<Case> cases{
            {{DrillColumn::spend, false}, spend, Qt::DescendingOrder, Qt::DownArrow},
            {{DrillColumn::spend, true}, spend, Qt::AscendingOrder, Qt::UpArrow},
            {{std::nullopt, true}, 0, Qt::AscendingOrder, Qt::UpArrow},
            {{std::nullopt, false}, 0, Qt::DescendingOrder, Qt::DownArrow},
        };
        for (const Case& c : cases) {
            const std::string where = AppLooks::rawValue(look) + (c.key.column ? " spend" : " name") +
                                      (c.key.ascending ? " ascending" : " descending");
            table->setSort({c.key});
            EXPECT_EQ(header().sortIndicatorSection(), c.section) << where;
            EXPECT_EQ(header().sortIndicatorOrder(), c.order) << where;
            EXPECT_EQ(arrows->arrow(c.section), c.arrow) << where;
            // Looks at a section that is not sorted: spend when Name is sorted, and Name
            // otherwise. An arrow left behind from the previous case would be found here.
            EXPECT_EQ(arrows->arrow(c.section == 0 ? spend : 0), Qt::NoArrow) << where;
            // Checks the pixels as well, because the header could report the right arrow and still
            // draw another.
            EXPECT_EQ(paintedArrow(header(), c.section), c.arrow) << where;
        }
    }
}

// The sections' sizes added up, in display order.
int sectionsWidth(const QHeaderView& header) {
    // Goes through the sections by logical index; the total does not depend on the order in which
    // they are displayed.
    int sum = 0;
    for (int logical = 0; logical < header.count(); ++logical)
        if (!header.isSectionHidden(logical)) sum += header.sectionSize(logical);
    return sum;
}

// Three rows fit into the height of 500 and sixty do not, so each look is tried with and without a
// vertical scroll bar, which takes room away from the columns. Name has to stay between 220 and
// 444 throughout.
TEST_F(DrillTableTest, FittingLooksFillTheViewportAndNameNeverPassesItsMaximumInAnyLook) {
    for (AppLook look : {AppLook::calm, AppLook::bold, AppLook::classic}) {
        for (int rows : {3, 60}) {
            make(look);
            table->setRows(campaignRows(rows), rows);
            table->show();
            // Wider and narrower again, so that grown columns have to give their room back.
            for (int width : {900, 1100, 1437, 1800, 2400, 1000}) {
                const std::string where =
                    AppLooks::rawValue(look) + " " + std::to_string(rows) + " rows at " + std::to_string(width);
                table->resize(width, 500);
                // Lets the resize and anything waiting on it finish; sizes read before this could
                // still belong to the previous width.
                QApplication::processEvents();
                QTableView& view = *table->view();
                EXPECT_EQ(view.verticalScrollBar()->isVisible(), rows == 60) << where;
                const ColumnLayoutResult& layout = table->layout();
                const int name = header().sectionSize(0);
                EXPECT_GE(name, 220) << where;
                EXPECT_LE(name, 444) << where;
                for (std::size_t i = 0; i < layout.shown.size(); ++i) {
                    const int laidOut = int(std::lround(layout.width(layout.shown[i])));
                    const int shown = header().sectionSize(int(i) + 1);
                    // Room goes to Name first; only what Name cannot take widens the others.
                    if (look == AppLook::classic || name < 444)
                        EXPECT_EQ(shown, laidOut) << where << " " << rawValue(layout.shown[i]);
                    else
                        EXPECT_GE(shown, laidOut) << where << " " << rawValue(layout.shown[i]);
                }
                // Classic does no fitting: Name has the width the layout gave it, up to 444, and
                // the columns need not reach the edge.
                if (look == AppLook::classic) {
                    EXPECT_EQ(name, int(std::lround(std::min(layout.nameWidth, 444.0)))) << where;
                    continue;
                }
                // The columns end at the edge, unless every one is at its maximum: then the
                // rest stays as a margin.
                const int filled = sectionsWidth(header());
                EXPECT_LE(filled, view.viewport()->width()) << where;
                // Room may be left over only when no column can take it. The laid-out width is
                // used where it is above the column's maximum, because fitting does not shrink a
                // column below its layout. The limit is cut to a whole number, as sections are.
                if (filled < view.viewport()->width()) {
                    EXPECT_EQ(name, 444) << where;
                    for (std::size_t i = 0; i < layout.shown.size(); ++i)
                        EXPECT_GE(header().sectionSize(int(i) + 1),
                                  int(std::max(ColumnLayout::maxWidth(layout.shown[i]), layout.width(layout.shown[i]))))
                            << where << " " << rawValue(layout.shown[i]);
                }
                EXPECT_GE(name, int(std::lround(std::min(layout.nameWidth, 444.0)))) << where;
                // A range of zero means there is nothing to scroll sideways, which confirms from
                // the view's side that the columns fit.
                EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << where;
            }
        }
    }
}

// How many points of the calm spend capsule a spend cell paints, counted along its middle.
int paintedCapsule(DrillTable& table, int row, int section) {
    // The delegate is given the area inside the cell's padding, so the image is narrower than the
    // section by the padding on both sides.
    const int width = table.view()->horizontalHeader()->sectionSize(section) - 2 * DrillCellDelegate::padding;
    QImage image(width, 34, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(table.view()->font());
    auto* delegate = static_cast<DrillCellDelegate*>(table.view()->itemDelegate());
    delegate->paintCell(painter, image.rect(), table.tableModel().cell(row, section), table.palette(), false);
    painter.end();
    int tinted = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, 17);
        if (pixel != Qt::white && pixel.saturation() > 20) ++tinted;
    }
    return tinted;
}

TEST_F(DrillTableTest, CalmSpendCapsulesFollowTheSpendWhateverColumnsShow) {
    const std::vector<DrillRow> rows{campaignRow(1, "Small", "850.50"), campaignRow(2, "Large", "2687.66")};
    // At 1100 the Status column leaves the spend column room for barely a capsule beside its
    // widest text; at 1300 for most of one.
    for (int width : {1100, 1300}) {
        for (bool status : {false, true}) {
            const std::string where = std::to_string(width) + (status ? " with Status" : " without Status");
            make(AppLook::calm, TableKind::campaigns(), width);
            // Starts each pass from the default columns before Status is switched on or off, so
            // that the one difference between passes is the one in the loop.
            campaigns->filters()->resetColumns(DrillScreenKind::campaigns);
            campaigns->filters()->setColumn(DrillColumn::status, status, DrillScreenKind::campaigns, false);
            table->setRows(rows, 2);
            table->show();
            QApplication::processEvents();
            const auto& shown = table->layout().shown;
            // Makes sure that Status really is shown or absent at this width; otherwise both
            // passes could measure the same layout.
            ASSERT_EQ(std::find(shown.begin(), shown.end(), DrillColumn::status) != shown.end(), status) << where;
            const int section = 1 + int(std::find(shown.begin(), shown.end(), DrillColumn::spend) - shown.begin());
            const int small = paintedCapsule(*table, 0, section);
            const int large = paintedCapsule(*table, 1, section);
            EXPECT_GT(small, 0) << where;
            // The spends are 850.50 and 2687.66, a ratio of about 0.316. If the larger capsule is
            // 60 points long, the smaller should be near 19, and the check below allows 1.5 either
            // way for rounded ends and whole pixels.
            EXPECT_GT(large, small) << where;
            // Each bar is its row's spend over the largest shown, to the point.
            EXPECT_NEAR(small, large * 850.50 / 2687.66, 1.5) << where;
        }
    }
}

// The header reports a changed width in the same way whether a user, the layout or the fitter
// caused it. The table tells them apart by how long ago the mouse was last dragged and by how far
// the width is from the laid-out one.
TEST_F(DrillTableTest, AUserDragSavesOneWidthAndTheSameChangeTwoSecondsLaterDoesNot) {
    make();
    table->setRows(campaignRows(3), 3);
    table->show();
    const DrillColumn first = table->layout().shown[0];
    const int start = header().sectionSize(1);

    // The layout's own widths save nothing.
    EXPECT_TRUE(campaigns->filters()->savedWidths(DrillScreenKind::campaigns).empty());

    // Puts a drag just before the resize, so that the new width counts as the user's and is saved.
    leftDrag(*table->view()->viewport());
    header().resizeSection(1, start + 30);
    EXPECT_EQ(campaigns->filters()->savedWidths(DrillScreenKind::campaigns),
              (std::map<DrillColumn, double>{{first, ColumnLayout::clampWidth(start + 30, first)}}));
    // The customization keeps the width as dragged, while the filters store it after clampWidth
    // has applied the column's limits.
    EXPECT_EQ(table->customization().widths.at(rawValue(first)), start + 30);

    // 2 s after the drag the same kind of change is the layout's or the fit's: not saved.
    const auto dragged = MouseDragMonitor::shared().lastDrag();
    // The table's clock is replaced, so the test need not wait. The captured time is that of the
    // drag above, which makes the difference exactly two seconds.
    table->setClock([dragged] { return dragged + std::chrono::seconds(2); });
    header().resizeSection(1, start + 60);
    EXPECT_EQ(campaigns->filters()->savedWidths(DrillScreenKind::campaigns).at(first),
              ColumnLayout::clampWidth(start + 30, first));

    // Within the window, a change under 8 points is no drag of that column.
    table->setClock([dragged] { return dragged + std::chrono::milliseconds(500); });
    // The small change is measured from the layout's width, not from the section's current size,
    // which is start + 60 by now. Cutting the fraction and adding 5 leaves a difference between 4
    // and 5 points.
    const double laidOut = table->layout().width(first);
    header().resizeSection(1, int(laidOut) + 5);
    EXPECT_EQ(campaigns->filters()->savedWidths(DrillScreenKind::campaigns).at(first),
              ColumnLayout::clampWidth(start + 30, first));
}

TEST_F(DrillTableTest, AReorderSavesTheOrderAndEmptiesTheCustomization) {
    make();
    table->setRows(campaignRows(3), 3);
    table->show();
    const std::vector<DrillColumn> before = table->layout().shown;
    ASSERT_GE(before.size(), 2u);

    // Moving Name or Open changes no shown order: nothing saved, and they go back.
    header().moveSection(0, 2);
    EXPECT_EQ(header().visualIndex(0), 0);
    EXPECT_FALSE(campaigns->filters()->savedOrder(DrillScreenKind::campaigns));
    // Two calls that change nothing: an empty order, and the order already shown. Saving either
    // would turn the default order into a user's choice.
    table->orderChanged({});
    std::vector<std::string> same;
    for (DrillColumn column : before) same.push_back(rawValue(column));
    table->orderChanged(same);
    EXPECT_FALSE(campaigns->filters()->savedOrder(DrillScreenKind::campaigns));

    // The second data column dragged before the first.
    header().moveSection(2, 1);
    std::vector<DrillColumn> expected = before;
    std::swap(expected[0], expected[1]);
    EXPECT_EQ(table->layout().shown, expected);
    const std::optional<std::vector<DrillColumn>> saved = campaigns->filters()->savedOrder(DrillScreenKind::campaigns);
    ASSERT_TRUE(saved);
    // Only the relative place of the two columns is compared, as the saved order may also hold
    // columns that are not shown at this width.
    EXPECT_LT(std::find(saved->begin(), saved->end(), expected[0]),
              std::find(saved->begin(), saved->end(), expected[1]));
    EXPECT_EQ(table->customization(), DrillTable::Customization{});
    // The header shows the new order in its own order again.
    for (int logical = 0; logical < header().count(); ++logical) EXPECT_EQ(header().visualIndex(logical), logical);
    EXPECT_EQ(table->tableModel().columnAt(1), expected[0]);
}

// Return acts only when exactly one selected id is among the shown rows and there is an open
// action. In the other cases the key must be left untaken, and nothing may be added to the list of
// opened ids.
TEST_F(DrillTableTest, ReturnOpensOneSelectedRowAndDoubleClickOpens) {
    make();
    table->setRows(campaignRows(3), 3);
    table->show();
    QTableView& view = *table->view();

    EXPECT_FALSE(pressKey(view, Qt::Key_Return));
    select({"c1", "c2"});
    EXPECT_FALSE(pressKey(view, Qt::Key_Return));
    select({"c9"});  // not a shown row
    EXPECT_FALSE(pressKey(view, Qt::Key_Return));
    EXPECT_TRUE(opened.empty());
    select({"c2"});
    EXPECT_TRUE(pressKey(view, Qt::Key_Return));
    EXPECT_EQ(opened, (std::vector<std::int64_t>{2}));

    // The rectangle is in the viewport's coordinates, and the viewport is also where a view
    // receives its mouse events. Row 2 is "c3", so 3 is the id to be opened.
    const QPoint cell = view.visualRect(table->tableModel().index(2, 1)).center();
    mouse(*view.viewport(), QEvent::MouseButtonPress, cell, Qt::LeftButton, Qt::LeftButton);
    mouse(*view.viewport(), QEvent::MouseButtonDblClick, cell, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::int64_t>{2, 3}));

    // The Open column's chevron opens its row.
    const QPoint open = view.visualRect(table->tableModel().index(0, table->tableModel().openColumn())).center();
    // One press and release in the Open column is enough, where other cells need a double click.
    // Row 0 adds the id 1.
    mouse(*view.viewport(), QEvent::MouseButtonPress, open, Qt::LeftButton, Qt::LeftButton);
    mouse(*view.viewport(), QEvent::MouseButtonRelease, open, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(opened, (std::vector<std::int64_t>{2, 3, 1}));
    EXPECT_EQ(table->tableModel().data(table->tableModel().index(0, table->tableModel().openColumn()), Qt::ToolTipRole),
              "Open");

    // With the action gone, Return is refused even though one shown row is selected.
    table->setOpen({});
    select({"c1"});
    EXPECT_FALSE(pressKey(view, Qt::Key_Return));
}

// The table is 300 high and has 300 rows, so "c200" at row 199 starts far below what is visible.
// Both selected rows cannot be centred at once; the first one is.
TEST_F(DrillTableTest, ShowingCentresTheFirstSelectedRowLater) {
    make(AppLook::classic, TableKind::campaigns(), 1400);
    table->resize(1400, 300);
    table->setRows(campaignRows(300), 300);
    select({"c200", "c250"});
    table->show();
    const int before = table->view()->verticalScrollBar()->value();
    EXPECT_EQ(before, 0) << "the scroll waits for a later turn of the event loop";
    // Runs the event loop until the bar has moved. Checking straight after show would always find
    // the top of the list.
    ASSERT_TRUE(test::waitFor([&] { return table->view()->verticalScrollBar()->value() > 0; }));
    const QRect row = table->view()->visualRect(table->tableModel().index(199, 0));
    const int middle = table->view()->viewport()->height() / 2;
    // Being off by up to one row's height is accepted, since the scroll position need not put a
    // row exactly in the middle.
    EXPECT_LE(std::abs(row.center().y() - middle), row.height());
}

// A sort hands the table the rows it shows in another order: they move, and what follows the
// rows rather than their order (columns, widths, row height) is not worked out again.
TEST_F(DrillTableTest, ANewOrderOfTheSameRowsMovesThemWithoutLayingOutAgain) {
    make();
    const SharedDrillRows kept = std::make_shared<const std::vector<DrillRow>>(campaignRows(4));
    auto order = [&](OrderedDrillRows::Order positions) {
        return OrderedDrillRows(kept, std::make_shared<const OrderedDrillRows::Order>(std::move(positions)));
    };
    // Both orders point into one kept list, so the table can see that only the order differs and
    // skip the layout. The counter layoutsMade tells whether it did.
    table->setRows(order({0, 1, 2, 3}), 4);
    table->show();
    select({"c3"});
    const std::int64_t layouts = table->layoutsMade();
    const std::string count = table->footer()->content().count;

    table->setRows(order({3, 2, 1, 0}), 4);
    EXPECT_EQ(table->layoutsMade(), layouts);
    EXPECT_EQ(table->rows()[0].id, "c4");
    ASSERT_EQ(table->view()->selectionModel()->selectedRows().size(), 1);
    // In the order {3, 2, 1, 0} kept row 2, which is "c3", is shown at row 1.
    EXPECT_EQ(table->view()->selectionModel()->selectedRows().front().row(), 1) << "the selection moved with c3";
    EXPECT_EQ(table->footer()->content().count, count);

    // The same order again with a total of 9 instead of 4: neither the rows nor the layout change,
    // but the footer must.
    table->setRows(order({3, 2, 1, 0}), 9);
    EXPECT_EQ(table->layoutsMade(), layouts);
    EXPECT_NE(table->footer()->content().count, count) << "another total still reaches the footer";

    // What the layout depends on is whether there is an open action, not which one it is.
    // Replacing it keeps the Open column; clearing it removes that column and so costs one layout.
    table->setOpen([](std::int64_t) {});
    EXPECT_EQ(table->layoutsMade(), layouts) << "another action, rows still open";
    table->setOpen({});
    EXPECT_EQ(table->layoutsMade(), layouts + 1);
    EXPECT_FALSE(table->tableModel().hasOpen());

    // A separate list with one row fewer is not an order of the kept rows, so the layout is made
    // again: one for the removed column and one for this gives + 2.
    table->setRows(campaignRows(3), 3);
    EXPECT_EQ(table->layoutsMade(), layouts + 2) << "other rows are laid out";
    EXPECT_EQ(table->rows().size(), 3u);
}

TEST_F(DrillTableTest, TheSelectionLivesInTheModelAndSurvivesNewRows) {
    make();
    table->setRows(campaignRows(4), 4);
    table->show();
    select({"c3"});
    EXPECT_EQ(table->view()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table->view()->selectionModel()->selectedRows().front().row(), 2);

    // A new order of rows keeps it on the same row id.
    std::vector<DrillRow> reversed = campaignRows(4);
    // The list is now c4, c3, c2, c1, which puts "c3" at row 1.
    std::reverse(reversed.begin(), reversed.end());
    table->setRows(reversed, 4);
    ASSERT_EQ(table->view()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table->view()->selectionModel()->selectedRows().front().row(), 1);

    // Choosing in the view stores the choice; ids the list hides stay selected.
    table->setRows(campaignRows(2), 4);
    select({"c1", "c4"});
    // Selecting row 1 replaces "c1", which is shown and no longer chosen, with "c2". "c4" is not
    // among the two rows, so the view cannot have deselected it and it has to be kept.
    table->view()->selectRow(1);
    EXPECT_EQ(campaigns->navigation()->selection("campaigns"), (std::set<std::string>{"c2", "c4"}));
}

// The calm and bold looks paint each row's selection from the table's own flags rather than
// asking the selection model per cell: what shows must be what the view has selected after the
// model's selection, a choice in the view, new rows in a new order and a change of columns.
TEST_F(DrillTableTest, ThePaintedSelectionIsTheViewsSelection) {
    for (AppLook look : {AppLook::calm, AppLook::bold, AppLook::classic}) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        make(look);
        table->setRows(campaignRows(6), 6);
        table->show();
        QTableView& view = *table->view();
        // Whether each row's Open cell is painted in a selected row's colour.
        auto expectPaintedAsSelected = [&](const std::set<int>& expected) {
            // The expected set must not be empty, as its first row supplies the colour that the
            // others are compared with.
            ASSERT_EQ(view.selectionModel()->selectedRows().size(), qsizetype(expected.size()));
            for (const QModelIndex& index : view.selectionModel()->selectedRows())
                EXPECT_TRUE(expected.count(index.row())) << index.row();
            const QImage image = view.viewport()->grab().toImage();
            // The image is in device pixels and the rectangles in points, so positions are scaled.
            // The sample is taken close to the cell's top left corner, to stay clear of the
            // chevron.
            const double ratio = image.devicePixelRatio();
            std::map<int, QRgb> colors;
            for (int row = 0; row < 6; ++row) {
                const QRect cell = view.visualRect(table->tableModel().index(row, table->tableModel().openColumn()));
                colors[row] = image.pixel(int((cell.left() + 2) * ratio), int((cell.top() + 3) * ratio));
            }
            const QRgb selected = colors[*expected.begin()];
            // Works both ways: the selected rows must share the reference colour and the others
            // must not. If no selection were painted at all, the unselected rows would match it
            // and fail.
            for (int row = 0; row < 6; ++row) EXPECT_EQ(colors[row] == selected, expected.count(row) > 0) << row;
        };
        select({"c2", "c5"});
        expectPaintedAsSelected({1, 4});
        // Chooses "c4" through the view's selection model instead of the navigation model, so the
        // flags have to follow changes from that side too.
        view.selectionModel()->select(table->tableModel().index(3, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        expectPaintedAsSelected({3});
        std::vector<DrillRow> reversed = campaignRows(6);
        std::reverse(reversed.begin(), reversed.end());
        table->setRows(reversed, 6);
        // Reversed, the six rows are c6, c5, c4 and so on, so "c4" has gone from row 3 to row 2.
        expectPaintedAsSelected({2});
        campaigns->filters()->resetColumns(DrillScreenKind::campaigns);
        expectPaintedAsSelected({2});
    }
}

TEST_F(DrillTableTest, CopyPutsNamesOrPlaceholdersOnTheClipboard) {
    make();
    table->setRows(campaignRows(3), 3);
    QGuiApplication::clipboard()->setText("before");
    // With nothing selected, copying leaves the clipboard as it was instead of emptying it.
    table->copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    select({"c3", "c1"});
    table->copySelection();
    // Names are joined by line breaks and copied as they are, tags included, because the clipboard
    // takes plain text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Campaign <b>1</b>\nCampaign <b>3</b>");

    mask.setEnabled(true);
    table->copySelection();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_FALSE(copied.contains("<b>"));
    // U+2068 is Unicode's first strong isolate, an invisible mark that keeps text of different
    // directions apart. It would travel unseen into whatever the user pastes into, so it must not
    // be copied.
    EXPECT_FALSE(copied.contains(QChar(0x2068)));
    EXPECT_EQ(copied.split('\n').size(), 2);
    EXPECT_EQ(copied.toStdString(),
              mask.campaign(1, "Campaign <b>1</b>") + "\n" + mask.campaign(3, "Campaign <b>3</b>"));
}

// Qt shows a tooltip as rich text when it looks like markup, so "<b>1</b>" would come out as a
// bold 1. Passing the name through plainToolTip makes the tags appear as they were typed.
TEST_F(DrillTableTest, NamesAreOutsideTextInTooltips) {
    make();
    table->setRows(campaignRows(1), 1);
    const QVariant tip = table->tableModel().data(table->tableModel().index(0, 0), Qt::ToolTipRole);
    EXPECT_EQ(tip.toString(), plainToolTip("Campaign <b>1</b>"));
    EXPECT_FALSE(tip.toString().contains(QChar(0x2068)));
    // No new rows are handed over after this. The tooltip has to change with the mask alone, so a
    // name made earlier must not be reused.
    mask.setEnabled(true);
    const QString hidden = table->tableModel().data(table->tableModel().index(0, 0), Qt::ToolTipRole).toString();
    EXPECT_FALSE(hidden.contains("<b>1"));
    EXPECT_EQ(hidden, plainToolTip(QString::fromStdString(mask.campaign(1, "Campaign <b>1</b>"))));
}

TEST_F(DrillTableTest, TheBidNoteHelpWrapsInsteadOfRunningAcrossTheScreen) {
    // A keyword Apple reports as edited outside: its note's help is three long sentences.
    DrillRow keyword;
    keyword.id = "k5";
    keyword.level = DrillRow::Level::keyword;
    keyword.entityId = 5;
    keyword.name = "photo editor";
    // The bid is set, the row was modified after it was created, and the history below is empty,
    // so no recorded change accounts for the edit. That is what makes the note an external one.
    keyword.bid = Money("1.00", "USD");
    keyword.createdAt = "2026-01-01T10:00:00.000";
    keyword.modifiedAt = "2026-03-09T10:00:00.000";
    const BidHistory noChanges;
    DrillCellFacts facts;
    facts.kind = TableKind::keywords(false);
    facts.bidHistory = &noChanges;
    facts.now = *parseIsoSeconds("2026-03-10T10:00:00Z");
    facts.calendar = ZonedCalendar{"UTC"};

    // Put together by hand rather than with make, as only the model, the delegate and the view are
    // needed. The view comes last and is therefore destroyed first, before the model and delegate
    // it uses.
    DrillTableModel model;
    model.setColumns({DrillColumn::bid}, false);
    model.setRows({keyword});
    model.setFacts(facts);
    DrillCellDelegate delegate(model);
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.horizontalHeader()->resizeSection(1, 160);
    view.resize(600, 200);
    view.show();
    const DrillCell& cell = model.cell(0, 1);
    ASSERT_TRUE(cell.bidNote);
    ASSERT_EQ(cell.bidNote->kind, BidNote::Kind::external);

    const QRect rect = view.visualRect(model.index(0, 1));
    // The help belongs to the note and not to the whole cell, so the pointer has to be over it:
    // just inside the padding at the left, halfway down.
    const QPoint at(rect.left() + DrillCellDelegate::padding + 2, rect.center().y());
    // Sent to the viewport, from where an item view passes a tooltip event on to its delegate. No
    // waiting for the usual hover delay is needed.
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    ASSERT_TRUE(QToolTip::isVisible());
    // Rich text, which Qt wraps whatever the screen's width; plain text it wraps only past three
    // quarters of the screen.
    EXPECT_EQ(QToolTip::text().toStdString(), wrappedToolTip(QString::fromStdString(cell.bidNote->help)).toStdString());
    // Qt has no public access to the tooltip's widget, so it is searched for among the top-level
    // widgets by its internal class name.
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible()) tip = widget;
    ASSERT_NE(tip, nullptr);
    const int line = tip->fontMetrics().height();
    EXPECT_LT(tip->width(), 700) << "a line of about eighty characters at most";
    EXPECT_GT(tip->height(), 3 * line) << "the sentences run over several lines";
    // The tooltip is a window of the whole application, so it is taken down here and cannot be
    // found by a later test.
    QToolTip::hideText();
}

TEST_F(DrillTableTest, HidingNamesResettingColumnsAndCalmWidthStepsRenewTheIdentity) {
    make(AppLook::calm);
    table->setRows(campaignRows(2), 2);
    table->show();
    std::string identity = table->tableIdentity();
    mask.setEnabled(true);
    EXPECT_NE(table->tableIdentity(), identity);
    EXPECT_NE(table->tableIdentity().find("|names-hidden"), std::string::npos);
    identity = table->tableIdentity();
    // Renews the identity although this test has changed no column, so a reset counts as a change
    // in itself.
    campaigns->filters()->resetColumns(DrillScreenKind::campaigns);
    EXPECT_NE(table->tableIdentity(), identity);
    identity = table->tableIdentity();
    // The identity holds the width in steps of 16, and 16 more points always reach the next step,
    // whatever the starting width. A smaller increase might stay within the same one.
    table->resize(table->width() + 16, table->height());
    EXPECT_NE(table->tableIdentity(), identity);
}

TEST_F(DrillTableTest, EachShownCellIsFormattedOnceUntilSomethingItShowsChanges) {
    make();
    table->resize(1400, 300);
    std::vector<DrillRow> rows;
    // These names are short and the ids start at 0, which does not matter here: the test only
    // counts how many cells are made.
    for (int i = 0; i < 2000; ++i) rows.push_back(campaignRow(i, "c" + std::to_string(i), "1"));
    table->setRows(rows, 2000);
    table->show();
    // Grabbing paints the view at once, which makes the visible cells be asked for. Without it the
    // count could still be zero.
    table->view()->grab();
    const std::int64_t firstPaint = table->tableModel().madeCells();
    EXPECT_GT(firstPaint, 0);
    const int columns = table->tableModel().columnCount();
    EXPECT_LE(firstPaint, std::int64_t(columns) * 20);  // a screenful, not 2000 rows
    // A second paint of an unchanged table has to find each cell already made.
    table->view()->grab();
    EXPECT_EQ(table->tableModel().madeCells(), firstPaint);

    // A new order formats what comes into view, never every row.
    std::reverse(rows.begin(), rows.end());
    table->setRows(rows, 2000);
    table->view()->grab();
    // After the reversal the last rows come into view, and none of them was formatted before. That
    // allows one more screenful, hence twice the first count, and not the thousands of cells that
    // all the rows would need.
    EXPECT_LE(table->tableModel().madeCells(), 2 * firstPaint);
}

// The style's view of a cell, as a delegate that asks the model for every role sees it.
struct AskingDelegate : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};

// The delegate fills in a cell's background option without asking the model for every role, so its
// result is held against Qt's full version. If the model starts to answer a role that affects the
// background, such as a font or a brush, this test shows that the delegate has to follow.
TEST_F(DrillTableTest, CellBackgroundsAreDrawnAsFromEveryRoleOfTheModel) {
    make(AppLook::calm, TableKind::keywords(false));
    std::vector<DrillRow> rows = campaignRows(2);
    rows[1].attributed.reset();
    table->setRows(rows, 2);
    QTableView* view = table->view();
    auto* delegate = qobject_cast<DrillCellDelegate*>(view->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    AskingDelegate asking;
    const DrillTableModel& model = table->tableModel();
    // Ensures at least one data column between Name and Open, so that all three kinds of column
    // are compared.
    ASSERT_GE(model.openColumn(), 2);
    for (const QStyle::State state :
         {QStyle::State(QStyle::State_Enabled), QStyle::State_Enabled | QStyle::State_Selected,
          QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_Selected,
          QStyle::State_Enabled | QStyle::State_MouseOver}) {
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                SCOPED_TRACE("state " + std::to_string(int(state)) + ", row " + std::to_string(row) + ", column " +
                             std::to_string(column));
                QStyleOptionViewItem option;
                option.initFrom(view->viewport());
                option.widget = view;
                option.rect = QRect(0, 0, 120, 34);
                option.state = state;
                const QModelIndex index = model.index(row, column);
                // Both versions start from the same prepared option, so any difference comes from
                // how each one fills it in.
                QStyleOptionViewItem asked = option;
                asking.initStyleOption(&asked, index);
                const QStyleOptionViewItem made = delegate->backgroundOption(option, index);
                EXPECT_EQ(made.features, asked.features);
                EXPECT_EQ(made.backgroundBrush, asked.backgroundBrush);
                EXPECT_EQ(made.index, asked.index);
                EXPECT_EQ(made.styleObject, asked.styleObject);
                EXPECT_EQ(made.font, asked.font);
                EXPECT_EQ(made.palette, asked.palette);
                EXPECT_EQ(made.displayAlignment, asked.displayAlignment);
                EXPECT_TRUE(made.icon.isNull());
                // Draws each option on its own white image with the same function and compares all
                // pixels, which also covers fields that are not compared one by one above.
                auto painted = [&](const QStyleOptionViewItem& from) {
                    QImage image(120, 34, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    LookPainting::drawItemBackground(painter, from);
                    return image;
                };
                EXPECT_EQ(painted(made), painted(asked));
            }
        }
    }
}

// Two conditions must hold together for the spinners: revenue is being loaded, and a shown row
// still has no attributed numbers. The test brings about each of them in turn, so that running
// timers are not left on for a table with nothing to wait for.
TEST_F(DrillTableTest, TheSpinnersTurnOnlyWhileAShownRowWaitsForRevenueCat) {
    auto revenueCat = std::make_shared<test::FakeRevenueCatConnection>();
    model_ = makeModel([&](CampaignsDependencies& deps) {
        deps.revenueCat = revenueCat;
        // Answers at once instead of later, so the connection can become ready without anything
        // else to wait for.
        deps.bundleId = [](std::function<void(const std::optional<std::string>&)> done) { done("com.example.app"); };
        deps.appName = [] { return std::string("Photo App"); };
    });
    fullLoad({test::summer});
    ASSERT_TRUE(
        test::waitFor([&] { return model().revenue()->rcState().kind == CampaignsRevenue::RCState::Kind::ready; }));

    DrillTable keywords(model(), nullptr, nullptr, nullptr, TableKind::keywords(false), "keywords");
    keywords.resize(1400, 400);
    std::vector<DrillRow> rows;
    for (int i = 1; i <= 3; ++i) {
        DrillRow row = campaignRow(i, "keyword " + std::to_string(i), "2");
        row.id = "k" + std::to_string(i);
        row.level = DrillRow::Level::keyword;
        // Each row gets its numbers up front, revenue 1 included, so that loading alone does not
        // start the spinners.
        row.attributed = AttributedMetrics{};
        row.attributed->revenue = *Decimal::parse("1");
        rows.push_back(row);
    }
    keywords.setRows(rows, 3);
    keywords.show();
    EXPECT_FALSE(keywords.spinnerRunning());

    // Makes the fake keep the next keyword request waiting, which holds the loading state still
    // while it is examined.
    revenueCat->holdKeywords = true;
    model().revenue()->loadKeywordRevenue(1);
    ASSERT_TRUE(test::waitFor([&] { return revenueCat->keywordGate.waiting() == 1; }));
    ASSERT_TRUE(keywords.columnContext().loadingMoney);
    EXPECT_FALSE(keywords.spinnerRunning()) << "every shown row has its numbers";
    // Takes the numbers from one row out of three. The table looks at the rows when it is given
    // them, so they have to be set again for this to count.
    rows[1].attributed.reset();
    keywords.setRows(rows, 3);
    EXPECT_TRUE(keywords.spinnerRunning());
    const int column =
        1 + int(std::find(keywords.layout().shown.begin(), keywords.layout().shown.end(), DrillColumn::revenue) -
                keywords.layout().shown.begin());
    ASSERT_LT(column, keywords.tableModel().columnCount());
    EXPECT_EQ(keywords.tableModel().data(keywords.tableModel().index(1, column), Qt::DisplayRole).toString(),
              "Loading");

    // The hold is lifted before the gate opens, so that a request made afterwards is not stopped
    // as well.
    revenueCat->holdKeywords = false;
    revenueCat->keywordGate.open();
    ASSERT_TRUE(test::waitFor([&] { return !model().revenue()->revenueLoading(true); }));
    // Row 1 still has no numbers and no new rows were given, so it is the end of loading that
    // stops the spinners.
    EXPECT_FALSE(keywords.spinnerRunning());
}

TEST_F(DrillTableTest, TheRowMenuCoversTheSelectionOrTheRowClicked) {
    // The table gets a pointer to this local notes model. The call to make near the end replaces
    // that table, so it is gone before the notes model is.
    NotesModelDependencies deps;
    deps.file = dir.path() / "notes.json";
    NotesModel notes(std::move(deps));
    campaigns = makeModel([&](CampaignsDependencies& d) { d.mask = &mask; });
    table = std::make_unique<DrillTable>(*campaigns, nullptr, &notes, &mask, TableKind::campaigns(), "campaigns");
    table->setOpen([this](std::int64_t id) { opened.push_back(id); });
    table->setRows(campaignRows(3), 3);
    select({"c1", "c2"});
    // Finds the entry by its visible text and gives null when there is none, which is why each use
    // is preceded by an assertion.
    auto openAction = [](QMenu* menu) -> QAction* {
        for (QAction* action : menu->actions())
            if (action->text() == "Open") return action;
        return nullptr;
    };
    // On a row outside the selection: that row alone, so Open applies.
    // The menus belong to the table.
    QMenu* single = table->rowMenu(table->tableModel().index(2, 0));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->parent(), table.get());
    ASSERT_TRUE(openAction(single));
    EXPECT_TRUE(openAction(single)->isEnabled());
    // Triggering adds 3, the clicked row's id, although "c1" and "c2" are the selected ones.
    openAction(single)->trigger();
    EXPECT_EQ(opened, (std::vector<std::int64_t>{3}));
    // On a selected row: both selected rows, and Open does not apply to two.
    QMenu* both = table->rowMenu(table->tableModel().index(0, 0));
    ASSERT_TRUE(both);
    ASSERT_TRUE(openAction(both));
    EXPECT_FALSE(openAction(both)->isEnabled());
    // An invalid index, as a click below the last row gives, belongs to no row, so there is
    // nothing to offer a menu for.
    EXPECT_FALSE(table->rowMenu(QModelIndex()));

    // Without the notes model the table offers no menu.
    make();
    table->setRows(campaignRows(1), 1);
    EXPECT_FALSE(table->rowMenu(table->tableModel().index(0, 0)));
}

}  // namespace
}  // namespace zentor
