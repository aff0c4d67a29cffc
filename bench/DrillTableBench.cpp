// Drill table benchmark: the keyword table of a campaign with 20,000 keywords in 500 ad groups,
// with RevenueCat numbers, bids, ranks and daily series, in the calm look in a 1440 by 900
// offscreen window, 1,000 rows selected. It stands for a user on a large campaign's keywords
// who clicks a column's header, types a search that leaves a quarter of the rows and clears it,
// and scrolls the table.
//
// Each change is timed as the main thread sees it, together with its frame (the window's own
// repaint of the table, once, as on screen), on the campaign screen's own path: the rows are made once and shared, as
// the campaigns model keeps them; a header click goes to the campaigns model for the new order, and on the model's
// change the shared rows are ordered by the screen's DrillRowOrdering (positions sorted, no row copied) and handed to
// the table, which keeps the selection; a search picks positions in the same shared rows and is ordered the same way.
// Then a full scroll, one page per frame. Every change runs once untimed first. It prints the worst of each kind and
// last "worst X ms, ratio Y" (the worst divided by 16 ms; aim 1 or less).

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "InstructionMarks.h"
#include "TableBenchHost.h"
#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/table/DrillCell.h"
#include "Zentor/campaigns/table/DrillTable.h"
#include "Zentor/campaigns/table/DrillTableModel.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/drill/DrillRowOrdering.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zentor;
using bench::BenchClock;
using bench::keywordWords;
using bench::millisecondsSince;

constexpr int benchRows = 20000;
constexpr int benchAdGroups = 500;
constexpr int benchSelected = 1000;

std::vector<DrillRow> benchRowsMade() {
    static const char* const days[] = {"2025-06-04", "2025-06-05", "2025-06-06", "2025-06-07",
                                       "2025-06-08", "2025-06-09", "2025-06-10"};
    bench::SeededSequence next;
    std::vector<DrillRow> rows;
    rows.reserve(benchRows);
    for (int i = 0; i < benchRows; ++i) {
        DrillRow row;
        row.entityId = 100000 + i;
        row.id = "k" + std::to_string(row.entityId);
        row.level = DrillRow::Level::keyword;
        row.name = std::string(keywordWords[next() % 14]) + " " + keywordWords[next() % 14] + " " + std::to_string(i);
        row.status = next() % 10 ? "ACTIVE" : "PAUSED";
        row.isPaused = row.status == "PAUSED";
        row.metrics.spend = *Decimal::parse(std::to_string(next() % 900) + "." + std::to_string(10 + next() % 90));
        row.metrics.currency = "USD";
        row.metrics.impressions = next() % 50000;
        row.metrics.taps = next() % 2000;
        row.metrics.installs = next() % 300;
        row.matchType = next() % 3 ? "Exact" : "Broad";
        row.bid = Money(std::to_string(1 + next() % 4) + "." + std::to_string(10 + next() % 90), "USD");
        row.bidInherited = next() % 5 == 0;
        if (next() % 4) row.rank = 1 + next() % 8;
        row.share =
            row.rank ? std::to_string(next() % 50) + "\u2013" + std::to_string(50 + next() % 50) + "%" : "\u2013";
        DailyKeywordShare daily;
        daily.term = row.name;
        daily.country = "US";
        for (const char* day : days) daily.days.push_back(DailyShareEntry{day, row.rank, 0.1, 0.2, 3});
        row.daily = std::move(daily);
        if (next() % 5) {
            AttributedMetrics numbers;
            numbers.revenue = *Decimal::parse(std::to_string(next() % 1200) + ".50");
            numbers.proceeds = *numbers.revenue * Decimal(7) / Decimal(10);
            numbers.currency = "USD";
            numbers.trials = next() % 40;
            numbers.purchases = next() % 20;
            row.attributed = std::move(numbers);
        }
        row.adGroupId = 5000 + i % benchAdGroups;
        row.adGroupName = "Ad group " + std::to_string(i % benchAdGroups);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    bench::offscreenByDefault();
    QApplication app(argc, argv);

    const auto folder = bench::runFolder("drill-table-bench");
    NameMask mask(std::make_shared<InMemoryDefaults>(), LaunchOptions{});
    CampaignsDependencies deps;
    deps.defaults = std::make_shared<InMemoryDefaults>();
    deps.mask = &mask;
    deps.adamId = "123456";
    deps.cacheDirectory = folder / "cache";
    CampaignsModel campaigns(std::move(deps));
    const TableKind kind = TableKind::keywords(true);
    // Every column of the keyword table chosen, so that the layout keeps what fits.
    for (DrillColumn column : ColumnLayout::columns(DrillScreenKind::keywords, true))
        campaigns.filters()->setColumn(column, true, DrillScreenKind::keywords, true);

    bench::TableWindow host;
    auto* table = new DrillTable(campaigns, nullptr, nullptr, &mask, kind, "keywords", &host.window);
    table->setLook(AppLook::calm);
    table->setOpen([](std::int64_t) {});
    DrillTable::RankFacts rank;
    rank.loaded = true;
    rank.source = RankSource::thisWeek;
    rank.dailyNewestDay = "2025-06-10";
    table->setRankFacts(rank);
    host.show(table);

    const SharedDrillRows all = std::make_shared<const std::vector<DrillRow>>(benchRowsMade());
    std::set<std::string> selected;
    for (int i = 0; i < benchSelected; ++i) selected.insert((*all)[std::size_t(i * 20)].id);
    campaigns.navigation()->setSelection(selected, "keywords");
    // The screen's ordering of the shown rows: every row, or those a search picked.
    DrillRowOrdering ordering;
    PickedDrillRows shown{all, nullptr};
    auto render = [&] {
        table->setSort(campaigns.rows()->keywordSort());
        table->setRows(ordering.order(shown, campaigns.rows()->keywordSort(), campaigns.rows()->rowMask()), benchRows);
    };
    render();
    for (int i = 0; i < 5; ++i) app.processEvents();
    std::printf("rows: %d, selected: %d, columns shown: %zu\n", table->tableModel().rowCount(),
                int(table->view()->selectionModel()->selectedRows().size()), table->layout().shown.size());

    bench::PaintCounter painted(table->view()->viewport());
    auto settle = [] { bench::settle(std::chrono::milliseconds(30)); };
    struct Change {
        std::string name;
        double ms;
    };
    std::vector<Change> sorts;
    std::vector<Change> filters;
    bool timing = false;
    auto timeChange = [&](std::vector<Change>& into, const std::string& name, const std::function<void()>& change) {
        settle();
        painted.paints = 0;
        bench::stepStart();
        const auto start = BenchClock::now();
        change();
        app.processEvents();
        painted.ensurePainted();
        if (timing) into.push_back({name, millisecondsSince(start)});
        bench::stepDone(timing ? name : "untimed");
    };

    // A header click asks the campaigns model for the new order, as the campaign screen's table
    // does; on the model's change the rows are sorted and handed back, as the screen's render does.
    QObject::connect(table, &DrillTable::sortRequested,
                     [&](const DrillSortOrder& asked) { campaigns.rows()->setKeywordSort(asked); });
    QObject::connect(campaigns.rows(), &CampaignsRows::keywordSortChanged, [&] { render(); });
    QHeaderView* header = table->view()->horizontalHeader();
    // A click in the middle of a column's header section, where the user clicks.
    auto clickHeader = [&](int section) {
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
    };
    std::vector<std::optional<DrillColumn>> sortable{std::nullopt};
    for (DrillColumn shown : table->layout().shown) sortable.push_back(shown);
    // A section the user cannot see cannot be clicked.
    auto clickable = [&](int section) {
        return !header->isSectionHidden(section) && header->sectionSize(section) > 0 &&
               header->sectionViewportPosition(section) >= 0 &&
               header->sectionViewportPosition(section) + header->sectionSize(section) <= header->viewport()->width();
    };
    int sortClicks = 0;
    auto runChanges = [&] {
        for (const std::optional<DrillColumn>& by : sortable) {
            for (const char* way : {"asc", "desc"}) {
                const std::string name = "sort " + (by ? rawValue(*by) : std::string("name")) + " " + way;
                int section = 0;
                if (by)
                    section = 1 + int(std::find(table->layout().shown.begin(), table->layout().shown.end(), *by) -
                                      table->layout().shown.begin());
                if (!clickable(section)) continue;
                const DrillSortOrder before = campaigns.rows()->keywordSort();
                timeChange(sorts, name, [&] { clickHeader(section); });
                if (campaigns.rows()->keywordSort() != before) ++sortClicks;
            }
        }
        timeChange(filters, "filter to a quarter", [&] {
            auto quarter = std::make_shared<std::vector<std::uint32_t>>();
            for (std::uint32_t i = 0; i < all->size(); i += 4) quarter->push_back(i);
            shown = PickedDrillRows{all, std::move(quarter)};
            render();
        });
        timeChange(filters, "filter back", [&] {
            shown = PickedDrillRows{all, nullptr};
            render();
        });
    };
    runChanges();
    timing = true;
    runChanges();

    auto worstOf = [](const std::vector<Change>& changes) {
        return *std::max_element(changes.begin(), changes.end(),
                                 [](const Change& a, const Change& b) { return a.ms < b.ms; });
    };
    std::printf("header clicks that changed the sort: %d of %zu\n", sortClicks, sorts.size() * 2);
    for (const Change& change : sorts) std::printf("  %-28s %8.2f ms\n", change.name.c_str(), change.ms);
    for (const Change& change : filters) std::printf("  %-28s %8.2f ms\n", change.name.c_str(), change.ms);
    const Change worstSort = worstOf(sorts);
    const Change worstFilter = worstOf(filters);
    std::printf("worst sort: %s %.2f ms\n", worstSort.name.c_str(), worstSort.ms);
    std::printf("worst filter: %s %.2f ms\n", worstFilter.name.c_str(), worstFilter.ms);

    QTableView* view = table->view();
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(0);
    settle();
    double worstFrame = 0;
    int frames = 0;
    for (;;) {
        painted.paints = 0;
        bench::stepStart();
        const auto start = BenchClock::now();
        bar->setValue(bar->value() + bar->pageStep());
        app.processEvents();
        painted.ensurePainted();
        worstFrame = std::max(worstFrame, millisecondsSince(start));
        bench::stepDone("scroll frame");
        ++frames;
        if (bar->value() >= bar->maximum()) break;
    }
    std::printf("scroll: %d frames, worst %.2f ms\n", frames, worstFrame);

    const double worst = std::max({worstSort.ms, worstFilter.ms, worstFrame});
    std::printf("worst %.2f ms, ratio %.2f\n", worst, worst / 16.0);
    std::filesystem::remove_all(folder);
    return 0;
}
