#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QApplication>
#include <QListWidget>
#include <QListWidgetItem>
#include <QTest>
#include <QThreadPool>

#include "Zentor/look/LookChoice.h"
#include "Zentor/rank/KeywordTableModel.h"
#include "Zentor/rank/RankArea.h"
#include "Zentor/rank/RankCalmTable.h"
#include "Zentor/rank/RankVerdictCards.h"
#include "Zentor/shell/AppDetailSheets.h"
#include "Zentor/shell/AppDetailView.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/rank/DailyRankSheet.h"
#include "Zentor/shell/model/AppModel.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/shell/RootView.h"
#include "Zentor/shell/SidebarView.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include <nlohmann/json.hpp>
#include "app/support/AppFakes.h"
#include "app/support/QtWait.h"
#include "core/e2e/E2ESupport.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace zentor::test {
namespace {

namespace fs = std::filesystem;

// Passes requests on and keeps their addresses, so a run can tell which reports it asked for.
class RankModeRequestLog : public HTTPTransport {
public:
    explicit RankModeRequestLog(std::shared_ptr<HTTPTransport> inner) : inner_(std::move(inner)) {}

    HTTPResponse send(const HTTPRequest& request, std::stop_token stop = {}) override {
        {
            std::lock_guard lock(mutex_);
            urls_.push_back(request.url);
        }
        return inner_->send(request, stop);
    }

    // Requests whose address holds `part`.
    int containing(const std::string& part) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(
            std::count_if(urls_.begin(), urls_.end(), [&](const std::string& url) { return url.find(part) != std::string::npos; }));
    }

private:
    std::shared_ptr<HTTPTransport> inner_;
    mutable std::mutex mutex_;
    std::vector<std::string> urls_;
};

// The main window in the Rank mode against the simulator, with credentials already stored:
// the live transport, token provider, API client and rank check; the session's clock stands
// on the simulator's check day, and every per-user folder lies in a temporary home.
class RankModeE2ETest : public ::testing::Test {
protected:
    RankModeE2ETest() {
        const fs::path root = home.path();
        for (const auto& [name, sub] : std::vector<std::pair<const char*, const char*>>{
                 {"HOME", ""}, {"XDG_CONFIG_HOME", ".config"}, {"XDG_DATA_HOME", ".local/share"},
                 {"XDG_STATE_HOME", ".local/state"}, {"XDG_CACHE_HOME", ".cache"}}) {
            environment.push_back(std::make_unique<ScopedEnv>(name, (root / sub).string()));
        }
        const std::string base = sim.server->baseUrl();
        environment.push_back(std::make_unique<ScopedEnv>(ServiceEndpoints::apiBaseVariable, base + "/api/v5/"));
        environment.push_back(std::make_unique<ScopedEnv>(ServiceEndpoints::tokenVariable, base + "/auth/oauth2/token"));
        environment.push_back(std::make_unique<ScopedEnv>(ServiceEndpoints::appStoreLookupVariable, base));
        pool.setMaxThreadCount(8);
        store->save(sim.credentials());
        defaults->set("detail.mode", "Rank");
    }

    ~RankModeE2ETest() override { closeWindow(); }

    void closeWindow() {
        window.reset();
        QApplication::closeAllWindows();
        for (QWidget* widget : QApplication::topLevelWidgets()) delete widget;
        model.reset();
        pool.waitForDone();
    }

    // A new model and window over the same folders, defaults and stored credentials.
    void openWindow() {
        const ServiceEndpoints endpoints = ServiceEndpoints::current();
        log = std::make_shared<RankModeRequestLog>(std::make_shared<CurlTransport>());
        AppModelDependencies deps;
        deps.store = store;
        deps.transport = log;
        deps.defaults = defaults;
        deps.clock = [] { return e2e::checkDay; };
        // Client secrets are signed with the real time; only the rank check's day is fixed.
        std::shared_ptr<RankModeRequestLog> transport = log;
        deps.makeTokenProvider = [transport, endpoints](const Credentials& credentials) {
            return std::make_shared<TokenProvider>(credentials, *transport, endpoints.tokenURL);
        };
        deps.apiBaseURL = endpoints.apiBaseURL;
        deps.tokenURL = endpoints.tokenURL;
        deps.appStoreBaseURL = endpoints.appStoreLookupURL;
        deps.mask = &mask;
        deps.pool = &pool;
        model = std::make_unique<AppModel>(std::move(deps));
        window = std::make_unique<MainWindow>(model.get(), &mask, &look, nullptr, nullptr);
        window->resize(1440, 900);
        window->show();
    }

    // Selects the simulator's first app as a click on its sidebar row does.
    AppSession& selectApp() {
        QListWidget& list = *window->rootView()->sidebar()->list();
        QListWidgetItem* chosen = nullptr;
        EXPECT_TRUE(waitFor([&] {
            for (int i = 0; i < list.count() && !chosen; ++i) {
                const QVariant key = list.item(i)->data(SidebarView::keyRole);
                if (key.canConvert<AppKey>() && key.value<AppKey>().adamId == sim.app().adamId) chosen = list.item(i);
            }
            return chosen != nullptr;
        }, 20000));
        if (chosen) list.setCurrentItem(chosen);
        AppSession* session = model->selection() ? model->session(*model->selection()) : nullptr;
        EXPECT_NE(session, nullptr);
        return *session;
    }

    AppDetailView& detail() { return *window->rootView()->detail(); }

    RankCalmTable* shownTable() {
        auto* area = qobject_cast<RankArea*>(detail().rankContent());
        return area ? area->table() : nullptr;
    }

    // What the rank check of the session's parameters gives when asked directly.
    CheckResult expectedCheck(const AppSession& session) {
        e2e::LiveStack stack(sim);
        CheckRequest request;
        request.adamId = sim.app().adamId;
        request.granularity = granularity(session.period());
        request.days = static_cast<int>(session.rangeDays());
        request.slot = reportType(session.slot());
        request.rules = session.currentRules();
        request.today = e2e::checkDay;
        request.includePaused = session.fetchKey().includePaused;
        return ZentorService(*stack.client).check(request);
    }

    TempDir home;
    std::vector<std::unique_ptr<ScopedEnv>> environment;
    e2e::SimInstance sim{20260416};
    QThreadPool pool;
    std::shared_ptr<FakeCredentialStore> store = std::make_shared<FakeCredentialStore>();
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    NameMask mask{std::make_shared<InMemoryDefaults>(), LaunchOptions{}, std::chrono::milliseconds(20)};
    std::shared_ptr<ObservableDefaults> lookDefaults =
        std::make_shared<ObservableDefaults>(std::make_shared<InMemoryDefaults>());
    LookChoice look{lookDefaults};
    std::shared_ptr<RankModeRequestLog> log;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;
};

TEST_F(RankModeE2ETest, SelectingAnAppChecksItShowsTheCheckRefreshesAndRestoresFromTheCache) {
    openWindow();
    AppSession& session = selectApp();
    ASSERT_EQ(session.mode(), DetailMode::rank);

    // Selecting the app in the Rank mode runs the check; the table shows it row for row.
    ASSERT_TRUE(waitFor([&] { return session.result().has_value() && !session.loading(); }, 30000))
        << session.error().value_or("no result");
    EXPECT_GT(log->containing("/reports/"), 0);
    const CheckResult expected = expectedCheck(session);
    ASSERT_EQ(session.result()->statuses.size(), expected.statuses.size());
    for (std::size_t i = 0; i < expected.statuses.size(); ++i) {
        EXPECT_EQ(session.result()->statuses[i].toJson().dump(), expected.statuses[i].toJson().dump());
        if (session.result()->statuses[i] != expected.statuses[i]) break;
    }
    ASSERT_FALSE(expected.statuses.empty()) << "the simulator's app has keywords to judge";

    // Every verdict, so that the table holds every visible status.
    KeywordFilter all = session.filter();
    all.kinds = std::set<VerdictKind>(allVerdictKinds().begin(), allVerdictKinds().end());
    session.setFilter(all);
    ASSERT_TRUE(waitFor([&] { return shownTable() != nullptr && shownTable()->model()->rowCount() > 0; }));
    runEventsFor(20);
    std::map<std::string, VerdictKind> shown;
    for (const CalmRowDisplay* row : shownTable()->model()->rows()) shown[row->rowId] = row->status->verdict.kind();
    std::map<std::string, VerdictKind> checked;
    for (const KeywordRankStatus& status : expected.statuses) checked[status.rowId()] = status.verdict.kind();
    EXPECT_EQ(shown, checked);
    EXPECT_EQ(detail().findChildren<RankVerdictCards*>().size(), 1) << "the cards appear once, above the table";

    // Ctrl+R refreshes from Apple and finds nothing new.
    const int reportsBefore = log->containing("/reports/");
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_R,
                    Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return session.refreshNote().has_value(); }, 30000));
    EXPECT_EQ(*session.refreshNote(), "Refreshed \u00B7 no changes");
    EXPECT_GT(log->containing("/reports/"), reportsBefore);
    ASSERT_TRUE(waitFor([&] { return !session.loading(); }));
    const std::vector<KeywordRankStatus> refreshed = session.result()->statuses;

    // A new model over the same folders shows the cached check without asking for a report.
    closeWindow();
    openWindow();
    AppSession& restored = selectApp();
    ASSERT_TRUE(waitFor([&] { return restored.result().has_value() && !restored.loading(); }, 30000));
    runEventsFor(50);
    EXPECT_EQ(restored.result()->statuses, refreshed);
    EXPECT_TRUE(restored.fromCache());
    EXPECT_EQ(log->containing("/reports/"), 0);
    EXPECT_EQ(log->containing("impression-share"), 0);
}

TEST_F(RankModeE2ETest, ADailyRankRequestOpensTheSheetWithTheSimulatorsDays) {
    openWindow();
    AppSession& session = selectApp();
    ASSERT_TRUE(waitFor([&] { return session.result().has_value() && !session.loading(); }, 30000))
        << session.error().value_or("no result");

    // The keyword whose daily series the simulator fills most.
    const DailyShareCacheKey week = session.currentDailyKey();
    e2e::LiveStack stack(sim);
    const DayRange range(*Days::parse(week.start), *Days::parse(week.end));
    const DailyShareIndex index(stack.client->impressionShare(sim.app().adamId, {}, range.start, range.end,
                                                              ImpressionShareGranularity::daily, week.slot));
    std::optional<DailyRankRequest> request;
    std::optional<DailyKeywordShare> series;
    for (const KeywordRankStatus& status : session.result()->statuses) {
        std::vector<KeywordRankStatus> statuses;
        for (const KeywordRankStatus& other : session.result()->statuses)
            if (other.keywordId == status.keywordId) statuses.push_back(other);
        auto found = index.best(statuses);
        if (found && (!series || found->days.size() > series->days.size())) {
            series = found;
            request = DailyRankRequest{status.keywordId, status.text, statuses};
        }
    }
    ASSERT_TRUE(request) << "the simulator reports daily rows for some keyword";

    session.setDailyRankRequest(*request);
    auto* sheet = qobject_cast<DailyRankSheet*>(detail().sheets()->dailyRankSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_TRUE(waitFor([&] { return sheet->content() == DailyRankSheet::Content::grid; }, 30000));
    EXPECT_EQ(sheet->lines(), DailyRankText::lines(*series));
    ASSERT_FALSE(sheet->lines().empty());
    EXPECT_EQ(sheet->lines().front().day.empty(), false);
}

}  // namespace
}  // namespace zentor::test
