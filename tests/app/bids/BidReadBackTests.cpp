#include <QLabel>
#include <QTableWidget>

#include "Zentor/bids/BidResults.h"
#include "Zentor/bids/BidResultsView.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/session/BidTruth.h"
#include "app/bids/BidGrab.h"
#include "app/look/LookGrab.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zentor {
namespace {

BidChange readBackChange(std::int64_t keywordId, std::optional<std::int64_t> campaignId, const char* newBid) {
    BidChange change;
    change.keywordId = keywordId;
    change.text = "keyword " + std::to_string(keywordId);
    change.matchType = "EXACT";
    change.campaignId = campaignId;
    change.oldBid = Money("1.00", "USD");
    change.newBid = Money(newBid, "USD");
    change.reason = "Changed by hand";
    return change;
}

BidChangeResult readBackResult(const BidChange& change, bool success, std::optional<std::string> message = {},
                               bool unknown = false) {
    return BidChangeResult{change, success, std::move(message), unknown};
}

Keyword appleKeyword(std::int64_t id, std::optional<const char*> bid, std::optional<std::string> stamp = {}) {
    Keyword keyword;
    keyword.id = id;
    keyword.text = "keyword " + std::to_string(id);
    keyword.matchType = "EXACT";
    if (bid) keyword.bid = Money(*bid, "USD");
    keyword.modificationTime = std::move(stamp);
    return keyword;
}

// Records what the read-back writes, into a real bid history.
class ReadBackSink : public BidTruth::Sink {
public:
    void applyToCampaigns(const std::map<std::int64_t, Money>& bids) override { campaignBids.push_back(bids); }
    void applyVerifiedBids(const std::map<std::int64_t, Money>& bids) override { sessionBids.push_back(bids); }
    void recordChanges(const std::vector<BidChangeResult>& accepted,
                       const std::map<std::int64_t, EntryVerification>& verifications,
                       const std::map<std::int64_t, std::string>& stamps,
                       const std::set<std::int64_t>& writtenIds) override {
        ++historyUpdates;
        history.record(accepted, TimePoint{}, "2025-06-10", false, verifications);
        history.noteAppleStamps(stamps, writtenIds);
    }
    const BidHistoryEntry* entry(std::int64_t id) const {
        for (const BidHistoryEntry& e : history.entries) {
            if (e.keywordId == id) return &e;
        }
        return nullptr;
    }

    std::vector<std::map<std::int64_t, Money>> campaignBids;
    std::vector<std::map<std::int64_t, Money>> sessionBids;
    int historyUpdates = 0;
    BidHistory history;
};

TEST(BidReadBackCampaignsTest, UnitesAllSourcesAscending) {
    const std::vector<BidChange> changes{readBackChange(1, 30, "1.10"), readBackChange(2, std::nullopt, "1.10")};
    KeywordRankStatus shown;
    shown.keywordId = 2;
    shown.campaignId = 20;
    KeywordRankStatus other;
    other.keywordId = 99;
    other.campaignId = 5;
    EXPECT_EQ(BidTruth::campaignsToRead(changes, {40}, {shown, other}), (std::vector<std::int64_t>{20, 30, 40}));
    EXPECT_TRUE(BidTruth::campaignsToRead({readBackChange(3, std::nullopt, "1")}, {}, {other}).empty());
}

TEST(BidReadBackTest, FailedFirstCampaignStillReadsTheSecond) {
    const std::vector<BidChange> changes{readBackChange(1, 10, "1.10"), readBackChange(2, 20, "1.20")};
    const std::vector<BidChangeResult> results{readBackResult(changes[0], true), readBackResult(changes[1], true)};
    std::vector<std::int64_t> order;
    const BidTruth::ReadBack readBack = BidTruth::readCampaigns({10, 20}, [&](std::int64_t campaign) {
        order.push_back(campaign);
        if (campaign == 10) throw std::runtime_error("offline");
        return std::vector<Keyword>{appleKeyword(2, "1.20", "2025-06-10T10:00:00.000")};
    });
    EXPECT_EQ(order, (std::vector<std::int64_t>{10, 20}));

    ReadBackSink sink;
    const auto verdicts = BidTruth::finish(changes, results, readBack, sink);
    EXPECT_TRUE(verdicts.at(1).readFailed);
    EXPECT_TRUE(verdicts.at(2).matches());
    ASSERT_EQ(sink.campaignBids.size(), 1u);
    EXPECT_EQ(sink.campaignBids[0], (std::map<std::int64_t, Money>{{2, Money("1.20", "USD")}}));
    EXPECT_EQ(sink.historyUpdates, 1);
    EXPECT_EQ(sink.entry(1)->verification, EntryVerification::unknown);
    EXPECT_EQ(sink.entry(2)->verification, EntryVerification::verified);
    EXPECT_EQ(sink.entry(2)->appleStamp, "2025-06-10T10:00:00.000");
}

TEST(BidReadBackTest, LaterCampaignReadWins) {
    const BidTruth::ReadBack readBack = BidTruth::readCampaigns({10, 20}, [](std::int64_t campaign) {
        return std::vector<Keyword>{campaign == 10 ? appleKeyword(1, "1.00", "early")
                                                   : appleKeyword(1, "1.10", "late")};
    });
    EXPECT_EQ(readBack.fresh.at(1), Money("1.10", "USD"));
    EXPECT_EQ(readBack.stamps.at(1), "late");
}

TEST(BidReadBackTest, OldBidStillShownIsDifferentAndReachesTheModels) {
    const std::vector<BidChange> changes{readBackChange(1, 10, "1.10")};
    const std::vector<BidChangeResult> results{readBackResult(changes[0], true)};
    const BidTruth::ReadBack readBack = BidTruth::readCampaigns(
        {10}, [](std::int64_t) { return std::vector<Keyword>{appleKeyword(1, "1.00", "stamp")}; });

    ReadBackSink sink;
    const auto verdicts = BidTruth::finish(changes, results, readBack, sink);
    EXPECT_FALSE(verdicts.at(1).matches());
    EXPECT_EQ(sink.sessionBids.back(), (std::map<std::int64_t, Money>{{1, Money("1.00", "USD")}}));
    EXPECT_EQ(sink.entry(1)->verification, EntryVerification::different);

    const BidResultsContent content = BidResultsContent::make(results, verdicts, std::nullopt, nullptr);
    EXPECT_FALSE(content.rows[0].ok);
    EXPECT_EQ(content.rows[0].result, verdicts.at(1).text());
    EXPECT_EQ(content.title, "0 of 1 bid changed");
    EXPECT_FALSE(content.allChanged);
}

TEST(BidReadBackTest, ThrownApplyIsUnknownAndConfirmedChangesAreVerified) {
    const std::vector<BidChange> changes{readBackChange(1, 10, "1.10"), readBackChange(2, 99, "1.20")};
    const std::vector<BidChangeResult> results = BidTruth::failedResults(changes, "The network connection was lost.");
    for (const BidChangeResult& result : results) {
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.unknown);
    }
    const BidTruth::ReadBack readBack = BidTruth::readCampaigns({10, 99}, [](std::int64_t campaign) {
        if (campaign == 99) throw std::runtime_error("still offline");
        return std::vector<Keyword>{appleKeyword(1, "1.10", "stamp")};
    });
    ReadBackSink sink;
    BidTruth::finish(changes, results, readBack, sink);
    EXPECT_EQ(sink.campaignBids.size(), 1u);
    ASSERT_EQ(sink.history.entries.size(), 2u);
    EXPECT_EQ(sink.entry(1)->verification, EntryVerification::verified);
    EXPECT_EQ(sink.entry(2)->verification, EntryVerification::unknown);
}

TEST(BidReadBackTest, RefusedChangeIsNotRecorded) {
    const std::vector<BidChange> changes{readBackChange(1, 10, "1.10"), readBackChange(2, 10, "1.20")};
    const std::vector<BidChangeResult> results{readBackResult(changes[0], true),
                                               readBackResult(changes[1], false, std::string("Bid too low"))};
    const BidTruth::ReadBack readBack = BidTruth::readCampaigns({10}, [](std::int64_t) {
        return std::vector<Keyword>{appleKeyword(1, "1.10"), appleKeyword(2, "1.00")};
    });
    ReadBackSink sink;
    const auto verdicts = BidTruth::finish(changes, results, readBack, sink);
    EXPECT_NE(sink.entry(1), nullptr);
    EXPECT_EQ(sink.entry(2), nullptr);
    EXPECT_EQ(verdicts.at(2).appleMessage, "Bid too low");
}

TEST(BidReadBackTest, NothingToReadStillTellsTheSession) {
    const std::vector<BidChange> changes{readBackChange(1, std::nullopt, "1.10")};
    const auto campaigns = BidTruth::campaignsToRead(changes, {}, {});
    bool read = false;
    const BidTruth::ReadBack readBack = BidTruth::readCampaigns(campaigns, [&](std::int64_t) {
        read = true;
        return std::vector<Keyword>{};
    });
    ReadBackSink sink;
    const auto verdicts = BidTruth::finish(changes, {readBackResult(changes[0], true)}, readBack, sink);
    EXPECT_FALSE(read);
    EXPECT_TRUE(verdicts.at(1).readFailed);
    EXPECT_TRUE(sink.campaignBids.empty());
    ASSERT_EQ(sink.sessionBids.size(), 1u);
    EXPECT_TRUE(sink.sessionBids[0].empty());
    EXPECT_EQ(sink.historyUpdates, 1);
}

TEST(BidResultsContentTest, RowsWithoutVerdicts) {
    const BidChange a = readBackChange(1, 10, "1.10");
    const BidChange b = readBackChange(2, 10, "1.20");
    const BidChange c = readBackChange(3, 10, "1.30");
    const std::vector<BidChangeResult> results{readBackResult(a, true), readBackResult(b, false),
                                               readBackResult(c, false, std::string("No answer"), true)};
    const BidResultsContent content = BidResultsContent::make(results, {}, std::string("Test mode: 1 bid"), nullptr);
    EXPECT_EQ(content.title, "Test mode: 1 bid");
    EXPECT_EQ(content.rows[0].result, "Changed");
    EXPECT_EQ(content.rows[0].symbol, "checkmark.circle.fill");
    EXPECT_EQ(content.rows[1].result, "Apple said: the update failed");
    EXPECT_EQ(content.rows[1].symbol, "xmark.circle.fill");
    EXPECT_EQ(content.rows[2].result, "Apple said: No answer");
    EXPECT_EQ(content.rows[2].symbol, "questionmark.circle.fill");
    EXPECT_EQ(content.rows[0].keyword, "keyword 1");

    const BidResultsContent empty = BidResultsContent::make({}, {}, std::nullopt, nullptr);
    EXPECT_TRUE(empty.allChanged);
    EXPECT_EQ(empty.title, "0 of 0 bids changed");
}

TEST(BidResultsViewGrabTest, DrawsInEveryLook) {
    const BidChange a = readBackChange(1, 10, "1.10");
    const BidChange b = readBackChange(2, 10, "1.20");
    const std::vector<BidChangeResult> results{readBackResult(a, true), readBackResult(b, false, std::string("Nope"))};
    for (AppLook look : AppLooks::allCases()) {
        const QString name = QStringLiteral("results-") + QString::fromStdString(AppLooks::rawValue(look));
        if (look == AppLook::classic) {
            BidResultsView view(results, {}, std::nullopt, nullptr, false);
            view.resize(520, 200);
            EXPECT_EQ(view.header()->palette().color(QPalette::WindowText), PlainColors::orange());
            EXPECT_EQ(view.table()->rowCount(), 2);
            EXPECT_EQ(view.header()->text(), QStringLiteral("1 of 2 bids changed"));
            EXPECT_TRUE(test::saveBidGrab(view.grab().toImage(), name));
        } else {
            BidResultsView view(results, {}, std::nullopt, nullptr, true);
            const QImage image = test::grabInLook(view, look, ColorScheme::light, QSize(520, 200));
            EXPECT_EQ(view.header()->palette().color(QPalette::WindowText), view.theme().warn.text);
            EXPECT_EQ(view.table()->item(1, 3)->text(), QStringLiteral("Apple said: Nope"));
            EXPECT_TRUE(test::saveBidGrab(image, name));
        }
    }
}

}  // namespace
}  // namespace zentor
