#include "ZentorCore/rank/RankModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace zentor {
namespace {

Decimal dec(const char* text) { return Decimal::parse(text).value(); }

KeywordRankStatus fullStatus() {
    KeywordRankStatus s;
    s.keywordId = 1234;
    s.text = "Photo Editor";
    s.matchType = "EXACT";
    s.campaignId = 10;
    s.campaignName = "Main";
    s.adGroupId = 20;
    s.adGroupName = "Group";
    s.country = "US";
    s.currentBid = Money("1.50", "USD");
    s.bidInherited = true;
    s.rank = 3;
    s.rankedTerm = "photo editor";
    s.matchedTerms = {{"photo editor", 40, 3, 0.1, 0.4, 4},
                      {"photo", 5, std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    s.lowShare = 0.1;
    s.highShare = 0.4;
    s.popularity = 4;
    s.impressions = 45;
    s.taps = 7;
    s.spend = dec("12.34");
    s.installs = 2;
    s.suggestedBid = dec("0.1");
    s.verdict = RankVerdict::behind(3);
    s.priority = 62;
    s.createdAt = "2024-01-01T00:00:00.000";
    s.modifiedAt = "2024-02-01T00:00:00.000";
    return s;
}

KeywordRankStatus bareStatus() {
    KeywordRankStatus s;
    s.keywordId = 77;
    s.text = "x";
    s.matchType = "BROAD";
    s.verdict = RankVerdict::noData();
    s.priority = -1;
    return s;
}

TEST(RankVerdict, DerivedValues) {
    struct Case {
        RankVerdict verdict;
        VerdictKind kind;
        bool needsAttention;
        const char* label;
    };
    const std::vector<Case> cases = {
        {RankVerdict::behind(12), VerdictKind::behind, true, "behind (#12)"},
        {RankVerdict::behind(2), VerdictKind::behind, true, "behind (#2)"},
        {RankVerdict::lowShare(), VerdictKind::lowShare, true, "low share"},
        {RankVerdict::leading(), VerdictKind::leading, false, "leading"},
        {RankVerdict::noData(), VerdictKind::noData, false, "no data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.verdict.kind(), c.kind);
        EXPECT_EQ(c.verdict.needsAttention(), c.needsAttention);
        EXPECT_EQ(c.verdict.label(), c.label);
        EXPECT_EQ(RankVerdict::fromJson(c.verdict.toJson()), c.verdict);
    }
    EXPECT_EQ(RankVerdict::behind(2), RankVerdict::behind(2));
    EXPECT_NE(RankVerdict::behind(2), RankVerdict::behind(3));
    EXPECT_NE(RankVerdict::leading(), RankVerdict::noData());
    EXPECT_EQ(RankVerdict::behind(7).behindRank(), 7);
    EXPECT_FALSE(RankVerdict::lowShare().behindRank().has_value());
}

TEST(VerdictKind, RawValuesAndTitles) {
    EXPECT_EQ(allVerdictKinds(), (std::vector<VerdictKind>{VerdictKind::behind, VerdictKind::lowShare,
                                                           VerdictKind::leading, VerdictKind::noData}));
    EXPECT_EQ(verdictKindFromRawValue("lowShare"), VerdictKind::lowShare);
    EXPECT_EQ(verdictKindFromRawValue("noData"), VerdictKind::noData);
    EXPECT_FALSE(verdictKindFromRawValue("Behind").has_value());
    EXPECT_FALSE(verdictKindFromRawValue("low share").has_value());
    EXPECT_EQ(title(VerdictKind::noData), "Too few impressions");
    EXPECT_EQ(title(VerdictKind::lowShare), "Low share");
    EXPECT_EQ(rawValue(VerdictKind::behind), "behind");
}

TEST(KeywordRankStatus, RowId) {
    KeywordRankStatus s = bareStatus();
    EXPECT_EQ(s.rowId(), "77|");
    s.country = "DE";
    EXPECT_EQ(s.rowId(), "77|DE");
}

TEST(KeywordRankStatus, JsonRoundTrips) {
    for (const auto& status : {fullStatus(), bareStatus()}) {
        SCOPED_TRACE(status.text);
        Json json = status.toJson();
        // Written as text and read back, as the cache does.
        EXPECT_EQ(KeywordRankStatus::fromJson(Json::parse(json.dump())), status);
    }
    Json bare = bareStatus().toJson();
    for (const char* key :
         {"campaignId", "campaignName", "adGroupId", "adGroupName", "country", "currentBid", "rank", "rankedTerm",
          "lowShare", "highShare", "popularity", "suggestedBid", "createdAt", "modifiedAt"}) {
        EXPECT_FALSE(bare.contains(key)) << key;
    }
    EXPECT_EQ(bare["verdict"], Json::parse(R"({"noData":{}})"));
    EXPECT_EQ(fullStatus().toJson()["verdict"], Json::parse(R"({"behind":{"rank":3}})"));
    EXPECT_EQ(fullStatus().toJson()["currentBid"], Json::parse(R"({"amount":"1.50","currency":"USD"})"));
}

TEST(KeywordRankStatus, SpendIsAnExactNumber) {
    Json json = fullStatus().toJson();
    EXPECT_TRUE(json["spend"].is_number());
    EXPECT_EQ(json["spend"].dump(), "12.34");
    KeywordRankStatus read = KeywordRankStatus::fromJson(Json::parse(json.dump()));
    EXPECT_EQ(read.spend.toString(), "12.34");
    EXPECT_EQ(read.suggestedBid->toString(), "0.1");
}

TEST(KeywordRankStatus, UnreadableStoredForms) {
    Json good = fullStatus().toJson();
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"without times",
         [](Json& j) {
             j.erase("createdAt");
             j.erase("modifiedAt");
         },
         true},
        {"unknown key", [](Json& j) { j["somethingNew"] = 1; }, true},
        {"without bidInherited", [](Json& j) { j.erase("bidInherited"); }, false},
        {"without matchedTerms", [](Json& j) { j.erase("matchedTerms"); }, false},
        {"without spend", [](Json& j) { j.erase("spend"); }, false},
        {"without keywordId", [](Json& j) { j.erase("keywordId"); }, false},
        {"two verdict keys", [](Json& j) { j["verdict"] = Json::parse(R"({"leading":{},"noData":{}})"); }, false},
        {"unknown verdict", [](Json& j) { j["verdict"] = Json::parse(R"({"ahead":{}})"); }, false},
        {"behind without rank", [](Json& j) { j["verdict"] = Json::parse(R"({"behind":{}})"); }, false},
        {"empty verdict", [](Json& j) { j["verdict"] = Json::object(); }, false},
        {"impressions as text", [](Json& j) { j["impressions"] = "45"; }, false},
        {"country as number", [](Json& j) { j["country"] = 5; }, false},
        {"term without impressions", [](Json& j) { j["matchedTerms"][0].erase("impressions"); }, false},
        {"currentBid as text", [](Json& j) { j["currentBid"] = "1.50"; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json changed = good;
        c.change(changed);
        if (c.readable) {
            EXPECT_NO_THROW(KeywordRankStatus::fromJson(changed));
        } else {
            EXPECT_THROW(KeywordRankStatus::fromJson(changed), JSONDecodingError);
        }
    }
    KeywordRankStatus noTimes = KeywordRankStatus::fromJson([&] {
        Json j = good;
        j.erase("createdAt");
        j.erase("modifiedAt");
        return j;
    }());
    EXPECT_FALSE(noTimes.createdAt.has_value());
    EXPECT_FALSE(noTimes.modifiedAt.has_value());
}

TEST(KeywordRankStatus, EqualityLooksAtBidTexts) {
    KeywordRankStatus a = fullStatus();
    KeywordRankStatus b = fullStatus();
    EXPECT_EQ(a, b);
    b.currentBid = Money("1.5", "USD");
    EXPECT_NE(a, b);
    b.currentBid = Money("1.50", "EUR");
    EXPECT_NE(a, b);
    b = fullStatus();
    b.spend = dec("12.340");  // decimals by value
    EXPECT_EQ(a, b);
    b.matchedTerms[1].impressions = 6;
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace zentor
