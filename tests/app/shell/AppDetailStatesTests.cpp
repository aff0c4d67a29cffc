#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/shell/AppDetailStates.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

std::string detailStatesNoScrub(const std::string& text) { return text; }

TEST(AppDetailContentKindTest, LoadingBeatsErrorAndAShownResultStays) {
    struct Case {
        bool hasResult, loading, hasError, hasRows;
        RankContentKind kind;
    };
    for (const Case& c : std::vector<Case>{{false, true, true, false, RankContentKind::loading},
                                           {false, false, true, false, RankContentKind::error},
                                           {false, false, false, false, RankContentKind::blank},
                                           {true, true, true, true, RankContentKind::table},
                                           {true, false, true, false, RankContentKind::empty},
                                           {true, true, false, false, RankContentKind::empty}}) {
        EXPECT_EQ(rankContentKind(c.hasResult, c.loading, c.hasError, c.hasRows), c.kind)
            << c.hasResult << c.loading << c.hasError << c.hasRows;
    }
}

TEST(AppDetailEmptyStateTest, FirstSituationThatAppliesWins) {
    const std::set<VerdictKind> behindOnly{VerdictKind::behind};
    const std::set<VerdictKind> bothReversed{VerdictKind::lowShare, VerdictKind::behind};
    const std::string sentence = "\nTurn on \"Include paused campaigns\" to look at paused ones too.";
    struct Case {
        bool visible;
        std::vector<std::string> warnings;
        KeywordFilter filter;
        UnavailableText expected;
    };
    const std::vector<Case> cases{
        {false,
         {"First warning.", "Second warning."},
         KeywordFilter{behindOnly, std::nullopt, "shoes"},
         {"No keywords found", "text.magnifyingglass", "First warning." + sentence, ""}},
        {false,
         {},
         KeywordFilter{KeywordFilter::defaultKinds(), std::nullopt, ""},
         {"No keywords found", "text.magnifyingglass",
          "This app has no enabled keywords in running campaigns." + sentence, ""}},
        {true,
         {},
         KeywordFilter{behindOnly, "US", " shoes "},
         {"No keywords match", "magnifyingglass", "Nothing matches \u201Cshoes\u201D in US.", "Clear search"}},
        {true,
         {},
         KeywordFilter{bothReversed, std::nullopt, ""},
         {"Nothing is behind right now", "checkmark.seal",
          "No keyword is behind or low on share. Pick another filter above to see the rest (the info button "
          "explains \"Too few impressions\").",
          ""}},
        {true,
         {},
         KeywordFilter{behindOnly, std::nullopt, ""},
         {"No keywords match", "line.3.horizontal.decrease.circle",
          "Change the filters above, the country or the search text.", ""}},
        {true,
         {},
         KeywordFilter{KeywordFilter::defaultKinds(), "US", ""},
         {"No keywords match", "line.3.horizontal.decrease.circle",
          "Change the filters above, the country or the search text.", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppDetailText::emptyState(c.visible, c.warnings, c.filter, detailStatesNoScrub), c.expected)
            << c.expected.title << " / " << c.expected.description;
    }
}

TEST(AppDetailSearchMissTest, TrimsAndNamesTheCountry) {
    EXPECT_EQ(AppDetailText::searchMissText(KeywordFilter{{}, std::nullopt, " shoes \n"}),
              "Nothing matches \u201Cshoes\u201D.");
    EXPECT_EQ(AppDetailText::searchMissText(KeywordFilter{{}, "US", " shoes "}),
              "Nothing matches \u201Cshoes\u201D in US.");
}

class AppDetailStatesTest : public SessionFixture {};

TEST_F(AppDetailStatesTest, ErrorAndWarningShowLabelsForNamesTheMaskKnows) {
    mask.setEnabled(true);
    const std::string label = mask.campaign(100, "Summer Shoes");
    ASSERT_NE(label, "Summer Shoes");
    auto scrub = [this](const std::string& text) { return mask.scrub(text); };
    const UnavailableText error = AppDetailText::errorState("Campaign Summer Shoes failed.", scrub);
    EXPECT_EQ(error.title, "Could not load this app");
    EXPECT_EQ(error.symbol, "exclamationmark.triangle");
    EXPECT_EQ(error.description, "Campaign " + label + " failed.");
    EXPECT_EQ(error.action, "Try again");
    const UnavailableText empty = AppDetailText::emptyState(false, {"Summer Shoes is paused."}, KeywordFilter{}, scrub);
    EXPECT_EQ(empty.description.substr(0, empty.description.find('\n')), label + " is paused.");
}

TEST_F(AppDetailStatesTest, UnavailableViewShowsPlainTextAndRunsItsAction) {
    int runs = 0;
    UnavailableView view({"Could not load this app", "exclamationmark.triangle", "<b>Bad</b> answer", "Try again"},
                         [&] { ++runs; });
    EXPECT_EQ(view.titleLabel()->text(), "Could not load this app");
    EXPECT_EQ(view.descriptionLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.descriptionLabel()->text(), "<b>Bad</b> answer");
    ASSERT_NE(view.actionButton(), nullptr);
    view.actionButton()->click();
    EXPECT_EQ(runs, 1);
    UnavailableView quiet({"Nothing is behind right now", "checkmark.seal", "x", ""}, {});
    EXPECT_EQ(quiet.actionButton(), nullptr);
}

TEST_F(AppDetailStatesTest, UnavailableViewShowsEveryLineOfALongDescriptionCentred) {
    const std::string sentence(12, 'x');
    std::string description;
    for (int i = 0; i < 12; ++i) description += sentence + " ";
    for (int width : {300, 600, 1000}) {
        SCOPED_TRACE(width);
        UnavailableView view({"Could not load this app", "exclamationmark.triangle", description, ""}, {});
        view.resize(width, 500);
        view.show();
        QApplication::processEvents();
        QLabel* label = view.descriptionLabel();
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "a wrapped line would be cut off";
        EXPECT_LE(label->width(), 460);
        const int left = label->x();
        const int right = width - label->x() - label->width();
        EXPECT_LE(std::abs(left - right), 1) << "centred";
    }
}

TEST_F(AppDetailStatesTest, LoadingViewFollowsProgressWithZeroTotalAsEmptyBar) {
    session().screenState()->setMode(DetailMode::rank);
    RankLoadingView view(session().rank());
    EXPECT_EQ(view.bar()->maximum(), 0);  // indeterminate
    EXPECT_EQ(view.messageLabel()->text(), "Loading");

    session().rank()->refresh(false, true, false, false);
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1; }));
    service->reportProgress(0, CheckProgress{0, 0, "Reading campaigns"});
    ASSERT_TRUE(waitFor([&] { return view.messageLabel()->text() == "Reading campaigns"; }));
    EXPECT_GT(view.bar()->maximum(), 0);
    EXPECT_EQ(view.bar()->value(), 0);
    service->reportProgress(0, CheckProgress{1, 4, "Reading reports"});
    ASSERT_TRUE(waitFor([&] { return view.messageLabel()->text() == "Reading reports"; }));
    EXPECT_EQ(view.bar()->value(), view.bar()->maximum() / 4);
    service->failCheck(0, "boom");
    ASSERT_TRUE(waitFor([&] { return !session().rank()->loading(); }));
    EXPECT_EQ(rankContentKind(session()), RankContentKind::error);
}

TEST_F(AppDetailStatesTest, FailedReloadKeepsTheShownResult) {
    session().screenState()->setMode(DetailMode::rank);
    session().rank()->refresh(false, true, false, false);
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1; }));
    service->completeCheck(0, checkResult({sessionStatus(1, "shoes", RankVerdict::behind(3))}));
    ASSERT_TRUE(waitFor([&] { return !session().rank()->loading(); }));
    session().rank()->refresh(true, true, false, false);
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 2; }));
    service->failCheck(1, "boom");
    ASSERT_TRUE(waitFor([&] { return !session().rank()->loading(); }));
    settle();
    ASSERT_TRUE(session().rank()->error());
    EXPECT_NE(rankContentKind(session()), RankContentKind::error);
}

TEST_F(AppDetailStatesTest, HistoryButtonsNameTheirStepsAndStayOffWithoutAPath) {
    DetailHistoryButtons buttons(&session());
    EXPECT_EQ(buttons.backButton()->text(), "Back");
    EXPECT_EQ(buttons.backButton()->toolTip(), "Back (Esc, Ctrl+[ or Alt+Left)");
    EXPECT_EQ(buttons.backButton()->property(Symbols::property).toString(), "chevron.left");
    EXPECT_EQ(buttons.forwardButton()->text(), "Forward");
    EXPECT_EQ(buttons.forwardButton()->toolTip(), "Forward (Ctrl+] or Alt+Right)");
    EXPECT_EQ(buttons.forwardButton()->property(Symbols::property).toString(), "chevron.right");
    EXPECT_FALSE(buttons.backButton()->isEnabled());
    EXPECT_FALSE(buttons.forwardButton()->isEnabled());
}

TEST_F(AppDetailStatesTest, TheKeysTheTooltipsNameStepThroughTheHistory) {
    QWidget window;
    auto* buttons = new DetailHistoryButtons(&session(), &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    CampaignsModel& campaigns = *session().campaigns();
    campaigns.navigation()->open(DrillRoute::toCampaign(1));
    campaigns.navigation()->open(DrillRoute::toAdGroup(1, 7));
    const std::vector<DrillRoute> deep{DrillRoute::toCampaign(1), DrillRoute::toAdGroup(1, 7)};
    const std::vector<DrillRoute> shallow{DrillRoute::toCampaign(1)};

    QTest::keySequence(&window, QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(campaigns.navigation()->nav().path, shallow);
    QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+]")));
    EXPECT_EQ(campaigns.navigation()->nav().path, deep);
    QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+[")));
    EXPECT_EQ(campaigns.navigation()->nav().path, shallow);
    EXPECT_TRUE(buttons->forwardButton()->isEnabled());
    // A browser's keys too.
    QTest::keyClick(&window, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(campaigns.navigation()->nav().path, deep);
    QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(campaigns.navigation()->nav().path, shallow);
}

TEST_F(AppDetailStatesTest, EscapeInATextFieldStaysTheFieldsAndIdleKeysPassOn) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new DetailHistoryButtons(&session(), &window));
    auto* field = new QLineEdit(&window);
    column->addWidget(field);
    // Counts the keys that reach the window itself.
    struct KeySink : QObject {
        int escapes = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) ++escapes;
            return false;
        }
    } sink;
    window.installEventFilter(&sink);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    CampaignsModel& campaigns = *session().campaigns();
    campaigns.navigation()->open(DrillRoute::toCampaign(1));
    const std::vector<DrillRoute> shown{DrillRoute::toCampaign(1)};

    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(campaigns.navigation()->nav().path, shown) << "Escape in the field must not go back";
    EXPECT_EQ(sink.escapes, 1) << "the field passes its unused Escape up";

    window.setFocus();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(campaigns.navigation()->nav().path.empty());
    // Nothing to go back to: the key is not taken.
    const int before = sink.escapes;
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(sink.escapes, before + 1);
}

TEST_F(AppDetailStatesTest, BackAndForwardStepThroughTheDrillHistory) {
    DetailHistoryButtons buttons(&session());
    CampaignsModel& campaigns = *session().campaigns();
    campaigns.navigation()->open(DrillRoute::toCampaign(1));
    campaigns.navigation()->open(DrillRoute::toAdGroup(1, 7));
    EXPECT_TRUE(buttons.backButton()->isEnabled());
    EXPECT_FALSE(buttons.forwardButton()->isEnabled());

    buttons.backButton()->click();
    EXPECT_EQ(campaigns.navigation()->nav().path, (std::vector<DrillRoute>{DrillRoute::toCampaign(1)}));
    ASSERT_FALSE(campaigns.navigation()->nav().forward().empty());
    EXPECT_EQ(campaigns.navigation()->nav().forward().front(), DrillRoute::toAdGroup(1, 7));
    EXPECT_TRUE(buttons.forwardButton()->isEnabled());

    buttons.forwardButton()->click();
    EXPECT_EQ(campaigns.navigation()->nav().path,
              (std::vector<DrillRoute>{DrillRoute::toCampaign(1), DrillRoute::toAdGroup(1, 7)}));
    EXPECT_TRUE(campaigns.navigation()->nav().forward().empty());
    EXPECT_FALSE(buttons.forwardButton()->isEnabled());

    buttons.goBack();
    buttons.goBack();
    EXPECT_TRUE(campaigns.navigation()->nav().path.empty());
    EXPECT_FALSE(buttons.backButton()->isEnabled());
    // An empty path: Back changes nothing.
    const NavHistory<DrillRoute> before = campaigns.navigation()->nav();
    buttons.goBack();
    EXPECT_TRUE(campaigns.navigation()->nav() == before);
}

}  // namespace
}  // namespace zentor::test
