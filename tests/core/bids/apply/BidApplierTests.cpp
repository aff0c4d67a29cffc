#include "ZentorCore/bids/AdsBidUpdater.h"
#include "ZentorCore/bids/BidApplier.h"
#include "helpers/FakeTokenProvider.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zentor;

namespace {

BidChange applyChange(std::int64_t keywordId, const char* oldAmount, const char* newAmount,
                      const char* currency = "USD") {
    return BidChange{keywordId, "kw", "EXACT", 1, 2, {}, Money(oldAmount, currency), Money(newAmount, currency), "r"};
}

// Answers with a fixed list and remembers what it was asked.
class ScriptedBidUpdater : public BidUpdating {
public:
    std::vector<BulkUpdateResult> answer;
    std::vector<std::vector<KeywordBidUpdate>> calls;
    bool fail = false;

    std::vector<BulkUpdateResult> updateBids(const std::vector<KeywordBidUpdate>& updates, std::stop_token) override {
        calls.push_back(updates);
        if (fail) throw std::runtime_error("network down");
        return answer;
    }
};

}  // namespace

TEST(BidApplierApply, DryRunNeverCallsTheUpdater) {
    ScriptedBidUpdater updater;
    EXPECT_TRUE(BidApplier::apply({}, updater, true).empty());
    const auto results =
        BidApplier::apply({applyChange(1, "1.00", "1.10"), applyChange(2, "1.00", "1.20")}, updater, true);
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        EXPECT_TRUE(result.success);
        EXPECT_FALSE(result.errorMessage.has_value());
        EXPECT_FALSE(result.unknown);
    }
    EXPECT_EQ(results[1].change, applyChange(2, "1.00", "1.20"));
    EXPECT_TRUE(updater.calls.empty());
}

TEST(BidApplierApply, MapsAnswersToChangesInOrder) {
    ScriptedBidUpdater updater;
    updater.answer = {
        {3, false, "Bid too high", false},
        {1, false, "first", false},
        {1, true, std::nullopt, false},   // a later answer for the same keyword is ignored
        {99, true, std::nullopt, false},  // not one of the changes
    };
    const std::vector<BidChange> changes = {applyChange(1, "1.00", "1.10"), applyChange(2, "1.00", "1.20"),
                                            applyChange(3, "1.00", "1.30"), applyChange(1, "1.00", "1.15")};
    const auto results = BidApplier::apply(changes, updater, false);

    ASSERT_EQ(updater.calls.size(), 1u);
    ASSERT_EQ(updater.calls[0].size(), 4u);  // duplicates are sent as they are
    EXPECT_EQ(updater.calls[0][2], (KeywordBidUpdate{3, Money("1.30", "USD")}));

    const std::vector<BidChangeResult> expected = {
        {changes[0], false, "first", false},
        {changes[1], false, "no result returned", true},
        {changes[2], false, "Bid too high", false},
        {changes[3], false, "first", false},
    };
    EXPECT_EQ(results, expected);
}

TEST(BidApplierApply, UpdaterFailureIsRethrown) {
    ScriptedBidUpdater updater;
    updater.fail = true;
    EXPECT_THROW(BidApplier::apply({applyChange(1, "1.00", "1.10")}, updater, false), std::runtime_error);
}

TEST(BidApplierTotals, PerCurrencyInOrderOfFirstAppearance) {
    const auto totals = BidApplier::totals({applyChange(1, "5.00", "6.00"), applyChange(2, "1.00", "1.10", "EUR"),
                                            applyChange(3, "7.5", "9"), applyChange(4, "1.00", "abc", "EUR")});
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0], (CurrencyTotal{"USD", 2, Decimal(125) / Decimal(10), Decimal(15)}));
    EXPECT_EQ(totals[0].text(), "USD 12.50 → 15.00 (+2.50)");
    EXPECT_EQ(totals[1].currency, "EUR");
    EXPECT_EQ(totals[1].count, 2);
    EXPECT_EQ(totals[1].newTotal, *Decimal::parse("1.10"));
    EXPECT_EQ(totals[1].increase(), *Decimal::parse("-0.90"));
}

TEST(AdsBidUpdaterChunks, SendsHundredKeywordsARequest) {
    auto transport = std::make_shared<test::ScriptedTransport>();
    transport->setFallback([](const HTTPRequest& request) {
        nlohmann::json items = nlohmann::json::array();
        const nlohmann::json body = test::ScriptedTransport::bodyJSON(request);
        for (const auto& item : body["items"]) {
            items.push_back(
                {{"correlationId", item["correlationId"]}, {"success", true}, {"data", {{"id", item["data"]["id"]}}}});
        }
        return test::ScriptedTransport::jsonResponse(200, nlohmann::json{{"result", items}}.dump());
    });
    RecordingSleeper sleeper;
    AdsBidUpdater updater(AdsAPIClient(transport, std::make_shared<test::FakeTokenProvider>(), 42,
                                       "https://ads.example.test/v1", sleeper.sleeper()));
    std::vector<BidChange> changes;
    for (int id = 1; id <= 150; ++id) changes.push_back(applyChange(id, "1.00", "1.50"));

    const auto results = BidApplier::apply(changes, updater, false);

    std::vector<std::size_t> sizes;
    for (const auto& request : transport->requests()) {
        sizes.push_back(test::ScriptedTransport::bodyJSON(request)["items"].size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{100, 50}));
    ASSERT_EQ(results.size(), 150u);
    for (const auto& result : results) EXPECT_TRUE(result.success) << result.errorMessage.value_or("");
}
