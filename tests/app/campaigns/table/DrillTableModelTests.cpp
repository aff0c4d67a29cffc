/*
 * Checks that the table model formats a cell once and keeps it until something it shows changes.
 * Tests hand over rows, then a context made from them, ask for cells as a painting view would, and
 * compare the madeCells counter before and after a change. Expected cells come straight from
 * DrillCells, given the same row, context and facts. The later tests count Qt's reset, layout and
 * data signals and hold persistent indexes across setRows, because those decide whether a view
 * keeps its selection and place. Such tests call setRows alone, so that a new context adds no
 * signals.
 */
#include <QItemSelectionModel>
#include <QSignalSpy>

#include "Zentor/campaigns/table/DrillColumnContext.h"
#include "Zentor/campaigns/table/DrillTableModel.h"
#include "helpers/ScopedICULocale.h"
#include "tests/app/helpers/CheckedModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zentor {
namespace {

// Two calls with the same arguments give rows of equal value, which lets the tests hand over the
// same rows as new objects. The id comes from the number alone, so keywordRow(1, "10", 4) and
// keywordRow(1, "10", 7) are different rows that share the id "k1". The parsed spend is
// dereferenced at once, so the text must be a valid decimal.
DrillRow keywordRow(int id, const char* spend, std::int64_t installs = 4) {
    DrillRow row;
    row.id = "k" + std::to_string(id);
    row.entityId = id;
    row.level = DrillRow::Level::keyword;
    row.name = "keyword " + std::to_string(id);
    row.status = "ACTIVE";
    row.metrics.spend = *Decimal::parse(spend);
    row.metrics.currency = "USD";
    row.metrics.installs = installs;
    return row;
}

// The spends add up to 100, so each one is also its percentage of the total: the row spending 40
// has a share of 40%.
std::vector<DrillRow> keywordRows() {
    return {keywordRow(1, "10"), keywordRow(2, "20"), keywordRow(3, "30"), keywordRow(4, "40")};
}

// Column 0 is Name, so the data columns start at 1. These numbers hold only for the column order
// that SetUp sets; a test that swaps the columns has to ask columnAt instead.
constexpr int spendColumn = 1;
constexpr int installsColumn = 2;

// A keyword table's model showing spend and installs, as the table drives it: new rows, then
// the column context made from them.
class DrillTableModelTest : public ::testing::Test {
protected:
    // Declared before the model so that it is in force by the time any cell is formatted. The
    // expected texts, such as "$20.00", are those of US English.
    ScopedICULocale locale{"en_US"};
    DrillTableModel model;

    // The second argument asks for the Open column, so the model starts with four columns: Name,
    // spend, installs and Open.
    void SetUp() override {
        model.setColumns({DrillColumn::spend, DrillColumn::installs}, true);
        setFacts(AppLook::classic, nullptr);
    }

    // Replaces all the facts at once, so a call that means to change only the look also clears the
    // mask unless it passes one. The mask is held as a bare pointer and must live for as long as
    // cells are made with it.
    void setFacts(AppLook look, const DrillRowMask* mask) {
        DrillCellFacts facts;
        facts.look = look;
        facts.kind = TableKind::keywords(false);
        facts.mask = mask;
        model.setFacts(std::move(facts));
    }

    // The rows have to go in first, as the context is worked out from the rows the model then
    // holds. A context left over from earlier rows would give each spend its share of the wrong
    // total.
    void show(std::vector<DrillRow> rows) {
        model.setRows(std::move(rows));
        model.setContext(DrillColumnContext::make(model.rows(), RankSource::lastWeek, {}, "", false));
    }

    // Every shown cell asked for, as a paint of the whole table asks.
    void paintAll() {
        // The inner loop also asks for the Open column, the last one. That adds nothing to
        // madeCells: a full repaint of four rows counts as 12 cells, which is Name and two data
        // columns for each row.
        for (int row = 0; row < model.rowCount(); ++row) {
            model.nameCell(row);
            for (int column = 1; column < model.columnCount(); ++column) model.cell(row, column);
        }
    }

    // Both helpers read through the model's kept cells, so asking for a text can itself raise
    // madeCells when that cell has not been made yet. Tests that compare counts therefore paint
    // everything first.
    std::string name(int row) { return model.nameCell(row).name; }
    std::string text(int row, int column) { return model.cell(row, column).text; }
};

// Reversing four rows changes neither their values nor their total spend of 100, so the shares
// stay the same and all 12 cells can be kept. Cells kept by place rather than by row would fail
// here, because each place now holds another row.
TEST_F(DrillTableModelTest, ANewOrderOfTheSameRowsFormatsNothingAnew) {
    show(keywordRows());
    paintAll();
    const std::int64_t made = model.madeCells();
    const std::string firstSpend = text(0, spendColumn);

    // New row objects with equal values, so the model has to recognise rows by what they hold and
    // not by their address.
    std::vector<DrillRow> reversed = keywordRows();
    std::reverse(reversed.begin(), reversed.end());
    show(reversed);
    paintAll();
    EXPECT_EQ(model.madeCells(), made);
    // Each cell follows its row to its new place.
    EXPECT_EQ(text(3, spendColumn), firstSpend);
    // Row 3 is now keyword 1. The helper took its own copy of the list, so the local one can still
    // serve as the source for the expected cells.
    EXPECT_EQ(model.nameCell(3),
              DrillCells::nameCell(reversed[3], TableKind::keywords(false), AppLook::classic, nullptr, std::nullopt));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(model.cell(row, installsColumn),
                  DrillCells::cell(DrillColumn::installs, reversed[std::size_t(row)], model.context(), model.facts()));
}

// Only row 1 differs from the first list, in its installs and its name, while its id stays "k2". A
// cell kept on the id alone would still read "4" here, so the row's values must take part in
// deciding whether a cell can be reused.
TEST_F(DrillTableModelTest, ARowWhoseValuesChangedIsFormattedAnew) {
    show(keywordRows());
    paintAll();
    EXPECT_EQ(text(1, installsColumn), "4");

    std::vector<DrillRow> changed = keywordRows();
    changed[1].metrics.installs = 9;
    changed[1].name = "renamed";
    show(changed);
    EXPECT_EQ(text(1, installsColumn), "9");
    EXPECT_NE(name(1).find("renamed"), std::string::npos);
    EXPECT_EQ(text(0, installsColumn), "4");
}

// All three rows are "k1", with installs 4, 7 and 4. The first round makes the cells and the
// second reads them back; if the rows shared one kept cell, the middle 7 would show up in a
// neighbour or be replaced by a 4.
TEST_F(DrillTableModelTest, RowsThatShareAnIdKeepTheirOwnCells) {
    std::vector<DrillRow> rows = {keywordRow(1, "10", 4), keywordRow(1, "10", 7), keywordRow(1, "10", 4)};
    show(rows);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(text(0, installsColumn), "4");
        EXPECT_EQ(text(1, installsColumn), "7");
        EXPECT_EQ(text(2, installsColumn), "4");
    }
}

// A spend cell depends on the total of the rows shown as well as on its own row, while name and
// installs depend on the row alone. Going from four rows to two therefore remakes two spend cells
// and reuses the other four cells.
TEST_F(DrillTableModelTest, AFilterFormatsOnlyTheSpendAnewForRowsShownBefore) {
    show(keywordRows());
    paintAll();
    // The share is 40 of 10 + 20 + 30 + 40, which is 40%.
    EXPECT_NE(model.cell(3, spendColumn).help.find("40%"), std::string::npos);
    const std::int64_t made = model.madeCells();

    // Half the rows: each spend is now a larger share of the screen's.
    show({keywordRow(3, "30"), keywordRow(4, "40")});
    paintAll();
    EXPECT_EQ(model.madeCells(), made + 2) << "the two spend cells, nothing else";
    // The same row now has 40 of 30 + 40, about 57.1%, so only the leading digits are looked for.
    EXPECT_NE(model.cell(1, spendColumn).help.find("57"), std::string::npos) << model.cell(1, spendColumn).help;
    EXPECT_EQ(model.cell(1, spendColumn),
              DrillCells::cell(DrillColumn::spend, keywordRow(4, "40"), model.context(), model.facts()));
}

// These four inputs can alter a cell without any row changing, so the model drops what it kept
// whenever one of them changes. Each is applied alone to a freshly painted table, with equal rows
// shown before and after, so that the change is the only reason to format again.
TEST_F(DrillTableModelTest, LookHideNamesNotesAndColumnsFormatEveryCellAnew) {
    DrillRowMask mask;
    mask.keyword = [](const std::string&) { return std::string("Keyword hidden"); };
    struct Change {
        const char* what;
        std::function<void(DrillTableModel&)> apply;
    };
    // The first two cases go through the fixture's helper and ignore the model they are given; the
    // other two call that model directly.
    const std::vector<Change> changes = {
        {"look", [this](DrillTableModel&) { setFacts(AppLook::calm, nullptr); }},
        {"Hide Names", [&](DrillTableModel&) { setFacts(AppLook::classic, &mask); }},
        {"notes", [](DrillTableModel& m) { m.setNotes([](const DrillRow&) { return std::string("A note"); }); }},
        {"columns",
         [](DrillTableModel& m) {
             m.setColumns({DrillColumn::installs, DrillColumn::spend}, true);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Undoes the previous case before the new one is measured. The cells this makes are
        // painted before the count is read, so they do not enter the comparison.
        model.setColumns({DrillColumn::spend, DrillColumn::installs}, true);
        model.setNotes({});
        setFacts(AppLook::classic, nullptr);
        show(keywordRows());
        paintAll();
        const std::int64_t made = model.madeCells();
        change.apply(model);
        show(keywordRows());
        paintAll();
        // Four rows times Name and two data columns is 12. Hiding names remakes the installs cells
        // as well, although they show no name: changed facts discard every kept cell.
        EXPECT_EQ(model.madeCells(), made + 4 * 3);
        for (int row = 0; row < 4; ++row) {
            const DrillRow& drillRow = model.rows()[std::size_t(row)];
            // Stops before the Open column, because columnAt is dereferenced and has to name a
            // data column. Asking columnAt also keeps the check right after the case that swaps
            // spend and installs.
            for (int column = 1; column <= 2; ++column)
                EXPECT_EQ(model.cell(row, column),
                          DrillCells::cell(*model.columnAt(column), drillRow, model.context(), model.facts()));
        }
    }
    model.setNotes([](const DrillRow&) { return std::string("A note"); });
    EXPECT_EQ(name(0), DrillCells::nameCell(model.rows()[0], TableKind::keywords(false), AppLook::classic, nullptr,
                                            std::string("A note"))
                           .name);
    // The note set above is still in place, so this covers both together: with names hidden, the
    // help of the name gives way to the mask's text and the note's own words are withheld too.
    setFacts(AppLook::classic, &mask);
    EXPECT_EQ(model.nameCell(0).help, "Keyword hidden");
    EXPECT_EQ(model.nameCell(0).noteHelp, "Note (hidden)");
}

// Each kind of change once, to and from an empty table and with and without the Open column,
// while Qt's model tester checks the counts, indexes and signals around it.
TEST_F(DrillTableModelTest, EveryKindOfChangeKeepsTheModelContract) {
    test::CheckedModel checked(&model);
    show(keywordRows());
    paintAll();
    // No rows at all: the context is made from an empty list and the model has to report the
    // removal properly.
    show({});
    EXPECT_EQ(model.rowCount(), 0);
    // With no data columns and no Open column, Name is still there, hence a count of 1.
    model.setColumns({}, false);
    EXPECT_EQ(model.columnCount(), 1);
    show(keywordRows());
    // Columns change while rows are shown. Name is 0, installs 1 and Open 2, three in all.
    model.setColumns({DrillColumn::installs}, true);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.openColumn(), 2);
    setFacts(AppLook::calm, nullptr);
    model.setNotes([](const DrillRow&) { return std::string("A note"); });
    model.forgetCells();
    show({keywordRow(2, "20"), keywordRow(1, "10")});
    EXPECT_EQ(model.rowCount(), 2);
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            ASSERT_TRUE(index.isValid());
            // The Open column has no formatted cell behind it, so it answers CellRole with an
            // invalid value; a delegate has to expect that for this column.
            EXPECT_EQ(model.data(index, DrillTableModel::CellRole).isValid(), column != model.openColumn());
        }
    }
    EXPECT_EQ(model.data(model.index(0, model.openColumn()), Qt::ToolTipRole).toString(), QStringLiteral("Open"));
}

// What a new list of rows tells Qt's view: the same rows at the same places only change data
// (so the view keeps its rows, selection and scroll position), the same rows in another order
// move the persistent indexes with their rows, and other rows reset the model.
TEST_F(DrillTableModelTest, NewRowsResetTheModelOnlyWhenOtherRowsCome) {
    // At most one of the three signal flags is set in each case. The rows are a function so that
    // each case builds new objects, and no case can pass merely because the same list came back.
    struct Case {
        const char* what;
        std::function<std::vector<DrillRow>()> rows;
        bool reset;
        bool relaid;
        bool dataChanged;
        int rowOfK2;  // where a persistent index on k2's installs cell is after the change; -1: gone
        const char* spendOfK2;
    };
    const std::vector<Case> cases = {
        {"the same rows", [] { return keywordRows(); }, false, false, false, 1, "$20.00"},
        {"a value changed in place",
         [] {
             // The ids and their order are unchanged, so "k2" stays at row 1 and only its spend
             // goes from $20.00 to $25.00.
             std::vector<DrillRow> rows = keywordRows();
             rows[1].metrics.spend = *Decimal::parse("25");
             return rows;
         },
         false, false, true, 1, "$25.00"},
        {"another order",
         [] {
             // With four rows, row 1 lands at 4 - 1 - 1 = 2.
             std::vector<DrillRow> rows = keywordRows();
             std::reverse(rows.begin(), rows.end());
             return rows;
         },
         false, true, false, 2, "$20.00"},
        {"a row filtered out",
         [] {
             // "k2" is still in the new list, at row 0, yet its index is lost: a different set of
             // rows is a reset, and a reset drops all persistent indexes.
             return std::vector<DrillRow>{keywordRow(2, "20"), keywordRow(3, "30")};
         },
         true, false, false, -1, "$20.00"},
        {"as many rows, one of them new",
         [] {
             // The count stays at four and only the first id changes from "k1" to "k9", so
             // comparing sizes is not enough to tell the same rows from others.
             std::vector<DrillRow> rows = keywordRows();
             rows[0] = keywordRow(9, "10");
             return rows;
         },
         true, false, false, -1, "$20.00"},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.what);
        show(keywordRows());
        paintAll();
        // The checker, the persistent index and the spies are made after the starting rows are in,
        // so they see nothing but the change below.
        test::CheckedModel checked(&model);
        const QPersistentModelIndex k2(model.index(1, installsColumn));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy data(&model, &QAbstractItemModel::dataChanged);

        model.setRows(change.rows());

        EXPECT_EQ(resets.count(), change.reset ? 1 : 0);
        EXPECT_EQ(layouts.count(), change.relaid ? 1 : 0);
        // How many dataChanged signals come is left open; what counts is whether there was one.
        // Handing over equal rows must send none.
        EXPECT_EQ(data.count() > 0, change.dataChanged);
        if (change.rowOfK2 < 0) {
            EXPECT_FALSE(k2.isValid());
            continue;
        }
        ASSERT_TRUE(k2.isValid());
        EXPECT_EQ(k2.row(), change.rowOfK2);
        EXPECT_EQ(k2.column(), installsColumn);
        EXPECT_EQ(model.rows()[std::size_t(k2.row())].id, "k2");
        // Looking backwards from position 0 can match only at the start, so this tests that the
        // text begins with the amount, whatever follows it.
        EXPECT_EQ(text(k2.row(), spendColumn).rfind(change.spendOfK2, 0), 0u) << text(k2.row(), spendColumn);
    }
}

// Rows that share an id (a keyword in two ad groups) keep their own places through a new order.
TEST_F(DrillTableModelTest, ANewOrderMovesRowsThatShareAnIdOneByOne) {
    show({keywordRow(1, "10", 4), keywordRow(1, "10", 7), keywordRow(2, "20", 5)});
    test::CheckedModel checked(&model);
    const QPersistentModelIndex seven(model.index(1, installsColumn));
    const QPersistentModelIndex five(model.index(2, installsColumn));
    // The rows with 4 and 7 installs both have the id "k1" and move from rows 0 and 1 to 1 and 2.
    // Matching by id and taking the first hit would put the index on 7 at row 1, so equal ids have
    // to be paired off one at a time.
    model.setRows({keywordRow(2, "20", 5), keywordRow(1, "10", 4), keywordRow(1, "10", 7)});
    EXPECT_EQ(text(five.row(), installsColumn), "5");
    EXPECT_EQ(five.row(), 0);
    EXPECT_EQ(text(seven.row(), installsColumn), "7");
    EXPECT_EQ(seven.row(), 2);
}

// Orders of one set of kept rows, as a sort hands them: rows move with their persistent
// indexes, matched by where they are kept (rows sharing an id included), and an order that
// leaves every row where it is tells the view nothing.
TEST_F(DrillTableModelTest, OrdersOfTheSameKeptRowsMoveRowsByWhereTheyAreKept) {
    // Each shown row is the kept row at the position its order gives: the order {3, 2, 1, 0} shows
    // kept row 3 first. The list itself is shared and constant, so a sort needs only a new order.
    const SharedDrillRows kept = std::make_shared<const std::vector<DrillRow>>(std::vector<DrillRow>{
        keywordRow(1, "10", 4), keywordRow(1, "10", 7), keywordRow(2, "20", 5), keywordRow(3, "30", 6)});
    auto order = [](OrderedDrillRows::Order positions) {
        return std::make_shared<const OrderedDrillRows::Order>(std::move(positions));
    };
    struct Case {
        const char* what;
        OrderedDrillRows::Order from;
        OrderedDrillRows::Order to;
        bool relaid;
    };
    // In the rotated case, row 0 shows kept row 2, which is last in the new order, so its index
    // goes from 0 to 3, while row 1 shows kept row 3 and goes to 0. The last case gives equal
    // positions in a separate object, so orders must be compared by content.
    const std::vector<Case> cases{
        {"reversed", {0, 1, 2, 3}, {3, 2, 1, 0}, true},
        {"the rows sharing an id swap", {0, 1, 2, 3}, {1, 0, 2, 3}, true},
        {"rotated", {2, 3, 0, 1}, {3, 0, 1, 2}, true},
        {"the same positions through another order", {3, 1, 2, 0}, {3, 1, 2, 0}, false},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.what);
        model.setRows(OrderedDrillRows(kept, order(change.from)));
        paintAll();
        test::CheckedModel checked(&model);
        std::vector<QPersistentModelIndex> held;
        for (int row = 0; row < model.rowCount(); ++row) held.emplace_back(model.index(row, installsColumn));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);

        model.setRows(OrderedDrillRows(kept, order(change.to)));

        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(layouts.count(), change.relaid ? 1 : 0);
        // The expected place is found by where the row is kept, never by its id, because two of
        // the rows are both "k1". Reading the installs afterwards proves that the cell went along
        // with the index.
        for (std::size_t was = 0; was < held.size(); ++was) {
            ASSERT_TRUE(held[was].isValid());
            const std::size_t keptAt = change.from[was];
            const auto now = std::find(change.to.begin(), change.to.end(), keptAt);
            EXPECT_EQ(held[was].row(), int(now - change.to.begin())) << "the row kept at " << keptAt;
            EXPECT_EQ(text(held[was].row(), installsColumn), std::to_string((*kept)[keptAt].metrics.installs));
        }
    }
}

// Picks from one set of kept rows, as a search or a status filter hands them: only the same
// pick in another order moves rows; another pick of as many rows is other rows, however alike
// the kept rows they come from.
TEST_F(DrillTableModelTest, PicksFromTheSameKeptRowsAreToldApartByWhatTheyPick) {
    const SharedDrillRows kept = std::make_shared<const std::vector<DrillRow>>(std::vector<DrillRow>{
        keywordRow(1, "10", 4), keywordRow(2, "20", 5), keywordRow(3, "30", 6), keywordRow(4, "40", 7)});
    auto positions = [](OrderedDrillRows::Order at) {
        return std::make_shared<const OrderedDrillRows::Order>(std::move(at));
    };
    // Used for the starting rows and for the reordered case, which thus share one pick object. The
    // case that picks the same rows anew builds an equal list of its own, which must count as the
    // same pick.
    const OrderedDrillRows::SharedOrder firstTwo = positions({0, 1});
    struct Case {
        const char* what;
        OrderedDrillRows rows;
        bool reset;
        bool relaid;
        std::vector<std::string> ids;
    };
    // Taking every kept row is a reset although it contains the two shown before, since the set
    // has grown from two to four.
    const std::vector<Case> cases{
        {"another pick of as many rows",
         OrderedDrillRows(PickedDrillRows{kept, positions({2, 3})}),
         true,
         false,
         {"k3", "k4"}},
        {"the same pick in another order",
         OrderedDrillRows(PickedDrillRows{kept, firstTwo}, positions({1, 0})),
         false,
         true,
         {"k2", "k1"}},
        {"the same rows picked anew",
         OrderedDrillRows(PickedDrillRows{kept, positions({0, 1})}),
         false,
         false,
         {"k1", "k2"}},
        {"every kept row", OrderedDrillRows(kept), true, false, {"k1", "k2", "k3", "k4"}},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.what);
        model.setRows(OrderedDrillRows(PickedDrillRows{kept, firstTwo}));
        paintAll();
        test::CheckedModel checked(&model);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);

        model.setRows(change.rows);

        EXPECT_EQ(resets.count(), change.reset ? 1 : 0);
        EXPECT_EQ(layouts.count(), change.relaid ? 1 : 0);
        // Stops the test on a wrong count, because the loop below uses the expected ids to index
        // the model's rows.
        ASSERT_EQ(model.rowCount(), int(change.ids.size()));
        for (std::size_t row = 0; row < change.ids.size(); ++row) {
            EXPECT_EQ(model.rows()[row].id, change.ids[row]);
            EXPECT_EQ(text(int(row), installsColumn), std::to_string(model.rows()[row].metrics.installs));
        }
    }
}

}  // namespace
}  // namespace zentor
