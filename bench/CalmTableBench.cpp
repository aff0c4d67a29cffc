// Calm keyword table benchmark: 20,000 rows in the calm table of a 1440 by 900 offscreen
// window, 1,000 of them selected. It stands for a user on the rank check's keywords in the calm
// look who sorts by each column, types a search, picks a country and toggles a verdict, all
// through the keyword screen's state as the table's controls set it.
//
// Each change is timed together with the frame it causes, as a user waits for both: from the
// session change, through the events it posts (the table's model takes the new rows and the
// selection is applied again), to the table painted into an image: a re-sort by each of the
// 13 columns both ways, a search keystroke, a country change and a verdict toggle. Then the
// table is scrolled from top to bottom a page at a time, each repaint of the viewport timed.
//
// Each change runs once untimed before the timed pass. It prints the worst change (with its
// frame) and the worst scroll frame in milliseconds, and last "ratio " and the worse of the
// two divided by 16 ms (aim 1 or less).

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <QThreadPool>

#include "InstructionMarks.h"
#include "OfflineSession.h"
#include "TableBenchHost.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/rank/KeywordTableModel.h"
#include "Zentor/rank/RankCalmTable.h"
#include "Zentor/rank/VerdictToggle.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankCheckService.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionRows.h"
#include "ZentorCore/api/AccessTokenProviding.h"
#include "ZentorCore/bids/SharedBidHistory.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/rank/CalmColumn.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zentor;
using bench::BenchClock;
using bench::keywordWords;
using bench::millisecondsSince;

constexpr int benchRows = 20000;
constexpr int benchSelected = 1000;

using bench::NoRankService;
using bench::NoTokens;

CheckResult benchResult() {
    static const char* const countries[] = {"US", "GB", "DE", "FR", "JP", "CA", "AU", "IT", "ES", "NL"};
    CheckResult result;
    result.range = DayRange(*Days::parse("2025-06-01"), *Days::parse("2025-06-07"));
    result.pausedCampaignIds = std::vector<std::int64_t>{};
    bench::SeededSequence next;
    result.statuses.reserve(benchRows);
    for (int i = 0; i < benchRows; ++i) {
        KeywordRankStatus s;
        s.keywordId = 100000 + i / 2;
        s.text = std::string(keywordWords[next() % 14]) + " " + keywordWords[next() % 14] + " " + std::to_string(i / 2);
        s.matchType = next() % 3 ? "EXACT" : "BROAD";
        s.country = countries[(i + (i / 2)) % 10];
        s.campaignId = 1000 + i % 40;
        s.campaignName = "Campaign " + std::to_string(i % 40);
        s.adGroupId = 5000 + i % 200;
        s.adGroupName = "Ad group " + std::to_string(i % 200);
        s.currentBid = Money{std::to_string(1 + next() % 4) + "." + std::to_string(10 + next() % 90), "USD"};
        s.bidInherited = next() % 5 == 0;
        if (next() % 4) s.rank = 1 + next() % 8;
        const double high = (next() % 100) / 100.0;
        s.lowShare = high / 2;
        s.highShare = high;
        s.popularity = 1 + next() % 5;
        s.impressions = next() % 50000;
        s.taps = next() % 2000;
        s.installs = next() % 300;
        s.spend = *Decimal::parse(std::to_string(next() % 900) + "." + std::to_string(10 + next() % 90));
        if (next() % 2) s.suggestedBid = *Decimal::parse("2.35");
        switch (next() % 4) {
            case 0: s.verdict = RankVerdict::behind(2 + next() % 6); break;
            case 1: s.verdict = RankVerdict::lowShare(); break;
            case 2: s.verdict = RankVerdict::leading(); break;
            default: s.verdict = RankVerdict::noData(); break;
        }
        result.statuses.push_back(std::move(s));
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    bench::offscreenByDefault();
    QApplication app(argc, argv);

    const auto folder = bench::runFolder("calm-table-bench");

    auto defaults = std::make_shared<InMemoryDefaults>();
    NameMask mask(std::make_shared<InMemoryDefaults>(), LaunchOptions{});
    QThreadPool pool;
    BidHistoryRegistry histories{BidHistoryStore(folder / "bid-history")};
    SessionDependencies deps;
    deps.service = std::make_shared<NoRankService>();
    deps.defaults = defaults;
    const TimePoint now = *Days::parse("2025-06-10") + std::chrono::hours(12);
    deps.clock = [now] { return now; };
    deps.pool = &pool;
    deps.mask = &mask;
    deps.cacheDirectory = folder / "cache";
    deps.rankHistoryDirectory = folder / "history";
    deps.bidHistory = histories.history("123456");
    deps.calendar = ZonedCalendar{"UTC"};
    auto client =
        AdsAPIClient(nullptr, std::make_shared<NoTokens>(), 7, "http://127.0.0.1:1/v1", [](double, std::stop_token) {});
    auto session = std::make_unique<AppSession>(AppKey{7, "123456"}, client, nullptr, deps);

    bench::TableWindow host;
    auto* table = new RankCalmTable(session->keywordScreen(), &mask, &host.window);
    host.show(table);

    // Every verdict shown, so that all 20,000 rows are in the table.
    session->screenState()->setFilter(
        KeywordFilter(std::set<VerdictKind>(allVerdictKinds().begin(), allVerdictKinds().end()), std::nullopt, ""));
    session->rank()->setResult(benchResult());
    std::set<std::string> selected;
    for (int i = 0; i < benchSelected; ++i)
        selected.insert(session->rank()->result()->statuses[static_cast<std::size_t>(i * 20)].rowId());
    session->screenState()->setSelection(selected);
    for (int i = 0; i < 5; ++i) app.processEvents();
    std::printf("rows in the table: %d, selected: %d, columns shown: %d\n", table->model()->rowCount(),
                static_cast<int>(table->view()->selectionModel()->selectedRows().size()),
                table->model()->columnCount());

    // The table rebuilds on the session's batch signal; this later connection runs after it.
    bool rebuilt = false;
    QObject::connect(session->keywordRows(), &SessionRows::rowsChanged, &host.window, [&rebuilt] { rebuilt = true; });

    struct Change {
        std::string name;
        double ms;       // the change and its frame
        double frameMs;  // of which the frame
    };
    std::vector<Change> changes;
    QImage frame = bench::frameFor(table);
    // The frame is the table painted into an image once the change is in. The window's own
    // scheduled repaint of the same change is let through between the timed changes, so that
    // no change pays for a frame twice or for the one before.
    auto settle = [] { bench::settle(std::chrono::milliseconds(40)); };
    // Every change runs once untimed first: the first paint of each kind fills caches (the
    // first re-sort's frame takes about 0.4 s once per process), which the timed pass should
    // not count again and again.
    bool timing = false;
    auto timeChange = [&](const std::string& name, const std::function<void()>& change) {
        settle();
        rebuilt = false;
        bench::stepStart();
        const auto start = BenchClock::now();
        change();
        while (!rebuilt) app.processEvents(QEventLoop::AllEvents);
        const auto painting = BenchClock::now();
        table->render(&frame);
        if (timing) changes.push_back({name, millisecondsSince(start), millisecondsSince(painting)});
        bench::stepDone(timing ? name : "untimed");
    };

    auto runChanges = [&] {
        for (CalmColumn calm : CalmColumns::all) {
            const KeywordSortKey key = CalmColumns::sortKey(calm);
            for (bool reverse : {false, true}) {
                timeChange("sort " + CalmColumns::rawValue(calm) + (reverse ? " desc" : " asc"), [&] {
                    KeywordSortOrder order = session->screenState()->sortOrder();
                    std::erase_if(order, [key](const KeywordSortComparator& c) { return c.key == key; });
                    order.insert(order.begin(), KeywordSortComparator{key, reverse});
                    session->screenState()->setSortOrder(std::move(order));
                });
            }
        }
        std::string typed;
        for (char letter : std::string("edit")) {
            typed += letter;
            timeChange("search \"" + typed + "\"", [&] {
                KeywordFilter filter = session->screenState()->filter();
                filter.search = typed;
                session->screenState()->setFilter(std::move(filter));
            });
        }
        timeChange("search cleared", [&] {
            KeywordFilter filter = session->screenState()->filter();
            filter.search.clear();
            session->screenState()->setFilter(std::move(filter));
        });
        timeChange("country US", [&] {
            KeywordFilter filter = session->screenState()->filter();
            filter.country = "US";
            session->screenState()->setFilter(std::move(filter));
        });
        timeChange("all countries", [&] {
            KeywordFilter filter = session->screenState()->filter();
            filter.country.reset();
            session->screenState()->setFilter(std::move(filter));
        });
        timeChange("verdict leading off", [&] { toggleVerdictKind(VerdictKind::leading, *session->screenState()); });
        timeChange("verdict leading on", [&] { toggleVerdictKind(VerdictKind::leading, *session->screenState()); });
    };
    runChanges();
    timing = true;
    runChanges();
    settle();

    const auto worstChange =
        *std::max_element(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.ms < b.ms; });
    double sum = 0;
    for (const auto& change : changes) sum += change.ms;
    std::printf("changes with their frame: %zu, mean %.2f ms\n", changes.size(),
                sum / static_cast<double>(changes.size()));
    for (const auto& change : changes)
        std::printf("  %-28s %8.2f ms (frame %.2f)\n", change.name.c_str(), change.ms, change.frameMs);

    QTableView* view = table->view();
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(0);
    view->viewport()->repaint();
    double worstFrame = 0;
    double frameSum = 0;
    int frames = 0;
    for (;;) {
        bench::stepStart();
        const auto start = BenchClock::now();
        view->viewport()->repaint();
        const double ms = millisecondsSince(start);
        bench::stepDone("scroll frame");
        worstFrame = std::max(worstFrame, ms);
        frameSum += ms;
        ++frames;
        if (bar->value() >= bar->maximum()) break;
        bar->setValue(std::min(bar->maximum(), bar->value() + bar->pageStep()));
    }
    std::printf("frames: %d, mean %.2f ms\n", frames, frameSum / frames);

    std::printf("worst change with its frame %.2f ms (%s, frame %.2f ms)\n", worstChange.ms, worstChange.name.c_str(),
                worstChange.frameMs);
    std::printf("worst scroll frame %.2f ms\n", worstFrame);
    session.reset();
    pool.waitForDone();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::printf("ratio %.2f\n", std::max(worstChange.ms, worstFrame) / 16.0);
    return 0;
}
