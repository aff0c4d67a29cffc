#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Zentor/bids/ChangeBidSheet.h"
#include "Zentor/bids/RaiseBidsSheet.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/session/DailyNumbers.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/shell/AppDetailSheets.h"
#include "Zentor/shell/AppDetailStates.h"
#include "Zentor/shell/AppDetailView.h"
#include "Zentor/shell/DetailStatusControls.h"
#include "app/campaigns/model/FakeDrillLoader.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class AppDetailViewTest : public SessionFixture {
protected:
    ~AppDetailViewTest() override { view_.reset(); }

    AppDetailView& view() {
        if (!view_) {
            view_ = std::make_unique<AppDetailView>(&session(), nullptr, &mask, clock.clock());
            view_->setRankTableFactory([this](const KeywordScreenParts&, QWidget* parent) {
                ++tablesMade;
                auto* table = new QWidget(parent);
                table->setObjectName(QStringLiteral("fakeKeywordTable"));
                return table;
            });
            view_->resize(1100, 700);
        }
        return *view_;
    }

    // Shows the view; its rank task starts then.
    void show() {
        view().show();
        QApplication::processEvents();
    }

    void completeFirstCheck(std::vector<KeywordRankStatus> statuses) {
        ASSERT_TRUE(waitFor([&] { return service->checkCount() >= 1; }));
        service->completeCheck(0, checkResult(std::move(statuses)));
        ASSERT_TRUE(waitFor([&] { return !session().rank()->loading(); }));
        settle();
    }

    // A rank top that counts how often it is made and how many changes of the rows and of
    // the rank parameters it hears.
    void countRankTops() {
        view().setRankTopFactory([this](const KeywordScreenParts& parts, QWidget* parent) {
            ++topsMade;
            auto* top = new QWidget(parent);
            QObject::connect(parts.rows, &SessionRows::rowsChanged, top, [this] { ++heard; });
            QObject::connect(parts.parameters, &RankParameters::keywordScreensWantPausedChanged, top,
                             [this] { ++heard; });
            return top;
        });
    }

    int tablesMade = 0;
    int topsMade = 0;
    int heard = 0;
    std::unique_ptr<AppDetailView> view_;
};

// The campaigns area over a loader the test answers.
class AppDetailCampaignsTest : public AppDetailViewTest {
protected:
    AppDetailCampaignsTest() { campaignsLoader = loader; }

    // Answers the last overview with one active campaign and its children.
    void answerLast() {
        ASSERT_TRUE(loader->answerWithOneCampaign(*session().campaigns()));
        settle();
    }

    std::size_t overviewsAfterSettling() {
        settle();
        return loader->overviews.size();
    }

    std::shared_ptr<FakeDrillLoader> loader = std::make_shared<FakeDrillLoader>();
};

TEST_F(AppDetailCampaignsTest, TheShownAreaLoadsAndFollowsTheRangeTheRefreshAndStaleness) {
    session().screenState()->setMode(DetailMode::campaigns);
    EXPECT_EQ(overviewsAfterSettling(), 0u) << "nothing loads before the area shows";
    show();
    ASSERT_EQ(overviewsAfterSettling(), 1u);
    answerLast();

    // Shown again with fresh numbers: nothing to read.
    view().hide();
    show();
    EXPECT_EQ(overviewsAfterSettling(), 1u);

    // The refresh command reads Apple again.
    view().refreshNow();
    ASSERT_EQ(overviewsAfterSettling(), 2u);
    answerLast();

    // Another report range loads while the area shows.
    session().campaigns()->range()->setRangeSpec(ReportRangeSpec{ReportPreset::last30, {}, {}});
    ASSERT_EQ(overviewsAfterSettling(), 3u);
    EXPECT_EQ(loader->overviews.back().range.dayCount(), 30);
    answerLast();

    // Coming to the front reads again only once the numbers are old.
    view().appDidBecomeActive();
    EXPECT_EQ(overviewsAfterSettling(), 3u);
    clock.advance(std::chrono::hours(7));
    view().appDidBecomeActive();
    EXPECT_EQ(overviewsAfterSettling(), 4u);
    answerLast();

    // In the rank mode the campaigns follow nothing. (The rank check it starts waits for
    // the test, so the pool is not waited for here.)
    session().screenState()->setMode(DetailMode::rank);
    session().campaigns()->range()->setRangeSpec(ReportRangeSpec{ReportPreset::last14, {}, {}});
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(loader->overviews.size(), 4u);
    ASSERT_TRUE(waitFor([&] { return service->checkCount() >= 1; }));
    service->failCheck(0, "not needed");
}

TEST_F(AppDetailCampaignsTest, ComingToTheFrontOnANewDayLoadsTheDaysOfToday) {
    session().screenState()->setMode(DetailMode::campaigns);
    show();
    ASSERT_EQ(overviewsAfterSettling(), 1u);
    answerLast();
    const DayRange yesterdays = loader->overviews.back().range;

    // Left open overnight: the same report range now covers other days.
    clock.advance(std::chrono::hours(13));
    view().appDidBecomeActive();
    ASSERT_EQ(overviewsAfterSettling(), 2u);
    const DayRange todays = loader->overviews.back().range;
    EXPECT_EQ(todays.startString(), session().campaigns()->range()->currentKey().start);
    EXPECT_EQ(todays.endString(), session().campaigns()->range()->currentKey().end);
    EXPECT_NE(todays.endString(), yesterdays.endString());
    answerLast();

    // The new day's numbers are fresh: coming to the front again reads nothing.
    view().appDidBecomeActive();
    EXPECT_EQ(overviewsAfterSettling(), 2u);
}

TEST_F(AppDetailCampaignsTest, RefreshWhileTheCampaignsLoadStartsNothing) {
    session().screenState()->setMode(DetailMode::campaigns);
    show();
    ASSERT_EQ(overviewsAfterSettling(), 1u);
    // Pressed again and again while the first load runs: that load goes on, no other starts.
    for (int i = 0; i < 10; ++i) view().refreshNow();
    view().statusControls()->status()->refreshButton()->click();
    EXPECT_EQ(overviewsAfterSettling(), 1u);
    EXPECT_FALSE(loader->overviews.back().stop.stop_requested());
    EXPECT_TRUE(view().statusControls()->status()->state().busy);
    EXPECT_FALSE(view().statusControls()->status()->refreshButton()->isEnabled());
    answerLast();

    view().statusControls()->status()->refreshButton()->click();
    EXPECT_EQ(overviewsAfterSettling(), 2u) << "once it is over, the button reloads";
    answerLast();
}

// Makes the first daily fetch of this week, which switching to "This week" starts, and
// answers it, so that the daily numbers are loaded and idle.
void loadDailyNumbers(HandFakeRankService& service, AppSession& session) {
    session.screenState()->setRankSource(RankSource::thisWeek);
    ASSERT_TRUE(waitFor([&] { return service.dailyCount() == 1; }));
    service.completeDaily(0, {});
    ASSERT_TRUE(waitFor([&] { return !session.daily()->loading(); }));
}

TEST_F(AppDetailCampaignsTest, RefreshForcesTheDailyNumbersBesideShownKeywordsOfThisWeek) {
    using Kind = DrillRoute::Kind;
    struct Case {
        const char* label;
        RankSource source;
        std::vector<DrillRoute> path;
        CampaignsNavigation::Segment segment;  // of campaign 1
        bool dailyRunning;
        bool fetches;
    };
    const DrillRoute campaign = DrillRoute::toCampaign(1);
    const DrillRoute adGroup = DrillRoute::toAdGroup(1, 2);
    const Case cases[] = {
        {"campaign list", RankSource::thisWeek, {}, CampaignsNavigation::Segment::keywords, false, false},
        {"a campaign's ad groups",
         RankSource::thisWeek,
         {campaign},
         CampaignsNavigation::Segment::adGroups,
         false,
         false},
        {"a campaign's keywords",
         RankSource::thisWeek,
         {campaign},
         CampaignsNavigation::Segment::keywords,
         false,
         true},
        {"an ad group's keywords",
         RankSource::thisWeek,
         {campaign, adGroup},
         CampaignsNavigation::Segment::adGroups,
         false,
         true},
        {"last week's numbers",
         RankSource::lastWeek,
         {campaign, adGroup},
         CampaignsNavigation::Segment::keywords,
         false,
         false},
        {"daily numbers already loading",
         RankSource::thisWeek,
         {adGroup},
         CampaignsNavigation::Segment::keywords,
         true,
         false},
    };
    session().screenState()->setMode(DetailMode::campaigns);
    loadDailyNumbers(*service, session());
    CampaignsModel& campaigns = *session().campaigns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        session().screenState()->setRankSource(c.source);
        campaigns.navigation()->setSegment(1, c.segment);
        campaigns.navigation()->changeNav([&](NavHistory<DrillRoute>& nav) { nav.path = c.path; });
        EXPECT_EQ(AppDetailView::showsCampaignKeywords(campaigns),
                  !c.path.empty() &&
                      (c.path.back().kind == Kind::adGroup || c.segment == CampaignsNavigation::Segment::keywords));
        std::size_t dailies = service->dailyCount();
        if (c.dailyRunning) {
            session().daily()->load(session().parameters()->slot(), true);
            ASSERT_TRUE(waitFor([&] { return service->dailyCount() == dailies + 1; }));
            ++dailies;
        }
        // The first refresh starts a campaigns load that the later ones find running: the
        // daily numbers are not held back by it.
        view().refreshNow();
        if (c.fetches) {
            ASSERT_TRUE(waitFor([&] { return service->dailyCount() == dailies + 1; }));
            ++dailies;
        } else {
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        }
        EXPECT_EQ(service->dailyCount(), dailies);
        if (session().daily()->loading()) {
            service->completeDaily(dailies - 1, {});
            ASSERT_TRUE(waitFor([&] { return !session().daily()->loading(); }));
        }
    }
    EXPECT_EQ(loader->overviews.size(), 1u) << "one campaigns load, not one per press";
    campaigns.navigation()->changeNav([](NavHistory<DrillRoute>& nav) { nav.path.clear(); });
    answerLast();
}

TEST_F(AppDetailCampaignsTest, ComingToTheFrontLoadsTheDailyNumbersBesideShownKeywords) {
    session().screenState()->setMode(DetailMode::campaigns);
    loadDailyNumbers(*service, session());
    CampaignsModel& campaigns = *session().campaigns();
    // Old enough for the daily numbers' own staleness rule.
    clock.advance(std::chrono::hours(7));

    view().appDidBecomeActive();
    settle();
    EXPECT_EQ(service->dailyCount(), 1u) << "the campaign list shows no keywords";

    campaigns.navigation()->open(DrillRoute::toCampaign(1));
    campaigns.navigation()->open(DrillRoute::toAdGroup(1, 2));
    view().appDidBecomeActive();
    ASSERT_TRUE(waitFor([&] { return service->dailyCount() == 2; }));
    service->completeDaily(1, {});
    ASSERT_TRUE(waitFor([&] { return !session().daily()->loading(); }));
    campaigns.navigation()->changeNav([](NavHistory<DrillRoute>& nav) { nav.path.clear(); });
    settle();
}

TEST_F(AppDetailViewTest, BidSheetsGetTheClassicLookOutsideAnyLookRoot) {
    // Nothing around the view chose a look: the bid sheets draw their own classic layout
    // rather than the calm one.
    view();
    const std::vector<KeywordRankStatus> statuses{sessionStatus(5, "alpha", RankVerdict::behind(3))};
    session().sheets()->setChangeBidRequest(ChangeBidRequest(statuses));
    auto* change = qobject_cast<ChangeBidSheet*>(view().sheets()->changeBidSheet());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->look(), AppLook::classic);
    session().sheets()->setRaiseTargets(statuses);
    auto* raise = qobject_cast<RaiseBidsSheet*>(view().sheets()->raiseBidsSheet());
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->look(), AppLook::classic);
    change->reject();
    raise->reject();
    settle();
}

TEST_F(AppDetailViewTest, RankModeLoadsOnAppearanceThenShowsTheTableOnce) {
    session().screenState()->setMode(DetailMode::rank);
    show();
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1; }));
    EXPECT_NE(qobject_cast<RankLoadingView*>(view().rankContent()), nullptr);
    completeFirstCheck(
        {sessionStatus(1, "shoes", RankVerdict::behind(3)), sessionStatus(2, "boots", RankVerdict::behind(3))});
    EXPECT_EQ(view().rankContent()->objectName(), "fakeKeywordTable");
    EXPECT_EQ(tablesMade, 1);
    session().screenState()->setSelection({"1|US"});
    settle();
    EXPECT_EQ(tablesMade, 1) << "row changes keep the table widget";
}

TEST_F(AppDetailViewTest, TheHiddenRankAreaIsBuiltOnlyWhenTheRankModeShows) {
    countRankTops();
    show();
    ASSERT_EQ(session().screenState()->mode(), DetailMode::campaigns);
    session().rank()->setResult(checkResult({sessionStatus(1, "shoes", RankVerdict::behind(3))}));
    settle();
    EXPECT_EQ(tablesMade, 0) << "a result landing while Campaigns shows builds no rank table";
    EXPECT_EQ(topsMade, 0);
    EXPECT_EQ(view().rankContent(), nullptr);

    session().screenState()->setMode(DetailMode::rank);
    settle();
    EXPECT_EQ(tablesMade, 1);
    EXPECT_EQ(topsMade, 1);
    ASSERT_NE(view().rankContent(), nullptr);
    EXPECT_EQ(view().rankContent()->objectName(), "fakeKeywordTable");
    EXPECT_TRUE(view().rankContent()->isVisible());

    // Back in Campaigns, a new result retires the Rank area's parts: they hear no more changes.
    session().screenState()->setMode(DetailMode::campaigns);
    settle();
    const int heardBefore = heard;
    session().rank()->setResult(checkResult(
        {sessionStatus(1, "shoes", RankVerdict::behind(3)), sessionStatus(2, "boots", RankVerdict::leading())}));
    settle();
    session().parameters()->setKeywordScreensWantPaused(!session().parameters()->keywordScreensWantPaused());
    EXPECT_EQ(heard, heardBefore);
    EXPECT_EQ(view().rankContent(), nullptr);
    EXPECT_EQ(tablesMade, 1);

    session().screenState()->setMode(DetailMode::rank);
    settle();
    EXPECT_EQ(tablesMade, 2) << "the Rank area shows the new result when it shows again";
    EXPECT_EQ(topsMade, 2);
    ASSERT_NE(view().rankContent(), nullptr);
    EXPECT_TRUE(view().rankContent()->isVisible());
}

TEST_F(AppDetailViewTest, NoMatchingRowShowsTheEmptyStateAndClearSearchKeepsKindsAndCountry) {
    session().screenState()->setMode(DetailMode::rank);
    show();
    completeFirstCheck({sessionStatus(1, "shoes", RankVerdict::behind(3))});
    KeywordFilter filter{{VerdictKind::behind}, "US", " socks "};
    session().screenState()->setFilter(filter);
    settle();
    auto* empty = qobject_cast<UnavailableView*>(view().rankContent());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text().description, "Nothing matches \u201Csocks\u201D in US.");
    ASSERT_NE(empty->actionButton(), nullptr);
    empty->actionButton()->click();
    EXPECT_EQ(session().screenState()->filter(), (KeywordFilter{{VerdictKind::behind}, "US", ""}));
}

TEST_F(AppDetailViewTest, FailedFirstCheckShowsTheErrorAndTryAgainForcesAFetch) {
    session().screenState()->setMode(DetailMode::rank);
    show();
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1; }));
    service->failCheck(0, "The server said <no>.");
    ASSERT_TRUE(waitFor([&] { return !session().rank()->loading(); }));
    auto* failure = qobject_cast<UnavailableView*>(view().rankContent());
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->text().description, "The server said <no>.");
    failure->actionButton()->click();
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 2; }));
    EXPECT_TRUE(session().rank()->loading());
    service->completeCheck(1, checkResult({sessionStatus(1, "shoes", RankVerdict::behind(3))}));
    ASSERT_TRUE(waitFor([&] { return !session().rank()->loading(); }));
}

TEST_F(AppDetailViewTest, RefreshWhileLoadingStartsNothingAndTheStatusButtonIsTheSameAction) {
    session().screenState()->setMode(DetailMode::rank);
    show();
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1; }));
    view().refreshNow();
    view().refreshAction()();
    QApplication::processEvents();
    EXPECT_EQ(service->checkCount(), 1u);
    completeFirstCheck({sessionStatus(1, "shoes", RankVerdict::behind(3))});

    view().statusControls()->status()->refreshButton()->click();
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 2; }));
    service->completeCheck(1, checkResult({sessionStatus(1, "shoes", RankVerdict::behind(3))}));
    ASSERT_TRUE(waitFor([&] { return !session().rank()->loading(); }));
    EXPECT_EQ(session().rank()->refreshNote(), std::optional<std::string>("Refreshed \u00B7 no changes"));
}

TEST_F(AppDetailViewTest, CampaignsModeRestoresWithoutFetchingAndAFetchKeyChangeRestartsTheTask) {
    session().screenState()->setMode(DetailMode::campaigns);
    show();
    settle();
    EXPECT_EQ(service->checkCount(), 0u) << "the campaigns mode never asks Apple for the rank check";
    session().screenState()->setMode(DetailMode::rank);
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1; }));
    EXPECT_EQ(service->checkRequest(0).days, 7);
    session().parameters()->setRangeDays(14);
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 2; }));
    EXPECT_EQ(service->checkRequest(1).days, 14);
    ASSERT_TRUE(waitFor([&] { return service->checkCancelled(0); })) << "the old key's task is cancelled";
    service->completeCheck(1, checkResult({sessionStatus(1, "shoes", RankVerdict::behind(3))}));
    ASSERT_TRUE(waitFor([&] { return !session().rank()->loading(); }));
}

TEST_F(AppDetailViewTest, SearchTextAndPromptFollowTheMode) {
    session().screenState()->setMode(DetailMode::campaigns);
    QLineEdit* search = view().searchField();
    EXPECT_EQ(search->placeholderText(), "Search campaigns, ad groups, keywords");
    search->setText(QString());
    search->insert(QStringLiteral("brand"));
    EXPECT_EQ(session().screenState()->campaignSearch(), "brand");
    EXPECT_EQ(session().screenState()->filter().search, "");

    session().screenState()->setMode(DetailMode::rank);
    EXPECT_EQ(search->placeholderText(), "Search keywords, campaigns, ad groups");
    EXPECT_EQ(search->text(), "");
    search->insert(QStringLiteral("shoes"));
    EXPECT_EQ(session().screenState()->filter().search, "shoes");
    EXPECT_EQ(session().screenState()->filter().kinds, KeywordFilter::defaultKinds());
    EXPECT_EQ(session().screenState()->campaignSearch(), "brand");

    session().screenState()->setMode(DetailMode::campaigns);
    EXPECT_EQ(search->text(), "brand");

    // Inside a campaign or an ad group there are no campaigns to find.
    CampaignsModel& campaigns = *session().campaigns();
    campaigns.navigation()->open(DrillRoute::toCampaign(1));
    EXPECT_EQ(search->placeholderText(), "Search ad groups, keywords");
    campaigns.navigation()->open(DrillRoute::toAdGroup(1, 2));
    EXPECT_EQ(search->placeholderText(), "Search ad groups, keywords");
    session().screenState()->setMode(DetailMode::rank);
    EXPECT_EQ(search->placeholderText(), "Search keywords, campaigns, ad groups");
    session().screenState()->setMode(DetailMode::campaigns);
    campaigns.navigation()->changeNav([](NavHistory<DrillRoute>& nav) { nav.path.clear(); });
    EXPECT_EQ(search->placeholderText(), "Search campaigns, ad groups, keywords");
    EXPECT_EQ(search->text(), "brand") << "the text stays with the mode, whatever screen is open";
}

TEST_F(AppDetailViewTest, CtrlFFocusesTheSearchFieldFromAnywhere) {
    session().screenState()->setMode(DetailMode::campaigns);
    EXPECT_EQ(view().findAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    show();
    view().activateWindow();
    QApplication::setActiveWindow(&view());
    QWidget* elsewhere = &view();
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    elsewhere->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : elsewhere, Qt::Key_F,
                    Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), view().searchField());
}

TEST_F(AppDetailViewTest, HistoryButtonsOnlyInCampaignsMode) {
    session().screenState()->setMode(DetailMode::rank);
    show();
    EXPECT_FALSE(view().historyButtons()->isVisible());
    session().screenState()->setMode(DetailMode::campaigns);
    EXPECT_TRUE(view().historyButtons()->isVisible());
    settle();
}

TEST_F(AppDetailViewTest, NewMenuOpensCreateSheetsInEitherMode) {
    session().screenState()->setMode(DetailMode::campaigns);
    QToolButton* create = view().createMenu();
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->text(), "New");
    EXPECT_EQ(create->property(Symbols::property).toString(), "plus");
    ASSERT_NE(create->menu(), nullptr);
    QStringList titles;
    for (QAction* item : create->menu()->actions())
        titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("New Campaign\u2026"), QStringLiteral("New Ad Group\u2026"), "-",
                           QStringLiteral("Add Keywords\u2026"), QStringLiteral("Add Negative Keywords\u2026")}));
    for (QAction* item : create->menu()->actions()) EXPECT_TRUE(item->isEnabled());

    create->menu()->actions().at(3)->trigger();
    ASSERT_TRUE(session().sheets()->createRequest());
    EXPECT_EQ(session().sheets()->createRequest()->kind, CreateKind::keywords);
    EXPECT_FALSE(session().sheets()->createRequest()->campaignId);
    const QUuid first = session().sheets()->createRequest()->id;
    session().screenState()->setMode(DetailMode::rank);
    create->menu()->actions().at(3)->trigger();
    EXPECT_NE(session().sheets()->createRequest()->id, first) << "every entry makes a new request";
}

}  // namespace
}  // namespace zentor::test
