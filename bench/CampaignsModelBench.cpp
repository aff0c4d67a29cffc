// Campaigns model benchmark, offscreen: a scripted loader brings 100 campaigns with 50,000
// keywords (the largest campaign 5,000) over about 3 seconds. It stands for a user who loads a
// large account, starts the application again on its saved tree, opens the largest campaign's
// keywords with Hide Names on, a search and the daily numbers, and sorts them by each column.
// Every main-thread step is timed (each event the application dispatches): the load with its
// publications, then a restore of the saved tree in a new model, then the keyword rows as the
// campaign screen asks for them and orders them (the model's shared rows, their positions
// sorted by the screen's DrillRowOrdering): the first call, then sorted by each column.
//
// It prints the worst step of each phase in milliseconds, the number of publications against
// the bound duration / 0.4 s + 1, and last "ratio " and the worst step divided by 16 ms (aim
// 1 or less).

#include <QApplication>

#include "InstructionMarks.h"
#include "TableBenchHost.h"
#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/model/DrillLoader.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/DrillRowOrdering.h"
#include "ZentorCore/platform/LaunchOptions.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/rank/DailyShareIndex.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zentor;
using BenchClock = std::chrono::steady_clock;

constexpr int campaignCount = 100;
constexpr int keywordTotal = 50000;
constexpr int bigCampaign = 5000;
constexpr auto eventGap = std::chrono::milliseconds(30);

using bench::TimedApplication;

CampaignNode campaignNode(int index, int keywords) {
    CampaignNode node;
    node.id = 1000 + index;
    node.name = "Campaign " + std::to_string(index);
    node.status = "ENABLED";
    node.childrenLoaded = true;
    node.metrics.spend = *Decimal::parse(std::to_string(100 + index) + ".25");
    node.metrics.currency = "USD";
    node.countries = std::vector<std::string>{"US", "GB"};
    const int groups = std::max(1, keywords / 250);
    for (int g = 0; g < groups; ++g) {
        AdGroupNode adGroup;
        adGroup.id = node.id * 100 + g;
        adGroup.name = "Group " + std::to_string(g);
        adGroup.status = g % 7 == 0 ? "PAUSED" : "ENABLED";
        node.adGroups.push_back(std::move(adGroup));
    }
    for (int k = 0; k < keywords; ++k) {
        KeywordNode keyword;
        keyword.id = static_cast<std::int64_t>(node.id) * 100000 + k;
        keyword.text = "term " + std::to_string(index) + " " + std::to_string(k);
        keyword.matchType = k % 3 ? "EXACT" : "BROAD";
        keyword.status = k % 11 ? "ACTIVE" : "PAUSED";
        keyword.bid = Money(std::to_string(1 + k % 5) + ".50", "USD");
        keyword.metrics.spend = *Decimal::parse(std::to_string(k % 97) + ".10");
        keyword.metrics.currency = "USD";
        keyword.metrics.impressions = k * 7 % 1000;
        keyword.metrics.taps = k % 50;
        keyword.metrics.installs = k % 9;
        node.adGroups[static_cast<std::size_t>(k % groups)].keywords.push_back(std::move(keyword));
    }
    return node;
}

// Answers the overview at once and the children of each campaign every 30 ms.
class ScriptedLoader : public DrillLoader {
public:
    ScriptedLoader() {
        const int rest = (keywordTotal - bigCampaign) / (campaignCount - 1);
        for (int i = 0; i < campaignCount; ++i) {
            CampaignNode node = campaignNode(i, i == 0 ? bigCampaign : rest);
            Campaign campaign;
            campaign.id = node.id;
            campaign.name = node.name;
            campaign.status = "ENABLED";
            overview_.campaigns.push_back(campaign);
            events_.push_back(LoadedCampaign{campaign, {}, std::move(node)});
        }
        overview_.range = DayRange(*Days::parse("2026-03-03"), *Days::parse("2026-03-09"));
    }
    ~ScriptedLoader() override {
        for (std::thread& thread : threads_) thread.join();
    }

    void overview(const std::string&, const DayRange&, std::stop_token, OverviewDone done, Failed) override {
        threads_.emplace_back([this, done = std::move(done)] { done(overview_); });
    }
    void children(std::vector<Campaign> campaigns, DrillOverview, std::stop_token stop, EventHandler onEvent,
                  std::function<void()> finished) override {
        threads_.emplace_back([this, campaigns = std::move(campaigns), stop, onEvent = std::move(onEvent),
                               finished = std::move(finished)] {
            for (const Campaign& campaign : campaigns) {
                if (stop.stop_requested()) return;
                std::this_thread::sleep_for(eventGap);
                for (const DrillLoadEvent& event : events_) {
                    if (std::get<LoadedCampaign>(event).campaign.id == campaign.id) onEvent(event);
                }
            }
            finished();
        });
    }

    const CampaignNode& node(int index) const { return std::get<LoadedCampaign>(events_[index]).node; }

private:
    DrillOverview overview_;
    std::vector<DrillLoadEvent> events_;
    std::vector<std::thread> threads_;
};

bool runUntil(TimedApplication& app, const std::function<bool()>& condition) {
    const auto limit = BenchClock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (BenchClock::now() > limit) return false;
        app.processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TimedApplication app(argc, argv);

    // A folder of this run's own: runs side by side (one under valgrind) keep apart.
    const std::filesystem::path folder = bench::runFolder("vantiro-campaigns-bench");
    auto loader = std::make_shared<ScriptedLoader>();
    auto defaults = std::make_shared<InMemoryDefaults>();
    NameMask mask(defaults, LaunchOptions{true, false});
    mask.setEnabled(true);
    const auto dependencies = [&] {
        CampaignsDependencies deps;
        deps.defaults = defaults;
        deps.mask = &mask;
        deps.adamId = "900";
        deps.adAccountId = 1;
        deps.loader = loader;
        deps.cacheDirectory = folder;
        deps.clock = [] { return *Days::parse("2026-03-10") + std::chrono::hours(12); };
        deps.calendar = ZonedCalendar{"UTC"};
        return deps;
    };

    // The load.
    auto model = std::make_unique<CampaignsModel>(dependencies());
    int publications = 0;
    int treePublications = 0;
    QObject::connect(model.get()->tree(), &CampaignsTree::resultChanged, [&] {
        ++publications;
        if (model->tree()->result()) ++treePublications;
    });
    app.worst = 0;
    const auto loadStart = BenchClock::now();
    bool loaded = false;
    model->range()->refresh(false, false, [&] { loaded = true; });
    if (!runUntil(app, [&] { return loaded; })) return 1;
    const double loadSeconds = bench::millisecondsSince(loadStart) / 1000;
    const double loadWorst = app.worst;
    model->tree()->cache().waitForWrites();
    const double bound = loadSeconds / 0.4 + 1;
    std::printf("load: %.2f s, worst main-thread step %.2f ms\n", loadSeconds, loadWorst);
    std::printf("publications %d, of them with a tree %d (skeleton, flushes, end); bound %.1f\n", publications,
                treePublications, bound);

    // A restore of that tree.
    auto restored = std::make_unique<CampaignsModel>(dependencies());
    app.worst = 0;
    bool found = false;
    restored->tree()->restoreFromCache(restored->range()->currentKey(), [&](bool f) { found = f; });
    if (!runUntil(app, [&] { return found; })) return 1;
    const double restoreWorst = app.worst;
    std::printf("restore: worst main-thread step %.2f ms\n", restoreWorst);

    // The big campaign's keyword rows, each column's sort.
    const CampaignNode& big = loader->node(0);
    std::vector<KeywordRankStatus> statuses;
    std::vector<ImpressionShareRow> shares;
    for (const AdGroupNode& adGroup : big.adGroups) {
        for (const KeywordNode& keyword : adGroup.keywords) {
            KeywordRankStatus status;
            status.keywordId = keyword.id;
            status.text = keyword.text;
            status.matchType = keyword.matchType;
            status.country = "US";
            status.rank = keyword.id % 12;
            statuses.push_back(status);
            ImpressionShareRow row;
            row.day = "2026-03-09";
            row.countryOrRegion = "US";
            row.searchTerm = keyword.text;
            row.rank = keyword.id % 9 + 1;
            row.lowImpressionShare = 0.1;
            row.highImpressionShare = 0.2;
            shares.push_back(row);
        }
    }
    const auto daily = std::make_shared<const DailyShareIndex>(shares);
    // One result for every call, as a screen holds it: its statuses are indexed on the first call.
    auto checked = std::make_shared<CheckResult>();
    checked->statuses = std::move(statuses);
    const std::shared_ptr<const CheckResult> rank = std::move(checked);
    restored->filters()->setFilters(DrillFilters(StatusFilter::all, {}));
    // As the campaign screen renders: the model's rows, ordered by the screen's ordering. The
    // first call numbers 5,000 new keyword placeholders in the name mask; the rows are made on
    // the model's pool, and the screen renders again once they are kept. The user meets these
    // steps on opening the campaign, so they count like every other step; they are also
    // printed apart.
    DrillRowOrdering ordering;
    auto shownRows = [&](const DrillSortOrder& order) {
        return ordering.order(restored->rows()->keywordRows(big.id, std::nullopt, "term", rank, daily), order,
                              restored->rows()->rowMask());
    };
    bool rowsMade = !restored->rows()->keywordRowsAwaited();
    QObject::connect(restored->rows(), &CampaignsRows::keywordRowsMade, [&] { rowsMade = true; });
    bench::stepStart();
    auto start = BenchClock::now();
    std::size_t rowCount = shownRows(restored->rows()->keywordSort()).size();
    const double askMs = bench::millisecondsSince(start);
    bench::stepDone("keyword rows, first call");
    app.worst = 0;
    rowsMade = !restored->rows()->keywordRowsAwaited();
    if (!runUntil(app, [&] { return rowsMade; })) return 1;
    const double madeMs = app.worst;
    bench::stepStart();
    start = BenchClock::now();
    rowCount = shownRows(restored->rows()->keywordSort()).size();
    const double shownMs = bench::millisecondsSince(start);
    bench::stepDone("keyword rows, first shown");
    const double coldMs = std::max({askMs, madeMs, shownMs});
    std::printf(
        "keyword rows, first call: asked %.2f ms (placeholders numbered), kept %.2f ms, shown %.2f ms "
        "(picked and ordered)\n",
        askMs, madeMs, shownMs);
    double sortedWorst = 0;
    std::string sortedWorstName;
    std::vector<std::optional<DrillColumn>> columns{std::nullopt};
    for (DrillColumn column : allDrillColumns()) columns.push_back(column);
    for (const auto& column : columns) {
        const std::string name = column ? rawValue(*column) : "name";
        bench::stepStart();
        const auto start = BenchClock::now();
        rowCount = shownRows({DrillSortKey{column, false}}).size();
        const double ms = bench::millisecondsSince(start);
        bench::stepDone("keyword sort " + name);
        if (ms > sortedWorst) {
            sortedWorst = ms;
            sortedWorstName = name;
        }
    }
    std::printf("keyword rows (%zu) sorted by each of %zu columns: worst %.2f ms (%s)\n", rowCount, columns.size(),
                sortedWorst, sortedWorstName.c_str());
    const double rowsWorst = std::max(coldMs, sortedWorst);
    std::printf("keyword rows, the first call included: worst %.2f ms\n", rowsWorst);

    const double worst = std::max({loadWorst, restoreWorst, rowsWorst});
    std::printf("tree publications within bound + skeleton: %s\n", treePublications <= bound + 1 ? "yes" : "no");
    std::printf("ratio %.2f\n", worst / 16.0);
    restored.reset();
    model.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
