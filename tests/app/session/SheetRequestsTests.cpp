#include "Zentor/session/SheetRequests.h"
#include "tests/app/helpers/QtWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zentor::test {
namespace {

TEST(SheetRequestsTest, StartsWithNoSheetAsked) {
    SheetRequests sheets;
    EXPECT_FALSE(sheets.raiseTargets());
    EXPECT_FALSE(sheets.dailyRankRequest());
    EXPECT_FALSE(sheets.changeBidRequest());
    EXPECT_FALSE(sheets.createRequest());
}

TEST(SheetRequestsTest, TargetsAndDailyTellOnChangeWhileChangeBidAndCreateAlwaysTell) {
    using Setter = std::function<void(SheetRequests&)>;
    struct Case {
        const char* name;
        void (SheetRequests::*signal)();
        Setter set;
        std::function<bool(const SheetRequests&)> stored;
        int toldAfterTwoEqualAssignments;
    };
    KeywordRankStatus status;
    status.keywordId = 1;
    status.country = "US";
    const DailyRankRequest daily{1, "alpha", {status}};
    const ChangeBidRequest changeBid({status});
    const CreateRequest create = CreateRequest::make(CreateKind::keywords, 10, 20);
    const std::vector<Case> cases{
        {"raise targets", &SheetRequests::raiseTargetsChanged,
         [&](SheetRequests& s) { s.setRaiseTargets(std::vector<KeywordRankStatus>{status}); },
         [&](const SheetRequests& s) { return s.raiseTargets() == std::vector<KeywordRankStatus>{status}; }, 1},
        {"daily rank", &SheetRequests::dailyRankRequestChanged, [&](SheetRequests& s) { s.setDailyRankRequest(daily); },
         [&](const SheetRequests& s) { return s.dailyRankRequest() == daily; }, 1},
        {"change bid", &SheetRequests::changeBidRequestChanged,
         [&](SheetRequests& s) { s.setChangeBidRequest(changeBid); },
         [&](const SheetRequests& s) { return s.changeBidRequest() == changeBid; }, 2},
        {"create", &SheetRequests::createRequestChanged, [&](SheetRequests& s) { s.setCreateRequest(create); },
         [&](const SheetRequests& s) { return s.createRequest() == create; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetRequests sheets;
        SignalLog told(&sheets, c.signal);
        c.set(sheets);
        EXPECT_TRUE(c.stored(sheets));
        EXPECT_EQ(told.count(), 1);
        c.set(sheets);
        EXPECT_EQ(told.count(), c.toldAfterTwoEqualAssignments);
    }
}

TEST(SheetRequestsTest, ClearingTellsLikeSetting) {
    SheetRequests sheets;
    SignalLog raises(&sheets, &SheetRequests::raiseTargetsChanged);
    SignalLog creates(&sheets, &SheetRequests::createRequestChanged);
    sheets.setRaiseTargets(std::nullopt);
    sheets.setCreateRequest(std::nullopt);
    EXPECT_EQ(raises.count(), 0);
    EXPECT_EQ(creates.count(), 1);
    sheets.setRaiseTargets(std::vector<KeywordRankStatus>{});
    sheets.setRaiseTargets(std::nullopt);
    EXPECT_FALSE(sheets.raiseTargets());
    EXPECT_EQ(raises.count(), 2);
}

}  // namespace
}  // namespace zentor::test
