#include "JsonKeys.h"
#include "ZentorCore/api/AdGroup.h"
#include "ZentorCore/api/Keyword.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace zentor {
namespace {

TEST(AdGroupModel, ReadsFieldsLeniently) {
    AdGroup group = AdGroup::fromJson(Json::parse(R"({
        "id": 11.0, "name": 2024, "campaignId": "42", "status": "PAUSED", "deleted": "False",
        "bidStrategy": {"bidStrategyType": "MANUAL_CPT", "bidStrategyGoal": 3, "bid": {"amount": 1.5, "currency": "USD"}}
    })"));
    AdGroup expected{11, "2024", 42, "PAUSED", BidStrategy{"MANUAL_CPT", "3", Money("1.5", "USD")}, false};
    EXPECT_EQ(group, expected);
}

TEST(AdGroupModel, MalformedBidStrategyCostsOnlyItself) {
    AdGroup group =
        AdGroup::fromJson(Json::parse(R"({"id": 3, "name": "G", "campaignId": 9, "bidStrategy": "MANUAL"})"));
    EXPECT_EQ(group, (AdGroup{3, "G", 9, std::nullopt, std::nullopt, std::nullopt}));

    group = AdGroup::fromJson(Json::parse(R"({"id": 3, "bidStrategy": {"bid": "1.00"}})"));
    ASSERT_TRUE(group.bidStrategy.has_value());
    EXPECT_EQ(group.bidStrategy->bid, std::nullopt);
}

TEST(AdGroupModel, MissingIdFails) {
    try {
        AdGroup::fromJson(Json::parse(R"({"name": "G"})"));
        FAIL() << "expected a decoding error";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.description(), "id");
    }
}

TEST(AdGroupModel, WritesAbsentFieldsNeverAndReadsBackEqual) {
    AdGroup minimal{5, "Only"};
    Json written = minimal.toJson();
    EXPECT_EQ(keysOf(written), (std::set<std::string>{"id", "name"}));
    EXPECT_EQ(AdGroup::fromJson(written), minimal);

    AdGroup full{6, "Full", 60, "ENABLED", BidStrategy{"MANUAL_CPT", "TAP", Money("0.80", "EUR")}, true};
    EXPECT_EQ(AdGroup::fromJson(Json::parse(full.toJson().dump())), full);
    EXPECT_EQ(full.toJson()["bidStrategy"]["bid"], Json::parse(R"({"amount": "0.80", "currency": "EUR"})"));
}

TEST(BidStrategyModel, RoundTripsAndWritesOnlyPresentFields) {
    const std::vector<BidStrategy> strategies = {
        BidStrategy{},
        BidStrategy{"MANUAL_CPT", std::nullopt, std::nullopt},
        BidStrategy{std::nullopt, "TAP", Money("2", "")},
    };
    for (const auto& strategy : strategies) {
        Json written = strategy.toJson();
        SCOPED_TRACE(written.dump());
        EXPECT_EQ(written.size(),
                  static_cast<std::size_t>(strategy.bidStrategyType.has_value() + strategy.bidStrategyGoal.has_value() +
                                           strategy.bid.has_value()));
        EXPECT_EQ(BidStrategy::fromJson(written), strategy);
    }
}

TEST(KeywordModel, ReadsFieldsLeniently) {
    Keyword keyword = Keyword::fromJson(Json::parse(R"({
        "id": "501", "campaignId": 1.9, "adGroupId": "42", "text": "photo editor", "matchType": "EXACT",
        "bid": {"amount": "1.20", "currency": "USD"}, "status": "ACTIVE", "deleted": false,
        "creationTime": "2024-05-01T10:00:00.000", "modificationTime": "2024-05-02T10:00:00.000"
    })"));
    Keyword expected{501,
                     1,
                     42,
                     "photo editor",
                     "EXACT",
                     Money("1.20", "USD"),
                     "ACTIVE",
                     false,
                     "2024-05-01T10:00:00.000",
                     "2024-05-02T10:00:00.000"};
    EXPECT_EQ(keyword, expected);
}

TEST(KeywordModel, MissingOrMalformedFieldsGiveDefaults) {
    Keyword keyword = Keyword::fromJson(
        Json::parse(R"({"id": 8, "creationTime": 1714557600, "modificationTime": null, "bid": 1.2, "deleted": 0})"));
    EXPECT_EQ(keyword, (Keyword{.id = 8}));
    EXPECT_EQ(keyword.text, "");
    EXPECT_EQ(keyword.matchType, "");

    // Texts given as numbers are kept as their digits.
    EXPECT_EQ(Keyword::fromJson(Json::parse(R"({"id": 8, "text": 2048})")).text, "2048");
}

TEST(KeywordModel, WritesRequiredFieldsAlwaysAndReadsBackEqual) {
    Keyword minimal{.id = 9};
    EXPECT_EQ(keysOf(minimal.toJson()), (std::set<std::string>{"id", "text", "matchType"}));
    EXPECT_EQ(Keyword::fromJson(minimal.toJson()), minimal);

    Keyword full{10, 1, 2, "timer", "BROAD", Money("0.55", "GBP"), "PAUSED", true, "2024-01-01", "2024-02-02"};
    EXPECT_EQ(Keyword::fromJson(Json::parse(full.toJson().dump())), full);
    EXPECT_EQ(keysOf(full.toJson()).size(), 10u);
}

}  // namespace
}  // namespace zentor
