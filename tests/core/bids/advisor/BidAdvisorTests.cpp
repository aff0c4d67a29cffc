#include "ZentorCore/bids/BidAdvisor.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zentor;

namespace {

Decimal advisorDec(const char* text) { return *Decimal::parse(text); }
std::optional<Decimal> advisorOptDec(const char* text) {
    return text ? std::optional<Decimal>(advisorDec(text)) : std::nullopt;
}

KeywordRankStatus advisorStatus(std::int64_t keywordId, RankVerdict verdict, std::optional<std::string> country,
                                const char* bid, double priority = 1) {
    KeywordRankStatus status;
    status.keywordId = keywordId;
    status.text = "kw" + std::to_string(keywordId);
    status.matchType = "EXACT";
    status.campaignId = 7;
    status.adGroupId = 8;
    status.country = std::move(country);
    if (bid) status.currentBid = Money(bid, "USD");
    status.popularity = 3;
    status.verdict = verdict;
    status.priority = priority;
    return status;
}

BidPolicy stepPolicy(const char* step) { return BidPolicy(advisorDec(step), std::nullopt, std::nullopt, 0); }

}  // namespace

struct ProposedBidCase {
    const char* current;
    const char* suggested;
    const char* step;
    const char* maxBid;
    const char* maxIncrease;
    const char* expected;  // nullptr: no proposal; equal to current: no raise
};

TEST(BidAdvisorProposedBid, WorkedExamples) {
    const ProposedBidCase cases[] = {
        {"1.00", "2.00", "10", nullptr, nullptr, "2.00"},
        {"1.00", "2.00", "10", nullptr, "50", "1.50"},
        {"1.00", "2.00", "10", "1.239", nullptr, "1.23"},
        {"1.00", "1.05", "10", nullptr, nullptr, "1.10"},
        {"1.005", nullptr, "0", nullptr, nullptr, "1.01"},
        {"2.675", nullptr, "0", nullptr, nullptr, "2.68"},  // a double would give 2.67
        {"1.20", nullptr, "0", nullptr, nullptr, "1.20"},
        {"1.00", nullptr, "10", "0.80", nullptr, "1.00"},  // ceiling below current: no lowering
        {"1.00", nullptr, "50", nullptr, "33.33", "1.33"},
        {"0.07", nullptr, "10", nullptr, "10", "0.07"},  // cap 0.077 rounds down to 0.07
        {"0", "2.00", "10", nullptr, nullptr, nullptr},
        {"-1.00", nullptr, "10", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " step " + c.step);
        const BidPolicy policy(advisorDec(c.step), advisorOptDec(c.maxBid), advisorOptDec(c.maxIncrease), 0);
        const auto result = BidAdvisor::proposedBid(advisorDec(c.current), advisorOptDec(c.suggested), policy);
        if (!c.expected) {
            EXPECT_FALSE(result.has_value());
        } else {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(*result, advisorDec(c.expected)) << result->toString();
        }
    }
}

TEST(BidAdvisorPropose, FiltersVerdictsBidsAndPopularity) {
    auto noPopularity = advisorStatus(5, RankVerdict::lowShare(), "US", "1.00");
    noPopularity.popularity.reset();
    const std::vector<KeywordRankStatus> statuses = {
        advisorStatus(1, RankVerdict::leading(), "US", "1.00"),
        advisorStatus(2, RankVerdict::noData(), "US", "1.00"),
        advisorStatus(3, RankVerdict::behind(2), "US", nullptr),
        advisorStatus(4, RankVerdict::behind(2), "US", "abc"),
        noPopularity,
    };
    EXPECT_TRUE(BidAdvisor::propose({}, stepPolicy("10")).empty());

    const auto admitAll = BidAdvisor::propose(statuses, stepPolicy("10"));
    ASSERT_EQ(admitAll.size(), 1u);
    EXPECT_EQ(admitAll[0].keywordId, 5);

    EXPECT_TRUE(BidAdvisor::propose(statuses, BidPolicy(advisorDec("10"), std::nullopt, std::nullopt, 1)).empty());
    auto popular = advisorStatus(6, RankVerdict::behind(4), "US", "1.00");
    popular.popularity = 2;
    EXPECT_TRUE(BidAdvisor::propose({popular}, BidPolicy(advisorDec("10"), std::nullopt, std::nullopt, 3)).empty());
    EXPECT_EQ(BidAdvisor::propose({popular}, BidPolicy(advisorDec("10"), std::nullopt, std::nullopt, 2)).size(), 1u);
}

TEST(BidAdvisorPropose, GroupsByKeywordWithEarliestRepresentativeOnTies) {
    auto gb = advisorStatus(1, RankVerdict::lowShare(), "GB", "1.00", 5);
    gb.highShare = 0.125;
    gb.suggestedBid = advisorDec("1.40");
    auto us = advisorStatus(1, RankVerdict::behind(3), "US", "1.00", 5);
    us.suggestedBid = advisorDec("1.25");
    auto noCountry = advisorStatus(1, RankVerdict::behind(9), std::nullopt, "1.00", 2);
    auto other = advisorStatus(2, RankVerdict::behind(3), "DE", "2.00");
    auto leadingWithBigSuggestion = advisorStatus(1, RankVerdict::leading(), "FR", "1.00", 99);
    leadingWithBigSuggestion.suggestedBid = advisorDec("9.00");

    const auto changes = BidAdvisor::propose({other, us, gb, noCountry, leadingWithBigSuggestion}, stepPolicy("10"));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].keywordId, 2);
    const BidChange& change = changes[1];
    EXPECT_EQ(change.keywordId, 1);
    EXPECT_EQ(change.countries, (std::vector<std::string>{"GB", "US"}));
    // US came first at equal priority, so its rank names the reason; the largest qualifying
    // suggestion (GB's, not the leading FR one) sets the bid.
    EXPECT_EQ(change.reason, "rank #3 (target is higher), popularity 3/5, Apple suggests 1.40");
    EXPECT_EQ(change.newBid, Money("1.40", "USD"));
    EXPECT_EQ(change.oldBid, Money("1.00", "USD"));
    EXPECT_EQ(change.campaignId, 7);

    const auto gbFirst = BidAdvisor::propose({gb, us}, stepPolicy("10"));
    ASSERT_EQ(gbFirst.size(), 1u);
    EXPECT_EQ(gbFirst[0].reason, "share only 13%, popularity 3/5, Apple suggests 1.40");

    auto noShare = advisorStatus(3, RankVerdict::lowShare(), "US", "1.00");
    noShare.popularity.reset();
    const auto bare = BidAdvisor::propose({noShare}, stepPolicy("10"));
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].reason, "share only 0%");
    EXPECT_EQ(bare[0].newBid.amount, "1.10");
}

TEST(BidAdvisorPropose, ReasonWritesTheSuggestionAsItsDoubleToCents) {
    // The suggestion is written from its double as "%.2f" writes it, ties of the exact binary
    // value to even, whatever the user's locale; the proposed bid itself stays exact.
    const std::pair<const char*, const char*> cases[] = {{"1.4", "1.40"},   {"1.005", "1.00"}, {"2.675", "2.67"},
                                                         {"0.125", "0.12"}, {"0.375", "0.38"}, {"12", "12.00"}};
    for (const auto& [suggested, written] : cases) {
        SCOPED_TRACE(suggested);
        auto status = advisorStatus(1, RankVerdict::behind(3), "US", "0.10");
        status.suggestedBid = advisorDec(suggested);
        const auto changes = BidAdvisor::propose({status}, stepPolicy("0"));
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].reason,
                  std::string("rank #3 (target is higher), popularity 3/5, Apple suggests ") + written);
    }
}

TEST(BidAdvisorPropose, SkipsKeywordsWithoutARaise) {
    const auto atCeiling = BidAdvisor::propose({advisorStatus(1, RankVerdict::behind(2), "US", "1.00")},
                                               BidPolicy(advisorDec("10"), advisorDec("0.80"), std::nullopt, 0));
    EXPECT_TRUE(atCeiling.empty());
    EXPECT_TRUE(BidAdvisor::propose({advisorStatus(1, RankVerdict::behind(2), "US", "0")}, stepPolicy("10")).empty());
}

TEST(BidChangeJson, RoundTripsAndLeavesOutAbsentIds) {
    BidChange change{1, "run", "EXACT", std::nullopt, 8, {"US"}, Money("1.0", "USD"), Money("1.10", "USD"), "why"};
    const Json json = change.toJson();
    EXPECT_FALSE(json.contains("campaignId"));
    EXPECT_EQ(json.at("adGroupId"), 8);
    EXPECT_EQ(BidChange::fromJson(json), change);
    Json missing = json;
    missing.erase("reason");
    EXPECT_ANY_THROW(BidChange::fromJson(missing));
}
