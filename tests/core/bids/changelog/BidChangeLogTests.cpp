#include "ZentorCore/bids/BidChangeLog.h"
#include "ZentorCore/bids/BidMarkText.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zentor;

namespace {

BidChangeResult changeLogResult(std::int64_t keywordId, const char* newAmount, std::vector<std::string> countries,
                                bool success = true) {
    BidChange change{
        keywordId, "kw", "EXACT", 1, 2, std::move(countries), Money("1.00", "USD"), Money(newAmount, "USD"), "r"};
    return BidChangeResult{change, success, std::nullopt, false};
}

BidChangeEntry changeLogEntry(const char* changedOn, std::optional<std::string> country = std::nullopt,
                              bool isTest = false) {
    return BidChangeEntry{1, std::move(country), Money("1.00", "USD"), Money("1.20", "USD"), changedOn, isTest};
}

}  // namespace

TEST(BidChangeLogRecord, KeepsTheLatestPerKeyword) {
    BidChangeLog log;
    log.record({changeLogResult(1, "1.10", {"US"}), changeLogResult(1, "1.20", {"GB"}),
                changeLogResult(2, "1.30", {"US", "GB"}), changeLogResult(3, "9", {"US"}, false)},
               "2025-03-07", false);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0],
              (BidChangeEntry{1, "GB", Money("1.00", "USD"), Money("1.20", "USD"), "2025-03-07", false}));
    EXPECT_FALSE(log.entries[1].country.has_value());
}

TEST(BidChangeLogRecord, MatchingPendingAndPruning) {
    EXPECT_TRUE(changeLogEntry("2025-03-07", "us").matches(1, std::string("US")));
    EXPECT_FALSE(changeLogEntry("2025-03-07", "us").matches(1, std::nullopt));
    EXPECT_TRUE(changeLogEntry("2025-03-07").matches(1, std::nullopt));
    EXPECT_FALSE(changeLogEntry("2025-03-07").matches(2, std::nullopt));

    BidChangeLog log{{changeLogEntry("2025-03-07")}};
    EXPECT_FALSE(log.pending(1, std::string("US"), "2025-03-07").has_value());
    EXPECT_TRUE(log.pending(1, std::string("US"), "2025-03-06").has_value());

    BidChangeLog stale = log;
    stale.prune("2025-03-07", "2025-03-21");  // 14 days
    EXPECT_EQ(stale.entries.size(), 1u);
    stale.prune("2025-03-07", "2025-03-22");  // 15 days
    EXPECT_TRUE(stale.entries.empty());
    BidChangeLog stillPending = log;
    stillPending.prune("2025-03-06", "2026-01-01");
    EXPECT_EQ(stillPending.entries.size(), 1u);

    BidChangeLog withTest{{changeLogEntry("2025-03-07"), changeLogEntry("2025-03-08", std::nullopt, true)}};
    EXPECT_EQ(withTest.persisted().entries.size(), 1u);
}

TEST(BidChangeLogStored, ReadsObjectOrTextAndIgnoresBadValues) {
    const char* text =
        R"({"entries":[{"keywordId":1,"newBid":{"amount":"1.20","currency":"USD"},"changedOn":"2025-03-07","isTest":false}]})";
    InMemoryDefaults defaults;
    defaults.set("bidChanges.v1.5", nlohmann::json::parse(text));
    defaults.set("bidChanges.v1.6", std::string(text));
    defaults.set(
        "bidChanges.v1.7",
        nlohmann::json::parse(R"({"entries":[{"keywordId":1,"newBid":{"amount":"1"},"changedOn":"2025-03-07"}]})"));
    for (const char* appId : {"5", "6"}) {
        const auto log = BidChangeLog::stored(defaults, appId);
        ASSERT_TRUE(log.has_value()) << appId;
        ASSERT_EQ(log->entries.size(), 1u);
        EXPECT_FALSE(log->entries[0].oldBid.has_value());
    }
    EXPECT_FALSE(BidChangeLog::stored(defaults, "7").has_value());  // no "isTest"
    EXPECT_FALSE(BidChangeLog::stored(defaults, "8").has_value());
}

TEST(BidMarkTexts, Help) {
    EXPECT_EQ(BidMarkText::help(changeLogEntry("2025-03-07"), std::string("$1.00"), "$1.20"),
              "Bid changed on 7 Mar: $1.00 → $1.20. Rank and share update with the next weekly report.");
    EXPECT_EQ(BidMarkText::help(changeLogEntry("2025-03-07"), std::nullopt, "$1.20"),
              "Bid changed on 7 Mar: to $1.20. Rank and share update with the next weekly report.");
    EXPECT_EQ(BidMarkText::help(changeLogEntry("2025-03-07", std::nullopt, true), std::string("x"), "y"),
              "Test bid, not sent to Apple Ads. Cleared with the next refresh.");
}
