#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "Zentor/shell/DetailStatusControls.h"
#include "tests/app/session/SessionFixture.h"

namespace zentor::test {
namespace {

class DetailStatusControlsTest : public SessionFixture {
protected:
    DetailStatusControls& controls() {
        if (!controls_) {
            controls_ = std::make_unique<DetailStatusControls>(&session(), [this] { ++refreshes; }, clock.clock());
        }
        return *controls_;
    }

    int refreshes = 0;
    std::unique_ptr<DetailStatusControls> controls_;
};

TEST_F(DetailStatusControlsTest, FirstCheckIsBusyWithItsProgressAndNoTimeOrRange) {
    session().setMode(DetailMode::rank);
    controls();
    session().refresh(false, true, false, false);
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1 && session().progress(); }));
    const UpdatedStatusState& state = controls().status()->state();
    EXPECT_TRUE(state.busy);
    EXPECT_EQ(state.progressText, std::optional<std::string>("Starting"));
    EXPECT_FALSE(state.updated);
    EXPECT_FALSE(state.range);
    EXPECT_FALSE(controls().status()->refreshButton()->isEnabled());
    service->completeCheck(0, checkResult({sessionStatus(1, "shoes", RankVerdict::behind(3))}));
    ASSERT_TRUE(waitFor([&] { return !session().loading(); }));
    controls_.reset();
}

TEST_F(DetailStatusControlsTest, ForcedRefreshShowsTimeRangeAndNoteThenCampaignsSwitchesSource) {
    session().setMode(DetailMode::rank);
    const CheckResult result = checkResult({sessionStatus(1, "shoes", RankVerdict::behind(3))});
    session().refresh(false, true, false, false);
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1; }));
    service->completeCheck(0, result);
    ASSERT_TRUE(waitFor([&] { return !session().loading(); }));
    session().refresh(true, true, false, false);
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 2; }));
    service->completeCheck(1, result);
    ASSERT_TRUE(waitFor([&] { return !session().loading(); }));
    settle();

    const UpdatedStatusState& state = controls().status()->state();
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(state.updated, session().fetchedAt());
    ASSERT_TRUE(state.range);
    EXPECT_EQ(state.range->startString(), "2025-06-01");
    EXPECT_EQ(state.range->endString(), "2025-06-07");
    EXPECT_EQ(state.note, std::optional<std::string>("Refreshed \u00B7 no changes"));
    EXPECT_EQ(controls().status()->statusLabel()->text().toStdString(), "Refreshed \u00B7 no changes");

    session().setMode(DetailMode::campaigns);
    EXPECT_FALSE(controls().status()->state().range);
    EXPECT_FALSE(controls().status()->state().note);
    session().setMode(DetailMode::rank);
    EXPECT_EQ(controls().status()->state().range, state.range);
}

TEST_F(DetailStatusControlsTest, RefreshButtonRunsTheWindowsAction) {
    controls().status()->refreshButton()->click();
    EXPECT_EQ(refreshes, 1);
}

}  // namespace
}  // namespace zentor::test
