// Campaigns in the running application, offscreen: the real main window, app model, session,
// campaigns model, campaign screen and keyword table, talking over libcurl to the simulator
// (a child process) with one app of 7 campaigns × 10 ad groups × 500 keywords (35,000
// keywords, 5,000 per campaign) and 50 ms of latency on every API answer (CAMPAIGNS_BENCH_SIZES,
// as "CAMPAIGNS AD_GROUPS KEYWORDS", sets another shape: "2 41 500" gives campaigns of 20,500
// keywords, of which 14,607 show). The Campaigns mode
// shows the first campaign's keywords; then, in rounds, a header click on the keyword table,
// a keystroke in the search field, a change of the status filter, and a forced rank check
// landing while those keywords show.
//
// Every event the main thread dispatches is timed; a change's stall is the longest one from
// the change until the window is idle again. Each figure is printed as the median of the
// rounds with its spread and its ratio to 16 ms (aim 1 or less), and the resident memory
// after each stage as a median with its ratio to 300 MiB, beside the allocator's live bytes.
// The load, from the click on the app in the sidebar until every campaign's children are in,
// is timed the same way: its longest main-thread step is printed against 50 ms, and the
// process's resident peak over the whole run against 400 MiB.
//
// Run it inside a session bus with a keyring (as the tests run) so that the RevenueCat key
// look-up answers at once. With CAMPAIGNS_BENCH_MARKS set it also prints, on standard error,
// each change's window on the monotonic clock ("mark NAME START END", seconds), so that a
// profile recorded with `perf record -k CLOCK_MONOTONIC` can be cut to one kind of change
// with `perf report --time START,END`.

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

#include "ProcessMemory.h"
#include "SimProcess.h"
#include "TableBenchHost.h"
#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/screens/CampaignScreen.h"
#include "Zentor/campaigns/table/DrillTable.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/LookChoice.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/shell/AppDetailView.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/RootView.h"
#include "Zentor/shell/SidebarView.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/api/GeneratedKeyPair.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/api/TokenProvider.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Sleeper.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <time.h>
#include <vector>

namespace {

using namespace zentor;
using bench::BenchClock;
using bench::millisecondsSince;

constexpr int latencyMs = 50;
constexpr int tableRounds = 7;
constexpr int rankRounds = 3;
constexpr double frameMs = 16.0;
constexpr double memoryAimMiB = 300.0;
constexpr double loadStallAimMs = 50.0;
constexpr double peakAimMiB = 400.0;
const std::vector<std::string> simSizes{"--accounts", "1",  "--apps",     "1",   "--campaigns", "7",
                                        "--adgroups", "10", "--keywords", "500", "--days",      "30"};

using bench::TimedApplication;

// The credentials the app model reads, kept in memory.
class MemoryCredentialStore : public WritableCredentialStore {
public:
    explicit MemoryCredentialStore(Credentials credentials) : stored_(std::move(credentials)) {}
    Credentials load() override {
        std::lock_guard lock(mutex_);
        return stored_;
    }
    void save(const Credentials& credentials) override {
        std::lock_guard lock(mutex_);
        stored_ = credentials;
    }
    void remove() override {}

private:
    std::mutex mutex_;
    Credentials stored_;
};

// The allocator's bytes in use (every arena, mapped blocks included): what the live data
// takes, against which the resident size shows what freed memory the heaps keep.
double liveHeapMiB() { return static_cast<double>(ProcessMemory::liveHeapBytes()) / (1024.0 * 1024.0); }

// With CAMPAIGNS_BENCH_MALLOC_INFO set to a path, the allocator's own account of each heap
// (malloc_info's XML) at that stage is appended there, to see which heaps keep free memory.
void dumpHeaps(const char* stage) {
    static const char* path = std::getenv("CAMPAIGNS_BENCH_MALLOC_INFO");
    if (!path) return;
    if (std::FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "<!-- %s -->\n", stage);
        malloc_info(0, out);
        std::fclose(out);
    }
}

double residentMiB() { return static_cast<double>(ProcessMemory::residentBytes()) / (1024.0 * 1024.0); }
double residentPeakMiB() { return static_cast<double>(ProcessMemory::residentPeakBytes()) / (1024.0 * 1024.0); }

bool runUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(300)) {
    const auto end = BenchClock::now() + limit;
    while (!condition()) {
        if (BenchClock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The longest main-thread step from `change` until `done` holds and the window has been idle
// for a while: the change itself (a click, a keystroke, a setter) or an event after it.
double stallOf(const char* name, TimedApplication& app, const std::function<void()>& change,
               const std::function<bool()>& done = {},
               std::chrono::milliseconds quiet = std::chrono::milliseconds(400)) {
    static const bool marks = std::getenv("CAMPAIGNS_BENCH_MARKS") != nullptr;
    auto seconds = [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
    app.worst = 0;
    const double from = seconds();
    const auto start = BenchClock::now();
    change();
    const double direct = millisecondsSince(start);
    if (done) runUntil(done);
    bench::settle(quiet);
    if (marks) std::fprintf(stderr, "mark %s %.6f %.6f\n", name, from, seconds());
    return std::max(direct, app.worst);
}

struct Figures {
    std::vector<double> values;
    void add(double value) { values.push_back(value); }
    double median() const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n == 0 ? 0 : n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double low() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double high() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

void printStall(const char* name, const Figures& figures) {
    std::printf("%-34s median %8.1f ms [%.1f–%.1f]  ratio %.2f\n", name, figures.median(), figures.low(),
                figures.high(), figures.median() / frameMs);
}

void printResident(const char* name, const Figures& figures) {
    std::printf("%-34s median %8.1f MiB [%.1f–%.1f]  ratio %.2f\n", name, figures.median(), figures.low(),
                figures.high(), figures.median() / memoryAimMiB);
}

void printLoad() {
    double loads[3] = {0, 0, 0};
    if (getloadavg(loads, 3) == 3) std::printf("load average %.2f %.2f %.2f\n", loads[0], loads[1], loads[2]);
}

}  // namespace

int main(int argc, char** argv) {
    bench::offscreenByDefault();
    TimedApplication app(argc, argv);
    curlGlobalInit();
    printLoad();

    const GeneratedKeyPair keys = GeneratedKeyPair::generate();
    const std::string keyPath = bench::temporaryKeyFile(keys.publicKeyPEM, "campaigns-app-bench-key");
    if (keyPath.empty()) return 1;
    std::vector<std::string> arguments{"--port",       "0",     "--seed",       "2026",
                                       "--public-key", keyPath, "--latency-ms", formatInt(latencyMs)};
    arguments.insert(arguments.end(), simSizes.begin(), simSizes.end());
    if (const char* sizes = std::getenv("CAMPAIGNS_BENCH_SIZES")) {
        int campaignCount = 0, adGroupCount = 0, keywordCount = 0;
        if (std::sscanf(sizes, "%d %d %d", &campaignCount, &adGroupCount, &keywordCount) != 3) {
            std::printf("CAMPAIGNS_BENCH_SIZES: three numbers, campaigns, ad groups and keywords\n");
            return 1;
        }
        // Later options win in the simulator's reading.
        for (const auto& [option, value] : std::vector<std::pair<const char*, int>>{
                 {"--campaigns", campaignCount}, {"--adgroups", adGroupCount}, {"--keywords", keywordCount}}) {
            arguments.push_back(option);
            arguments.push_back(formatInt(value));
        }
    }
    std::printf("starting the simulator...\n");
    std::fflush(stdout);
    bench::SimProcess sim(arguments);
    unlink(keyPath.c_str());

    const std::filesystem::path home = bench::runFolder("vantiro-campaigns-app-bench");
    for (const auto& [name, sub] : std::vector<std::pair<const char*, const char*>>{{"XDG_CONFIG_HOME", "config"},
                                                                                    {"XDG_DATA_HOME", "data"},
                                                                                    {"XDG_STATE_HOME", "state"},
                                                                                    {"XDG_CACHE_HOME", "cache"}}) {
        std::filesystem::create_directories(home / sub);
        setenv(name, (home / sub).c_str(), 1);
    }
    setenv(ServiceEndpoints::apiBaseVariable, (sim.baseUrl() + "/v1/").c_str(), 1);
    setenv(ServiceEndpoints::tokenVariable, (sim.baseUrl() + "/auth/oauth2/token").c_str(), 1);
    setenv(ServiceEndpoints::appStoreLookupVariable, sim.baseUrl().c_str(), 1);
    const ServiceEndpoints endpoints = ServiceEndpoints::current();

    // Set-up, not measured: the ad account of the simulator's key.
    auto transport = std::make_shared<CurlTransport>();
    Credentials credentials{"SEARCHADS.bench", "SEARCHADS.bench-team", "bench-key", keys.privateKeyPEM, std::nullopt};
    const std::int64_t org = [&] {
        auto tokens = std::make_shared<TokenProvider>(credentials, *transport, endpoints.tokenURL);
        return AdsAPIClient(transport, tokens, std::nullopt, endpoints.apiBaseURL, liveSleeper())
            .acls()
            .front()
            .adAccount.id;
    }();
    credentials.adAccountId = org;

    QThreadPool pool;
    pool.setMaxThreadCount(8);
    auto defaults = std::make_shared<InMemoryDefaults>();
    defaults->set("detail.mode", "Campaigns");
    NameMask mask(std::make_shared<InMemoryDefaults>(), LaunchOptions{});
    LookChoice look(std::make_shared<ObservableDefaults>(std::make_shared<InMemoryDefaults>()));
    AppModelDependencies deps;
    deps.store = std::make_shared<MemoryCredentialStore>(credentials);
    deps.transport = transport;
    deps.defaults = defaults;
    deps.apiBaseURL = endpoints.apiBaseURL;
    deps.tokenURL = endpoints.tokenURL;
    deps.appStoreBaseURL = endpoints.appStoreLookupURL;
    deps.mask = &mask;
    deps.pool = &pool;
    auto model = std::make_unique<AppModel>(std::move(deps));
    auto window = std::make_unique<MainWindow>(model.get(), &mask, &look, nullptr, nullptr);
    window->resize(1440, 900);
    window->show();
    const double startMiB = residentMiB();

    // The app, as a click on its sidebar row chooses it.
    QListWidget& list = *window->rootView()->sidebar()->list();
    auto firstApp = [&]() -> QListWidgetItem* {
        for (int i = 0; i < list.count(); ++i) {
            if (list.item(i)->data(SidebarView::keyRole).canConvert<AppKey>()) return list.item(i);
        }
        return nullptr;
    };
    if (!runUntil([&] { return firstApp() != nullptr; })) {
        std::printf("no app in the sidebar: %s\n", model->accounts()->error().value_or("no error").c_str());
        return 1;
    }
    // The load, as the user waits through it: every main-thread step from the click on.
    app.worst = 0;
    list.setCurrentItem(firstApp());
    AppSession* session =
        model->sessions()->selection() ? model->sessions()->session(*model->sessions()->selection()) : nullptr;
    CampaignsModel* campaigns = session ? session->campaigns() : nullptr;
    if (!campaigns) return 1;
    std::printf("loading the campaigns...\n");
    std::fflush(stdout);
    if (!runUntil([&] { return campaigns->tree()->result() && !campaigns->tree()->status()->loading(); })) return 1;
    const double loadStall = app.worst;
    const std::string loadStallWhat = app.worstWhat;
    const double loadedMiB = residentMiB();
    const double loadedLiveMiB = liveHeapMiB();
    dumpHeaps("campaigns loaded");

    // The first campaign's keywords, and the rank check they ask for.
    const std::int64_t campaignId = campaigns->tree()->result()->campaigns.front().id;
    campaigns->navigation()->setSegment(campaignId, CampaignsNavigation::Segment::keywords);
    campaigns->navigation()->open(DrillRoute::toCampaign(campaignId));
    auto shownTable = [&]() -> DrillTable* {
        for (CampaignScreen* screen : window->findChildren<CampaignScreen*>()) {
            if (screen->campaignId() != campaignId || !screen->isVisible()) continue;
            for (DrillTable* table : screen->findChildren<DrillTable*>()) {
                if (table->isVisible() && table->view()->model() && table->view()->model()->rowCount() > 0)
                    return table;
            }
        }
        return nullptr;
    };
    std::printf("opening the keywords and their rank check...\n");
    std::fflush(stdout);
    if (!runUntil([&] { return shownTable() && session->rank()->result() && !session->rank()->loading(); })) {
        std::printf("the keyword table did not show\n");
        return 1;
    }
    bench::settle(std::chrono::milliseconds(2000));
    const int rows = shownTable()->view()->model()->rowCount();
    std::printf("keyword rows shown: %d; rank statuses: %zu\n", rows, session->rank()->result()->statuses.size());
    const double keywordsMiB = residentMiB();
    const double keywordsLiveMiB = liveHeapMiB();
    dumpHeaps("keywords and rank shown");

    // The table changes, in rounds.
    QLineEdit* search = window->findChild<QLineEdit*>(QStringLiteral("detailSearch"));
    if (!search) return 1;
    Figures sortStalls, keyStalls, filterStalls, tableMiB;
    const std::vector<StatusFilter> statusCycle{StatusFilter::running, StatusFilter::all};
    for (int round = 0; round < tableRounds; ++round) {
        QHeaderView* header = shownTable()->view()->horizontalHeader();
        const int section = header->logicalIndexAt(header->sectionViewportPosition(1 + round % 4) + 4);
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        sortStalls.add(stallOf("sort", app, [&] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at); }));
        search->setFocus();
        keyStalls.add(
            stallOf("search", app, [&] { QTest::keyClick(search, round % 2 ? Qt::Key_Backspace : Qt::Key_E); }));
        filterStalls.add(stallOf("filter", app, [&] {
            campaigns->filters()->setFilters(DrillFilters(statusCycle[static_cast<std::size_t>(round) % 2], {}));
        }));
        tableMiB.add(residentMiB());
    }
    // Back to every keyword, no search.
    if (!search->text().isEmpty()) QTest::keyClick(search, Qt::Key_Backspace);
    campaigns->filters()->setFilters(DrillFilters(StatusFilter::all, {}));
    bench::settle(std::chrono::milliseconds(500));

    // Rank checks landing while the keywords show.
    Figures rankStalls, rankMiB, rankLiveMiB;
    for (int round = 0; round < rankRounds; ++round) {
        std::printf("rank check %d...\n", round + 1);
        std::fflush(stdout);
        rankStalls.add(stallOf(
            "rank", app, [&] { session->rank()->refresh(true, true, false, true); },
            [&] { return !session->rank()->loading(); }, std::chrono::milliseconds(1500)));
        rankMiB.add(residentMiB());
        rankLiveMiB.add(liveHeapMiB());
    }
    dumpHeaps("after the rank checks");

    std::printf("\n");
    printLoad();
    std::printf("%d keyword rows in the table, %zu rank statuses\n", rows, session->rank()->result()->statuses.size());
    printStall("sort (header click)", sortStalls);
    printStall("search keystroke", keyStalls);
    printStall("status filter", filterStalls);
    printStall("rank check landing", rankStalls);
    std::printf("load: longest stall %.1f ms (aim %.0f)  ratio %.2f  (%s)\n", loadStall, loadStallAimMs,
                loadStall / loadStallAimMs, loadStallWhat.c_str());
    std::printf("%-34s %8.1f MiB\n", "resident, window shown", startMiB);
    std::printf("%-34s %8.1f MiB  ratio %.2f\n", "resident, campaigns loaded", loadedMiB, loadedMiB / memoryAimMiB);
    std::printf("%-34s %8.1f MiB  ratio %.2f\n", "resident, keywords and rank shown", keywordsMiB,
                keywordsMiB / memoryAimMiB);
    printResident("resident, after table changes", tableMiB);
    printResident("resident, after a rank check", rankMiB);
    const double peakMiB = residentPeakMiB();
    std::printf("resident peak %.1f MiB (aim %.0f)  ratio %.2f\n", peakMiB, peakAimMiB, peakMiB / peakAimMiB);
    std::printf("%-34s %8.1f MiB\n", "live heap, campaigns loaded", loadedLiveMiB);
    std::printf("%-34s %8.1f MiB\n", "live heap, keywords and rank shown", keywordsLiveMiB);
    std::printf("%-34s median %8.1f MiB\n", "live heap, after a rank check", rankLiveMiB.median());
    const double worst = std::max({sortStalls.median(), keyStalls.median(), filterStalls.median()});
    std::printf("ratio %.2f (worst table change / 16 ms); rank landing %.2f; memory %.2f\n", worst / frameMs,
                rankStalls.median() / frameMs, rankMiB.median() / memoryAimMiB);
    std::fflush(stdout);

    window.reset();
    QApplication::closeAllWindows();
    model.reset();
    pool.waitForDone();
    std::filesystem::remove_all(home);
    return 0;
}
