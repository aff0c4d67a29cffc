#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/campaigns/screens/CampaignListScreen.h"
#include "Zentor/campaigns/screens/CampaignScreen.h"
#include "Zentor/campaigns/screens/CampaignsView.h"
#include "Zentor/campaigns/screens/RCErrorBanner.h"
#include "Zentor/campaigns/screens/RevenueCatNote.h"
#include "Zentor/campaigns/screens/RevenueCatStrip.h"
#include "Zentor/campaigns/table/DrillTable.h"
#include "Zentor/campaigns/totals/BoldCard.h"
#include "Zentor/campaigns/totals/LookTotalsView.h"
#include "Zentor/campaigns/totals/TotalsHeader.h"
#include "Zentor/look/AppIconSource.h"
#include "Zentor/look/UnavailableView.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/settings/model/AppSettings.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "app/creation/CreateLooks.h"
#include "app/helpers/GrabOutput.h"
#include "app/revenuecat/RevenueCatModelFixture.h"
#include "tests/app/campaigns/filters/FilterBarFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace zentor::test {
namespace {

using Content = CampaignsView::Content;

TEST(CampaignsViewContentTest, LoadingBeatsAnOlderErrorAndBothNeedNoResult) {
    struct Case {
        bool result, loading, error;
        Content content;
    };
    const std::vector<Case> cases{
        {false, true, true, Content::loading}, {false, true, false, Content::loading},
        {false, false, true, Content::error},  {false, false, false, Content::clear},
        {true, true, true, Content::screen},   {true, false, true, Content::screen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CampaignsView::contentOf(c.result, c.loading, c.error), c.content)
            << c.result << c.loading << c.error;
}

TEST(CampaignsViewContentTest, SearchNoteNeedsTextAndUnloadedCampaigns) {
    EXPECT_EQ(CampaignListScreen::searchNote("shoes", 5, 2),
              std::optional<std::string>("Keyword search covers loaded campaigns (3 of 5)."));
    EXPECT_EQ(CampaignListScreen::searchNote("   ", 5, 2), std::nullopt);
    EXPECT_EQ(CampaignListScreen::searchNote("shoes", 5, 0), std::nullopt);
}

TEST(RevenueCatHintTest, ShowsOnlyOnceTheKeysAreReadAndNothingIsConnected) {
    struct Case {
        const char* label;
        bool keysLoaded, locked, signedIn, hasKeys, dismissed, shows;
    };
    const Case cases[] = {
        {"nothing connected", true, false, false, false, false, true},
        {"keys not read yet", false, false, false, false, false, false},
        {"keyring locked", true, true, false, false, false, false},
        {"signed in without keys", true, false, true, false, false, false},
        {"a key saved", true, false, false, true, false, false},
        {"closed by the user", true, false, false, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RevenueCatStrip::hintShows(c.keysLoaded, c.locked, c.signedIn, c.hasKeys, c.dismissed), c.shows)
            << c.label;
}

class CampaignsViewTest : public FilterBarFixture {
protected:
    std::unique_ptr<CampaignsView> makeView(RevenueCatModel* revenue) {
        auto view =
            std::make_unique<CampaignsView>(session(), *session().campaigns(), session().mask(), revenue, viewDefaults);
        view->setGuideFactory([this](AppLook, QWidget* parent) {
            ++guidesMade;
            return new QDialog(parent);
        });
        return view;
    }

    bool hintShown(const CampaignsView& view) const { return view.hint()->isVisibleTo(&view); }

    std::shared_ptr<InMemoryDefaults> viewDefaults = std::make_shared<InMemoryDefaults>();
    RevenueCatModelFixture rc;
    int guidesMade = 0;
};

TEST_F(CampaignsViewTest, HintShowsOverTheListAndItsLoadingViewUntilClosed) {
    RevenueCatModel& revenue = rc.make();
    CampaignsModel& shown = *session().campaigns();
    auto view = makeView(&revenue);
    EXPECT_FALSE(hintShown(*view)) << "nothing is known before the saved keys are read";

    // Showing the area reads the saved keys; none are saved.
    view->show();
    ASSERT_TRUE(waitFor([&] { return revenue.access()->keysLoaded(); }));
    view->renderNow();
    EXPECT_EQ(view->identity(), "clear");
    EXPECT_FALSE(hintShown(*view));

    refreshToOverview(shown);
    view->renderNow();
    EXPECT_EQ(view->identity(), "loading");
    EXPECT_TRUE(hintShown(*view));

    answerLoad(shown, {summer, winter});
    view->renderNow();
    EXPECT_EQ(view->identity(), "list");
    EXPECT_TRUE(hintShown(*view));

    shown.navigation()->open(DrillRoute::toCampaign(summer.id));
    view->renderNow();
    EXPECT_FALSE(hintShown(*view)) << "a campaign screen stays plain";
    view->goBack();
    view->renderNow();
    EXPECT_TRUE(hintShown(*view));

    view->hint()->closeButton()->click();
    EXPECT_FALSE(hintShown(*view));
    EXPECT_EQ(viewDefaults->value(settings_keys::rcHintDismissed), nlohmann::json(true));
    // Closed for good: a new view over the same defaults does not hint either.
    auto later = makeView(&revenue);
    later->renderNow();
    EXPECT_EQ(later->identity(), "list");
    EXPECT_FALSE(hintShown(*later));
}

TEST_F(CampaignsViewTest, AFailedFirstLoadShowsItsSentenceAndTryAgainForcesAReload) {
    CampaignsModel& shown = *session().campaigns();
    auto view = makeView(nullptr);
    refreshToOverview(shown);
    const std::string name = mask.campaign(5, "Secret Sale");
    loader->overviews.back().failed(std::make_exception_ptr(Error("Secret Sale could not be read.")));
    ASSERT_TRUE(waitFor([&] { return !shown.tree()->status()->loading(); }));
    view->renderNow();
    auto* failure = qobject_cast<UnavailableView*>(view->content());
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->text().title, "Could not load the campaigns");
    EXPECT_EQ(failure->text().description, "Secret Sale could not be read.");

    // Hiding names while the failure shows hides them in its sentence too.
    mask.setEnabled(true);
    view->renderNow();
    failure = qobject_cast<UnavailableView*>(view->content());
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->text().description, name + " could not be read.");
    EXPECT_FALSE(hintShown(*view));

    const std::size_t asked = loader->overviews.size();
    failure->actionButton()->click();
    ASSERT_TRUE(waitFor([&] { return loader->overviews.size() > asked; }));
    view->renderNow();
    EXPECT_EQ(view->identity(), "loading") << "loading beats the older error";
    answerLoad(shown, {summer});
    view->renderNow();
    EXPECT_EQ(view->identity(), "list");

    // A failed reload keeps the list and tells its sentence above it.
    refreshToOverview(shown, true);
    loader->overviews.back().failed(std::make_exception_ptr(Error("Secret Sale could not be read.")));
    ASSERT_TRUE(waitFor([&] { return !shown.tree()->status()->loading(); }));
    view->renderNow();
    EXPECT_EQ(view->identity(), "list");
    auto* list = qobject_cast<CampaignListScreen*>(view->content());
    ASSERT_NE(list, nullptr);
    list->renderNow();
    EXPECT_TRUE(list->errorLine()->isVisibleTo(list));
    EXPECT_EQ(list->errorText()->text().toStdString(), name + " could not be read.");
}

TEST_F(CampaignsViewTest, RevenueCatActionsOpenTheTabAndTheGuide) {
    fullLoad(*session().campaigns(), {summer});
    auto view = makeView(nullptr);
    EXPECT_FALSE(hintShown(*view)) << "no RevenueCat model: nothing to hint at";
    QSignalSpy settings(view.get(), &CampaignsView::settingsRequested);

    view->hint()->settingsButton()->click();
    EXPECT_EQ(viewDefaults->value(settings_keys::settingsTab), nlohmann::json("revenuecat"));
    EXPECT_EQ(settings.count(), 1);

    auto* list = qobject_cast<CampaignListScreen*>(view->content());
    ASSERT_NE(list, nullptr);
    list->choiceBanner()->settingsButton()->click();
    list->errorBanner()->findChild<QPushButton*>()->click();
    EXPECT_EQ(settings.count(), 3);

    list->setupBanner()->guideButton()->click();
    ASSERT_NE(view->guide(), nullptr);
    // While it is open, asking again keeps the one sheet.
    list->bottomNote()->guideButton()->click();
    EXPECT_EQ(guidesMade, 1);
    view->guide()->reject();
    drain();
    EXPECT_EQ(view->guide(), nullptr);
    list->setupBanner()->guideButton()->click();
    EXPECT_EQ(guidesMade, 2);
}

// The campaign list over a model that joins RevenueCat through the fake connection.
class CampaignListBannersTest : public FilterBarFixture {};

TEST_F(CampaignListBannersTest, EachRevenueCatStateHasItsBannerAboveOrBelowTheList) {
    using Kind = CampaignsRevenue::RCState::Kind;
    struct Case {
        const char* label;
        std::function<void(FakeRevenueCatConnection&)> setUp;
        Kind kind;
        bool choice, setup, failed;
        QString note;  // empty: no note line
        bool reminder = false;
    };
    const std::vector<Case> cases{
        {"ready", [](FakeRevenueCatConnection&) {}, Kind::ready, false, false, false, "RevenueCat: first note"},
        {"ready without Apple Ads installs", [](FakeRevenueCatConnection& c) { c.answer.byCampaign.clear(); },
         Kind::ready, false, false, false, "RevenueCat: first note", true},
        {"ready without a note", [](FakeRevenueCatConnection& c) { c.answer.notes.clear(); }, Kind::ready, false, false,
         false, ""},
        {"two apps fit", [](FakeRevenueCatConnection& c) { c.addTwin(); }, Kind::needsChoice, true, false, false, ""},
        {"attribution not set up",
         [](FakeRevenueCatConnection& c) {
             c.attributionError = std::make_exception_ptr(RevenueCatError::attributionNotSetUp());
         },
         Kind::attributionNotSetUp, false, true, false, ""},
        {"failed", [](FakeRevenueCatConnection& c) { c.attributionError = std::make_exception_ptr(Error("boom")); },
         Kind::failed, false, false, true, ""},
        {"not connected", [](FakeRevenueCatConnection& c) { c.isConnected = false; }, Kind::off, false, false, false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        revenueCat = std::make_shared<FakeRevenueCatConnection>();
        c.setUp(*revenueCat);
        useRevenueModel();
        model().revenue()->loadRevenue(range(), false);
        ASSERT_TRUE(waitFor([&] {
            return model().revenue()->rcState().kind == c.kind &&
                   (c.kind == Kind::off || !model().revenue()->revenueStamp().empty());
        }));
        drain();

        CampaignListScreen list(model(), session());
        list.renderNow();
        EXPECT_EQ(list.choiceBanner()->isVisibleTo(&list), c.choice);
        EXPECT_EQ(list.setupBanner()->isVisibleTo(&list), c.setup);
        EXPECT_EQ(list.errorBanner()->isVisibleTo(&list), c.failed);
        const bool noteShown = !c.note.isEmpty() || c.reminder;
        EXPECT_EQ(list.bottomNote()->isVisibleTo(&list), noteShown);
        if (!c.note.isEmpty()) EXPECT_EQ(list.bottomNote()->noteLabel()->text(), c.note);
        EXPECT_EQ(list.bottomNote()->reminder()->isVisibleTo(list.bottomNote()), c.reminder);

        // The banners sit above the totals, the note under the table.
        QLayout* column = list.layout();
        const int totals = column->indexOf(list.totalsHeader());
        for (QWidget* top : {static_cast<QWidget*>(list.choiceBanner()), static_cast<QWidget*>(list.setupBanner()),
                             static_cast<QWidget*>(list.errorBanner())})
            EXPECT_LT(column->indexOf(top), totals);
        EXPECT_EQ(column->indexOf(list.bottomNote()), column->count() - 1);
        EXPECT_LT(column->indexOf(list.content()), column->indexOf(list.bottomNote()));
        list.resize(900, 420);
        keepGrabIn(QStringLiteral("campaign-list-grabs"), list.grab().toImage(), QString::fromLatin1(c.label));
    }
}

// One app's icon, a red square once it has "arrived"; names hide with the fixture's mask.
class OneIconSource : public AppIconSource {
public:
    OneIconSource(QUrl url, NameMask& mask) : url_(std::move(url)), mask_(mask) {}

    void request(const QUrl& url) override { requested.push_back(url); }
    QImage image(const QUrl& url) const override { return arrived_ && url == url_ ? red() : QImage(); }
    bool namesHidden() const override { return mask_.enabled(); }
    NameMask* mask() const override { return &mask_; }

    void arrive() {
        arrived_ = true;
        emit iconChanged(url_);
    }
    static QImage red() {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(QColor(220, 30, 30));
        return image;
    }

    std::vector<QUrl> requested;

private:
    QUrl url_;
    NameMask& mask_;
    bool arrived_ = false;
};

int redPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (std::abs(color.red() - 220) <= 8 && std::abs(color.green() - 30) <= 8 &&
                std::abs(color.blue() - 30) <= 8)
                ++count;
        }
    }
    return count;
}

TEST_F(CampaignsViewTest, CampaignRowsShowTheAppsIconOnceItHasLoaded) {
    const QUrl url("https://example.com/icon.png");
    AppModelDependencies metadataDeps;
    metadataDeps.defaults = std::make_shared<InMemoryDefaults>();
    metadataDeps.defaults->set("appIcons", nlohmann::json{{"123456", url.toString().toStdString()}});
    AppMetadataStore metadata(metadataDeps, &mask, &pool);
    OneIconSource icons(url, mask);

    CampaignsModel& shown = *session().campaigns();
    auto view = makeView(nullptr);
    view->setAppIcons(&metadata, &icons);
    view->resize(1200, 700);
    view->show();
    fullLoad(shown, {summer, winter});
    view->renderNow();
    auto* list = qobject_cast<CampaignListScreen*>(view->content());
    ASSERT_NE(list, nullptr);
    list->renderNow();
    auto* table = qobject_cast<DrillTable*>(list->content());
    ASSERT_NE(table, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(icons.requested, std::vector<QUrl>{url});
    EXPECT_EQ(redPixels(table->view()->viewport()->grab().toImage()), 0) << "the placeholder until it arrives";

    icons.arrive();
    QCoreApplication::processEvents();
    // An 18-point icon on each of the two rows, less its rounded corners and edge.
    EXPECT_GT(redPixels(table->view()->viewport()->grab().toImage()), 2 * 200);

    mask.setEnabled(true);
    view->renderNow();
    list->renderNow();
    QCoreApplication::processEvents();
    EXPECT_EQ(redPixels(table->view()->viewport()->grab().toImage()), 0) << "hidden with the names";
}

TEST_F(CampaignsViewTest, ShowsTheScreenOfTheLastRouteUnderItsIdentity) {
    EXPECT_EQ(CampaignsView::identityOf(model()), "clear");
    // A path without a result shows the clear view, not a stale screen.
    model().navigation()->open(DrillRoute::toCampaign(1));
    EXPECT_EQ(CampaignsView::identityOf(model()), "clear");
    model().navigation()->changeNav([](NavHistory<DrillRoute>& nav) { nav.show({}); });

    fullLoad({summer, winter});
    // `session()` makes the campaigns model of its own; the view reads the session's.
    CampaignsModel& shown = *session().campaigns();
    CampaignsView view(session(), *session().campaigns(), session().mask(), nullptr, viewDefaults);
    EXPECT_EQ(view.identity(), CampaignsView::identityOf(shown));

    EXPECT_EQ(CampaignsView::identityOf(model()), "list");
    model().navigation()->open(DrillRoute::toCampaign(summer.id));
    EXPECT_EQ(CampaignsView::identityOf(model()), "c1");
    model().navigation()->open(DrillRoute::toAdGroup(summer.id, 10));
    EXPECT_EQ(CampaignsView::identityOf(model()), "a10");
    model().navigation()->changeNav([](NavHistory<DrillRoute>& nav) { nav.goBack(); });
    EXPECT_EQ(CampaignsView::identityOf(model()), "c1");
}

TEST_F(CampaignsViewTest, LoadTheRestReadsLoadingAndWaitsWhileTheRestLoads) {
    // A load that brought the children of the one active campaign only.
    refreshToOverview();
    loader->overviews.at(0).done(overviewOf({summer, winter}, {summer.id}, true));
    ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() == 1; }));
    loader->childLoads[0].onEvent(loaded(summer));
    loader->childLoads[0].finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));
    ASSERT_EQ(model().tree()->unloadedCount(), 1);
    session().screenState()->setCampaignSearch("shoes");

    CampaignListScreen list(model(), session());
    list.renderNow();
    ASSERT_TRUE(list.searchNoteStrip()->isVisibleTo(&list));
    QPushButton* button = list.loadRestButton();
    EXPECT_EQ(button->text(), "Load the rest");
    EXPECT_TRUE(button->isEnabled());

    // Followed as it happens, before any render comes round.
    button->click();
    ASSERT_TRUE(model().tree()->status()->loadingAll());
    EXPECT_EQ(button->text(), QStringLiteral("Loading\u2026"));
    EXPECT_FALSE(button->isEnabled());

    ASSERT_EQ(loader->childLoads.size(), 2u);
    loader->childLoads[1].onEvent(loaded(winter));
    loader->childLoads[1].finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loadingAll(); }));
    EXPECT_EQ(button->text(), "Load the rest");
    EXPECT_TRUE(button->isEnabled());
}

// Where a widget lies inside `outer`.
QRect placeIn(const QWidget& widget, const QWidget& outer) {
    return QRect(widget.mapTo(&outer, QPoint(0, 0)), widget.size());
}

// The header's padding around its content, as shown inside `outer`: left, top, right, bottom.
QMargins totalsRoom(const TotalsHeader& header, const QWidget& outer) {
    // The classic tiles or the calm and bold cards.
    const QWidget* shown = header.findChild<QWidget*>(
        header.look() == AppLook::classic ? QStringLiteral("classicTotals") : QStringLiteral("lookTotals"));
    if (!shown) return {-1, -1, -1, -1};
    const QRect content = placeIn(*shown, outer);
    const QRect whole = placeIn(header, outer);
    return {content.left() - whole.left(), content.top() - whole.top(), whole.right() - content.right(),
            whole.bottom() - content.bottom()};
}

struct LookPadding {
    AppLook look;
    QMargins totals;
};

const std::vector<LookPadding> lookPaddings{
    {AppLook::classic, {16, 10, 16, 10}},
    {AppLook::calm, {20, 12, 20, 12}},
    {AppLook::bold, {20, 12, 20, 12}},
};

TEST_F(CampaignsViewTest, TheListsTotalsKeepTheirPaddingOnBothSidesInEveryLook) {
    fullLoad({summer, winter}, 5);
    for (const LookPadding& c : lookPaddings) {
        for (int width : {1000, 1300}) {
            const std::string where = AppLooks::rawValue(c.look) + " " + std::to_string(width);
            LookedColumn column(c.look);
            column.content()->layout()->setContentsMargins(0, 0, 0, 0);
            auto* screen = column.add(new CampaignListScreen(model(), session(), column.content()));
            drain();
            screen->renderNow();
            column.window()->resize(width, 800);
            column.show();
            QCoreApplication::processEvents();

            EXPECT_EQ(totalsRoom(*screen->totalsHeader(), *screen), c.totals) << where;
            const QRect header = placeIn(*screen->totalsHeader(), *screen);
            EXPECT_EQ(header.left(), 0) << where;
            EXPECT_EQ(header.right(), screen->width() - 1) << where;
            if (c.look != AppLook::bold) continue;
            // The bold cards line up with the table's card on both sides.
            const QWidget* moneyCard = screen->findChild<QWidget*>("boldMoneyCard");
            const QWidget* funnelCard = screen->findChild<QWidget*>("boldFunnelCard");
            ASSERT_TRUE(moneyCard && funnelCard) << where;
            const QRect money = placeIn(*moneyCard, *screen);
            const QRect funnel = placeIn(*funnelCard, *screen);
            auto* table = qobject_cast<DrillTable*>(screen->content());
            ASSERT_NE(table, nullptr) << where;
            const QRect card = placeIn(*table->view()->parentWidget(), *screen);
            EXPECT_EQ(money.left(), card.left()) << where;
            EXPECT_EQ(funnel.right(), card.right()) << where;
            EXPECT_EQ(screen->width() - 1 - funnel.right(), money.left()) << where;
        }
    }
}

}  // namespace
}  // namespace zentor::test

namespace zentor::test {
namespace {

// At the smallest window (1100 by 640 leaves the campaign screen about 840 by 525 points) the
// bold cards go compact, one line each, so that the table keeps six rows in sight; a taller
// window has room for the full cards.
TEST_F(CampaignsViewTest, TheBoldCardsGoCompactWhereTheTableWouldShowFewerThanSixRows) {
    std::vector<Campaign> campaigns;
    for (std::int64_t id = 1; id <= 12; ++id) campaigns.push_back(apiCampaign(id, "Campaign " + std::to_string(id)));
    model().filters()->setFilters(DrillFilters(StatusFilter::all, {}));
    fullLoad(campaigns, 5);
    LookedColumn column(AppLook::bold);
    column.content()->layout()->setContentsMargins(0, 0, 0, 0);
    auto* screen = column.add(new CampaignListScreen(model(), session(), column.content()));
    drain();
    screen->renderNow();
    const auto rowsShown = [&] {
        auto* table = qobject_cast<DrillTable*>(screen->content());
        return table ? table->view()->viewport()->height() / table->view()->verticalHeader()->defaultSectionSize() : 0;
    };
    const auto totals = [&] { return screen->findChild<LookTotalsView*>(); };

    column.window()->resize(840, 525);
    column.show();
    ASSERT_TRUE(waitFor([&] { return totals() && totals()->compact(); }));
    QCoreApplication::processEvents();
    EXPECT_GE(rowsShown(), DrillScreenBase::minimumRowsShown);
    ASSERT_NE(totals()->compactCards(), nullptr);
    for (QWidget* card : totals()->compactCards()->findChildren<BoldCard*>()) {
        SCOPED_TRACE(card->objectName().toStdString());
        EXPECT_LE(card->height(), 2 * card->fontMetrics().height() + 20) << "one line";
    }
    keepGrabIn(QStringLiteral("campaign-list-grabs"), column.window()->grab().toImage(),
               QStringLiteral("bold-compact-840x525"));

    column.window()->resize(840, 900);
    ASSERT_TRUE(waitFor([&] { return !totals()->compact(); }));
    EXPECT_GE(rowsShown(), DrillScreenBase::minimumRowsShown);
}

}  // namespace
}  // namespace zentor::test
