#include "ZentorCore/drill/DrillRowOrdering.h"
#include "ZentorCore/drill/DrillRowSort.h"
#include "ZentorCore/drill/OrderedDrillRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace zentor {
namespace {

DrillRow orderingRow(std::int64_t id, std::string name, const char* spend) {
    DrillRow row;
    row.id = "k" + std::to_string(id);
    row.entityId = id;
    row.level = DrillRow::Level::keyword;
    row.name = std::move(name);
    row.status = "ACTIVE";
    row.matchType = "Exact";
    row.metrics.spend = *Decimal::parse(spend);
    row.metrics.currency = "USD";
    return row;
}

// Ties in every column, names differing only in case, and rows without revenue, rank, bid,
// taps or installs beside rows with them.
std::vector<DrillRow> tiedRows() {
    std::vector<DrillRow> rows{
        orderingRow(1, "beta", "5"),  orderingRow(2, "Alpha", "5"),  orderingRow(3, "alpha", "9"),
        orderingRow(4, "ALPHA", "0"), orderingRow(5, "Émile", "5"),  orderingRow(6, "zeta", "9"),
        orderingRow(7, "beta", "0"),  orderingRow(8, "eta", "12.5"),
    };
    rows[0].rank = 3;
    rows[2].rank = 3;
    rows[5].rank = 1;
    rows[1].bid = Money("1.25", "USD");
    rows[3].bid = Money("1.25", "USD");
    rows[6].bid = Money("abc", "USD");
    rows[2].metrics.installs = 3;
    rows[2].metrics.taps = 10;
    rows[2].metrics.impressions = 100;
    rows[4].metrics.installs = 3;
    rows[4].metrics.taps = 5;
    rows[4].metrics.impressions = 100;
    rows[1].attributed = AttributedMetrics{};
    rows[1].attributed->revenue = *Decimal::parse("10");
    rows[1].attributed->proceeds = *Decimal::parse("7");
    rows[1].attributed->currency = "USD";
    rows[5].attributed = rows[1].attributed;
    rows[3].share = "13\u201320%";
    rows[6].share = "13%";
    rows[7].matchType = "Broad";
    rows[0].adGroupName = "Brand";
    rows[1].adGroupName = "brand";
    rows[4].countries = {"US", "DE"};
    rows[7].countries = {"DE"};
    rows[3].status = "PAUSED";
    rows[3].isPaused = true;
    return rows;
}

std::vector<std::string> idsOf(const std::vector<DrillRow>& rows) {
    std::vector<std::string> out;
    for (const DrillRow& row : rows) out.push_back(row.id);
    return out;
}

std::vector<std::string> idsOf(const OrderedDrillRows& rows) {
    std::vector<std::string> out;
    for (const DrillRow& row : rows) out.push_back(row.id);
    return out;
}

// The plainest stable sort, each key made inside the comparison: what every faster path must
// agree with.
std::vector<std::string> plainSortIds(std::vector<DrillRow> rows, const DrillSortOrder& order) {
    std::stable_sort(rows.begin(), rows.end(), [&](const DrillRow& a, const DrillRow& b) {
        for (const DrillSortKey& key : order) {
            const auto ordering =
                drillSortValue(a, key.column, nullptr, {}) <=> drillSortValue(b, key.column, nullptr, {});
            if (ordering != 0) return key.ascending ? ordering < 0 : ordering > 0;
        }
        return false;
    });
    return idsOf(rows);
}

TEST(DrillRowOrderingTest, OrdersEveryColumnAsTheRowSortDoes) {
    const SharedDrillRows rows = std::make_shared<const std::vector<DrillRow>>(tiedRows());
    std::vector<DrillSortOrder> orders{{}, defaultDrillSortOrder(), {{DrillColumn::rank, true}, {std::nullopt, false}}};
    for (const std::optional<DrillColumn> column : [] {
             std::vector<std::optional<DrillColumn>> all{std::nullopt};
             for (DrillColumn column : allDrillColumns()) all.push_back(column);
             return all;
         }()) {
        for (const bool ascending : {true, false}) orders.push_back({{column, ascending}});
    }
    // One ordering over every order in turn, as header clicks reach it.
    DrillRowOrdering ordering;
    for (const DrillSortOrder& order : orders) {
        SCOPED_TRACE(order.empty() ? std::string("no order")
                                   : (order.front().column ? rawValue(*order.front().column) : "name") +
                                         (order.front().ascending ? " ascending" : " descending"));
        std::vector<DrillRow> sorted = *rows;
        sortDrillRows(sorted, order, nullptr);
        const OrderedDrillRows shown = ordering.order(rows, order, nullptr);
        EXPECT_EQ(idsOf(shown), plainSortIds(*rows, order));
        EXPECT_EQ(idsOf(shown), idsOf(sorted));
        EXPECT_EQ(shown.inOrder(), sorted) << "whole rows, in the shown order";
        EXPECT_EQ(shown.sharedKept(), rows) << "the rows themselves are not copied";
    }
}

TEST(DrillRowOrderingTest, KeysAreMadeOncePerRowSetAndColumn) {
    const SharedDrillRows rows = std::make_shared<const std::vector<DrillRow>>(tiedRows());
    DrillRowOrdering ordering;
    const OrderedDrillRows bySpend = ordering.order(rows, {{DrillColumn::spend, false}}, nullptr);
    EXPECT_EQ(ordering.keyColumnsMade(), 1);

    const OrderedDrillRows again = ordering.order(rows, {{DrillColumn::spend, false}}, nullptr);
    EXPECT_EQ(again.order(), bySpend.order()) << "the same rows in the same order: the same order back";
    EXPECT_TRUE(again.sameAs(bySpend));

    const OrderedDrillRows flipped = ordering.order(rows, {{DrillColumn::spend, true}}, nullptr);
    const OrderedDrillRows byName = ordering.order(rows, {{std::nullopt, true}, {DrillColumn::spend, false}}, nullptr);
    EXPECT_EQ(ordering.keyColumnsMade(), 2) << "spend's keys were kept; only the names' were made";
    EXPECT_EQ(idsOf(flipped), plainSortIds(*rows, {{DrillColumn::spend, true}}));
    EXPECT_EQ(idsOf(byName), plainSortIds(*rows, {{std::nullopt, true}, {DrillColumn::spend, false}}));

    // Equal rows in another set: their keys are made for them.
    const SharedDrillRows copy = std::make_shared<const std::vector<DrillRow>>(*rows);
    const OrderedDrillRows ofCopy = ordering.order(copy, {{DrillColumn::spend, false}}, nullptr);
    EXPECT_EQ(ordering.keyColumnsMade(), 3);
    EXPECT_EQ(idsOf(ofCopy), idsOf(bySpend));
    EXPECT_FALSE(ofCopy.sameRows(bySpend));
}

TEST(DrillRowOrderingTest, MaskedNamesAreKeyedAnewEachTime) {
    const SharedDrillRows rows = std::make_shared<const std::vector<DrillRow>>(tiedRows());
    int number = 0;
    // Placeholders numbered in the order they are asked for, as a mask numbers a new list.
    const DrillRowMask mask{
        {},
        {},
        [&number](const std::string&) { return "Keyword " + std::to_string(++number); },
        {},
    };
    DrillRowOrdering ordering;
    const std::vector<std::string> first = idsOf(ordering.order(rows, {{std::nullopt, false}}, &mask));
    const std::vector<std::string> second = idsOf(ordering.order(rows, {{std::nullopt, false}}, &mask));
    EXPECT_EQ(ordering.keyColumnsMade(), 2);
    EXPECT_EQ(first.front(), "k8") << "the last numbered placeholder first";
    EXPECT_EQ(second, first);
    EXPECT_NE(idsOf(ordering.order(rows, {{std::nullopt, false}}, nullptr)), first) << "names, not placeholders";
}

// A search or a filter picks some of the kept rows: they are ordered as the row sort orders a
// copy of them, from the keys made once for every kept row.
TEST(DrillRowOrderingTest, OrdersAPickAsTheRowSortOrdersACopyOfIt) {
    const SharedDrillRows rows = std::make_shared<const std::vector<DrillRow>>(tiedRows());
    const std::vector<OrderedDrillRows::Order> picks{{}, {3}, {0, 2, 5}, {1, 3, 4, 6, 7}, {7, 6, 5, 4, 3, 2, 1, 0}};
    const std::vector<DrillSortOrder> orders{
        {}, {{DrillColumn::spend, false}}, {{std::nullopt, true}}, {{DrillColumn::rank, true}, {std::nullopt, false}}};
    DrillRowOrdering ordering;
    for (const DrillSortOrder& order : orders) {
        for (const OrderedDrillRows::Order& pick : picks) {
            SCOPED_TRACE(::testing::PrintToString(pick) + " by " + std::to_string(order.size()) + " keys");
            std::vector<DrillRow> copy;
            for (std::uint32_t at : pick) copy.push_back((*rows)[at]);
            sortDrillRows(copy, order, nullptr);
            const PickedDrillRows picked{rows, std::make_shared<const OrderedDrillRows::Order>(pick)};
            const OrderedDrillRows shown = ordering.order(picked, order, nullptr);
            EXPECT_EQ(shown.size(), pick.size());
            EXPECT_EQ(shown.inOrder(), copy);
            EXPECT_EQ(shown.sharedKept(), rows) << "no row is copied";
            EXPECT_TRUE(ordering.order(picked, order, nullptr).sameAs(shown)) << "asked again: the same order";
        }
    }
    EXPECT_EQ(ordering.keyColumnsMade(), 3) << "one column's keys for every pick: spend, name, rank";
}

// A column sorted once over every row is sorted again by the ranks of its values: every later
// order by ranked columns, of every row or of a pick, either way, is the row sort's.
TEST(DrillRowOrderingTest, ColumnsSortedBeforeSortAgainAsTheRowSortDoes) {
    const SharedDrillRows rows = std::make_shared<const std::vector<DrillRow>>(tiedRows());
    std::vector<std::optional<DrillColumn>> columns{std::nullopt};
    for (DrillColumn column : allDrillColumns()) columns.push_back(column);
    const auto pick = std::make_shared<const OrderedDrillRows::Order>(OrderedDrillRows::Order{7, 1, 3, 4, 6});
    for (const bool firstAscending : {true, false}) {
        DrillRowOrdering ordering;
        for (const std::optional<DrillColumn>& column : columns) {
            ordering.order(rows, {{column, firstAscending}}, nullptr);
            const std::int64_t made = ordering.keyColumnsMade();
            for (const DrillSortOrder& order :
                 std::vector<DrillSortOrder>{{{column, true}},
                                             {{column, false}},
                                             {{column, false}, {DrillColumn::spend, true}},
                                             {{DrillColumn::spend, true}, {column, false}}}) {
                SCOPED_TRACE((column ? rawValue(*column) : "name") + (order.front().ascending ? " up" : " down") +
                             " by " + std::to_string(order.size()) + (firstAscending ? ", first up" : ", first down"));
                EXPECT_EQ(idsOf(ordering.order(rows, order, nullptr)), plainSortIds(*rows, order));
                std::vector<DrillRow> copy;
                for (std::uint32_t at : *pick) copy.push_back((*rows)[at]);
                EXPECT_EQ(idsOf(ordering.order(PickedDrillRows{rows, pick}, order, nullptr)),
                          plainSortIds(copy, order));
            }
            EXPECT_LE(ordering.keyColumnsMade(), made + 1) << "no column's keys made twice";
        }
    }
}

TEST(DrillRowOrderingTest, RanksFollowTheValuesWhicheverWayTheyWereSorted) {
    const std::vector<DrillSortValue> values{2.0, std::string("b"), 1.0, std::int64_t{4}, 2.0, std::string("a")};
    // Doubles before whole numbers before texts, as the values compare.
    const std::vector<std::uint32_t> expected{1, 4, 0, 2, 1, 3};
    EXPECT_EQ(drillSortRanks(values, {2, 0, 4, 3, 5, 1}, true), expected);
    EXPECT_EQ(drillSortRanks(values, {1, 5, 3, 0, 4, 2}, false), expected);
    EXPECT_EQ(drillSortRanks({1.0, std::nan("")}, {0, 1}, true), std::nullopt) << "not a number: no ranks";
    EXPECT_EQ(drillSortRanks(values, {0, 1}, true), std::nullopt) << "not every value sorted";
}

// Placeholders are numbered as they are first asked for, so only the rows shown may be asked.
TEST(DrillRowOrderingTest, MaskedNamesOfAPickAreAskedOnlyForThePickedRows) {
    const SharedDrillRows rows = std::make_shared<const std::vector<DrillRow>>(tiedRows());
    std::vector<std::string> asked;
    const DrillRowMask mask{{},
                            {},
                            [&asked](const std::string& text) {
                                asked.push_back(text);
                                return "Keyword " + std::to_string(asked.size());
                            },
                            {}};
    DrillRowOrdering ordering;
    const auto pick = std::make_shared<const OrderedDrillRows::Order>(OrderedDrillRows::Order{2, 5});
    const OrderedDrillRows shown = ordering.order(PickedDrillRows{rows, pick}, {{std::nullopt, false}}, &mask);
    EXPECT_EQ(asked, (std::vector<std::string>{"alpha", "zeta"}));
    EXPECT_EQ(idsOf(shown), (std::vector<std::string>{"k6", "k3"})) << "Keyword 2 before Keyword 1";
}

TEST(OrderedDrillRowsTest, ShowsKeptRowsThroughItsOrder) {
    const SharedDrillRows rows = std::make_shared<const std::vector<DrillRow>>(tiedRows());
    const auto reversed =
        std::make_shared<const OrderedDrillRows::Order>(OrderedDrillRows::Order{7, 6, 5, 4, 3, 2, 1, 0});
    const OrderedDrillRows kept(rows);
    const OrderedDrillRows back(rows, reversed);
    ASSERT_EQ(back.size(), 8u);
    EXPECT_EQ(back[0].id, "k8");
    EXPECT_EQ(back.keptIndex(0), 7u);
    EXPECT_EQ(std::prev(back.end())->id, "k1");
    EXPECT_EQ(idsOf(kept), idsOf(*rows));
    EXPECT_TRUE(back.sameRows(kept));
    EXPECT_FALSE(back.showsAlike(kept));
    const auto identity =
        std::make_shared<const OrderedDrillRows::Order>(OrderedDrillRows::Order{0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_TRUE(OrderedDrillRows(rows, identity).showsAlike(kept)) << "another order object, the same positions";
    EXPECT_TRUE(OrderedDrillRows().empty());
    EXPECT_TRUE(OrderedDrillRows(nullptr).empty());
}

TEST(OrderedDrillRowsTest, ShowsPickedRowsAndTellsPicksApart) {
    const SharedDrillRows rows = std::make_shared<const std::vector<DrillRow>>(tiedRows());
    auto positions = [](OrderedDrillRows::Order at) {
        return std::make_shared<const OrderedDrillRows::Order>(std::move(at));
    };
    const auto pick = positions({1, 4, 6});
    const OrderedDrillRows picked(PickedDrillRows{rows, pick});
    EXPECT_EQ(idsOf(picked), (std::vector<std::string>{"k2", "k5", "k7"}));
    EXPECT_EQ(picked.keptIndex(1), 4u);
    const OrderedDrillRows backwards(PickedDrillRows{rows, pick}, positions({6, 4, 1}));
    EXPECT_EQ(idsOf(backwards), (std::vector<std::string>{"k7", "k5", "k2"}));
    EXPECT_TRUE(backwards.sameRows(picked)) << "the same pick in another order";
    EXPECT_FALSE(backwards.showsAlike(picked));
    EXPECT_FALSE(OrderedDrillRows(PickedDrillRows{rows, positions({1, 4, 6})}).sameRows(picked))
        << "another pick is other rows: a pick is told apart without reading it";
    EXPECT_FALSE(OrderedDrillRows(rows).sameRows(picked));
    EXPECT_EQ(PickedDrillRows({rows, pick}).size(), 3u);
    EXPECT_EQ(OrderedDrillRows(PickedDrillRows{rows, positions({})}).size(), 0u);

    // What cannot be shown is not: an order of another length, a pick past the kept rows.
    EXPECT_EQ(idsOf(OrderedDrillRows(PickedDrillRows{rows, pick}, positions({4, 1}))), idsOf(picked));
    EXPECT_EQ(OrderedDrillRows(PickedDrillRows{rows, positions({1, 8})}).size(), rows->size());
}

}  // namespace
}  // namespace zentor
