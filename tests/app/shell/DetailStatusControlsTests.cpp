#include <QLabel>
#include <QToolButton>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/shell/DetailStatusControls.h"
#include "app/campaigns/model/FakeDrillLoader.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentor::test {
namespace {

// The item over a session whose rank check and campaigns the test answers by hand.
class DetailStatusControlsTest : public SessionFixture {
protected:
    DetailStatusControlsTest() { campaignsLoader = loader; }

    DetailStatusControls& controls() {
        if (!controls_) {
            controls_ = std::make_unique<DetailStatusControls>(
                session().rank(), session().campaigns(), session().screenState(), [this] { ++refreshes; },
                clock.clock());
        }
        return *controls_;
    }

    CampaignsModel& campaigns() { return *session().campaigns(); }

    // Starts a campaigns refresh and waits until it asks for the overview.
    void refreshCampaigns(bool force) {
        const std::size_t before = loader->overviews.size();
        campaigns().range()->refresh(force, false);
        ASSERT_TRUE(waitFor([&] { return loader->overviews.size() > before; }));
    }

    // Answers the last overview with one active campaign over 1 to 7 June, then its children.
    void answerCampaigns() {
        ASSERT_TRUE(loader->answerWithOneCampaign(campaigns(),
                                                  DayRange(*Days::parse("2025-06-01"), *Days::parse("2025-06-07"))));
        // Not settle(): a rank check may be waiting for the test on the pool.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    static std::optional<std::string> rangeText(const std::optional<DayRange>& range) {
        if (!range) return std::nullopt;
        return range->startString() + " to " + range->endString();
    }

    int refreshes = 0;
    std::shared_ptr<FakeDrillLoader> loader = std::make_shared<FakeDrillLoader>();
    std::unique_ptr<DetailStatusControls> controls_;
};

TEST_F(DetailStatusControlsTest, TheItemShowsTheLoadStateOfTheCurrentModesModel) {
    struct Case {
        const char* label;
        DetailMode mode;
        std::function<void()> reach;  // brings that mode's model there, from the case before
        bool busy;
        std::optional<std::string> progress;
        bool updated;  // the model's fetch time
        std::optional<std::string> range;
        std::optional<std::string> note;
        std::string text;
    };
    const std::string week = "2025-06-01 to 2025-06-07";
    const std::string noChanges = "Refreshed \u00B7 no changes";
    const CheckResult result = checkResult({sessionStatus(1, "shoes", RankVerdict::behind(3))});
    const Case cases[] = {
        {"campaigns, first load", DetailMode::campaigns, [&] { refreshCampaigns(false); }, true, "Loading campaigns",
         false, std::nullopt, std::nullopt, "Updating…"},
        {"campaigns, loaded", DetailMode::campaigns, [&] { answerCampaigns(); }, false, std::nullopt, true, week,
         std::nullopt, "Updated just now"},
        {"campaigns, forced reload over the shown tree", DetailMode::campaigns, [&] { refreshCampaigns(true); }, true,
         "Loading campaigns", true, week, std::nullopt, "Updating…"},
        {"campaigns, reloaded without changes", DetailMode::campaigns, [&] { answerCampaigns(); }, false, std::nullopt,
         true, week, noChanges, noChanges},
        {"rank, first check", DetailMode::rank,
         [&] {
             session().rank()->refresh(false, true, false, false);
             ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1 && session().rank()->progress(); }));
         },
         true, "Starting", false, std::nullopt, std::nullopt, "Updating…"},
        {"rank, checked", DetailMode::rank,
         [&] {
             service->completeCheck(0, result);
             ASSERT_TRUE(waitFor([&] { return !session().rank()->loading(); }));
             settle();
         },
         false, std::nullopt, true, week, std::nullopt, "Updated just now"},
    };
    controls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        session().screenState()->setMode(c.mode);
        c.reach();
        const UpdatedStatusState& state = controls().status()->state();
        EXPECT_EQ(state.busy, c.busy);
        EXPECT_EQ(state.progressText, c.progress);
        EXPECT_EQ(state.updated.has_value(), c.updated);
        EXPECT_EQ(state.updated,
                  c.mode == DetailMode::rank ? session().rank()->fetchedAt() : campaigns().tree()->fetchedAt());
        EXPECT_EQ(rangeText(state.range), c.range);
        EXPECT_EQ(state.note, c.note);
        EXPECT_EQ(controls().status()->statusLabel()->text().toStdString(), c.text);
        EXPECT_EQ(controls().status()->refreshButton()->isEnabled(), !c.busy) << "nothing to press while it loads";
    }
}

TEST_F(DetailStatusControlsTest, SwitchingTheModeSwitchesTheSourceAtOnce) {
    session().screenState()->setMode(DetailMode::rank);
    controls();
    session().rank()->refresh(false, true, false, false);
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1; }));
    // The rank check runs on while the campaigns show: the item tells the campaigns' state.
    session().screenState()->setMode(DetailMode::campaigns);
    refreshCampaigns(false);
    answerCampaigns();
    EXPECT_FALSE(controls().status()->state().busy);
    EXPECT_EQ(controls().status()->state().updated, campaigns().tree()->fetchedAt());

    session().screenState()->setMode(DetailMode::rank);
    EXPECT_TRUE(controls().status()->state().busy);
    EXPECT_EQ(controls().status()->state().progressText, std::optional<std::string>("Starting"));
    EXPECT_EQ(controls().status()->statusLabel()->text().toStdString(), "Updating…");

    // A campaigns reload while the rank area shows leaves the item alone until the switch.
    service->completeCheck(
        0, checkResult({sessionStatus(1, "shoes", RankVerdict::behind(3))}, "2025-05-01", "2025-05-07"));
    ASSERT_TRUE(waitFor([&] { return !session().rank()->loading(); }));
    refreshCampaigns(true);
    EXPECT_FALSE(controls().status()->state().busy);
    EXPECT_EQ(rangeText(controls().status()->state().range), std::optional<std::string>("2025-05-01 to 2025-05-07"));
    session().screenState()->setMode(DetailMode::campaigns);
    EXPECT_TRUE(controls().status()->state().busy);
    EXPECT_EQ(rangeText(controls().status()->state().range), std::optional<std::string>("2025-06-01 to 2025-06-07"));
    answerCampaigns();
    EXPECT_EQ(controls().status()->state().note, std::optional<std::string>("Refreshed \u00B7 no changes"));
}

TEST_F(DetailStatusControlsTest, RefreshButtonRunsTheWindowsAction) {
    controls().status()->refreshButton()->click();
    EXPECT_EQ(refreshes, 1);
}

}  // namespace
}  // namespace zentor::test
