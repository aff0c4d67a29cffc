#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/rank/KeywordFilter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

KeywordRankStatus status(std::int64_t id, std::string text, RankVerdict verdict, std::optional<std::string> country,
                         std::optional<std::string> campaign = std::nullopt,
                         std::optional<std::string> adGroup = std::nullopt) {
    KeywordRankStatus s;
    s.keywordId = id;
    s.text = std::move(text);
    s.matchType = "EXACT";
    s.verdict = verdict;
    s.country = std::move(country);
    s.campaignName = std::move(campaign);
    s.adGroupName = std::move(adGroup);
    return s;
}

std::vector<std::string> rowIds(const std::vector<KeywordRankStatus>& statuses) {
    std::vector<std::string> out;
    for (const auto& s : statuses) out.push_back(s.rowId());
    return out;
}

class KeywordFilterTest : public ::testing::Test {
protected:
    std::vector<KeywordRankStatus> statuses = {
        status(1, "photo editor", RankVerdict::behind(3), "US", "Brand", "Core"),
        status(2, "video maker", RankVerdict::lowShare(), "DE", "Photo Campaign", "Core"),
        status(3, "collage", RankVerdict::leading(), "US", "Brand", "Photo group"),
        status(4, "filters", RankVerdict::noData(), std::nullopt, "Brand", "Core"),
        status(5, "Caf\u00E9 finder", RankVerdict::behind(2), "us", "Other", "Other"),
        status(42, "selfie", RankVerdict::leading(), "US", "Brand", "Core"),
        status(42, "selfie", RankVerdict::leading(), "DE", "Brand", "Core"),
    };
};

TEST_F(KeywordFilterTest, KindsCountryAndSearch) {
    struct Case {
        const char* name;
        KeywordFilter filter;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"kinds only", {{VerdictKind::behind}, std::nullopt, ""}, {"1|US", "5|us"}},
        {"default kinds", {KeywordFilter::defaultKinds(), std::nullopt, ""}, {"1|US", "2|DE", "5|us"}},
        {"search ignores kinds", {{VerdictKind::behind}, std::nullopt, "photo"}, {"1|US", "2|DE", "3|US"}},
        {"spaces are not a search", {{VerdictKind::behind}, std::nullopt, "   "}, {"1|US", "5|us"}},
        {"country in any case",
         {{VerdictKind::behind, VerdictKind::leading}, "us", ""},
         {"1|US", "3|US", "5|us", "42|US"}},
        {"country drops statuses without one", {{VerdictKind::noData}, "US", ""}, {}},
        {"empty country keeps only those without", {{VerdictKind::noData}, "", ""}, {"4|"}},
        {"folded search", {{}, std::nullopt, "CAFE"}, {"5|us"}},
        {"every term must occur", {{}, std::nullopt, "brand core"}, {"1|US", "4|", "42|US", "42|DE"}},
        {"phrase across texts never matches", {{}, std::nullopt, "\"editor brand\""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowIds(c.filter.apply(statuses)), c.expected);
    }
}

TEST_F(KeywordFilterTest, AliasesAreSearchedToo) {
    StatusAliasFunction aliases = [](const KeywordRankStatus& s) {
        return StatusAliases{"Keyword " + formatInt(s.keywordId), "Campaign " + formatInt(s.keywordId % 4), "Ad Group"};
    };
    KeywordFilter filter({}, std::nullopt, "campaign 3");
    EXPECT_EQ(rowIds(filter.apply(statuses, aliases)), (std::vector<std::string>{"3|US"}));
    EXPECT_TRUE(filter.apply(statuses).empty());  // without aliases the placeholder is unknown
    EXPECT_EQ(filter.counts(statuses, aliases).leading, 1);
}

TEST_F(KeywordFilterTest, KeepingPredicate) {
    KeywordFilter filter({VerdictKind::behind}, std::nullopt, "");
    int asked = 0;
    auto keep42 = [&](const KeywordRankStatus& s) {
        ++asked;
        EXPECT_NE(s.verdict.kind(), VerdictKind::behind);  // asked only for unselected kinds
        return s.keywordId == 42;
    };
    EXPECT_EQ(rowIds(filter.apply(statuses, keep42)), (std::vector<std::string>{"1|US", "5|us", "42|US", "42|DE"}));
    EXPECT_EQ(asked, 5);

    KeywordFilter inGermany({VerdictKind::behind}, "DE", "");
    EXPECT_EQ(rowIds(inGermany.apply(statuses, keep42)), (std::vector<std::string>{"42|DE"}));

    // Not asked at all while searching.
    asked = 0;
    KeywordFilter searching({VerdictKind::behind}, std::nullopt, "selfie");
    EXPECT_EQ(rowIds(searching.apply(statuses, keep42)), (std::vector<std::string>{"42|US", "42|DE"}));
    EXPECT_EQ(asked, 0);
}

TEST_F(KeywordFilterTest, CountsIgnoreKinds) {
    KeywordFilter filter({VerdictKind::behind}, std::nullopt, "");
    EXPECT_EQ(filter.counts(statuses), (VerdictCounts{2, 1, 3, 1}));
    KeywordFilter us({VerdictKind::behind}, "US", "");
    EXPECT_EQ(us.counts(statuses), (VerdictCounts{2, 0, 2, 0}));
    KeywordFilter search({}, std::nullopt, "photo");
    EXPECT_EQ(search.counts(statuses), (VerdictCounts{1, 1, 1, 0}));

    VerdictCounts counts{1, 2, 3, 4};
    EXPECT_EQ(counts[VerdictKind::behind], 1);
    EXPECT_EQ(counts[VerdictKind::lowShare], 2);
    EXPECT_EQ(counts[VerdictKind::leading], 3);
    EXPECT_EQ(counts[VerdictKind::noData], 4);
}

TEST_F(KeywordFilterTest, SearchingAndEquality) {
    EXPECT_FALSE(KeywordFilter({}, std::nullopt, "").isSearching());
    EXPECT_FALSE(KeywordFilter({}, std::nullopt, "   ").isSearching());
    EXPECT_FALSE(KeywordFilter({}, std::nullopt, "\"\"").isSearching());
    EXPECT_TRUE(KeywordFilter({}, std::nullopt, "a").isSearching());

    KeywordFilter a(KeywordFilter::defaultKinds(), "US", "x");
    EXPECT_EQ(a, KeywordFilter({VerdictKind::lowShare, VerdictKind::behind}, "US", "x"));
    EXPECT_NE(a, KeywordFilter(KeywordFilter::defaultKinds(), std::nullopt, "x"));
    EXPECT_NE(a, KeywordFilter(KeywordFilter::defaultKinds(), "US", "x "));
}

TEST(KeywordFilterCountries, DistinctAndSorted) {
    std::vector<KeywordRankStatus> statuses = {
        status(1, "a", RankVerdict::leading(), "US"), status(2, "b", RankVerdict::leading(), "DE"),
        status(3, "c", RankVerdict::leading(), "US"), status(4, "d", RankVerdict::leading(), std::nullopt),
        status(5, "e", RankVerdict::leading(), "at"),
    };
    // Plain scalar order: upper case before lower case.
    EXPECT_EQ(KeywordFilter::countries(statuses), (std::vector<std::string>{"DE", "US", "at"}));
}

TEST(ShareFormat, Text) {
    struct Case {
        std::optional<double> low;
        std::optional<double> high;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 0.4, "\u2013"}, {0.4, std::nullopt, "\u2013"}, {0.333, 0.334, "33%"},
        {0.125, 0.2, "13\u201320%"},   {0, 1, "0\u2013100%"},         {0.5, 0.5, "50%"},
        {0.1, 0.204, "10\u201320%"},   {0.005, 0.014, "1%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ShareFormat::text(c.low, c.high), c.expected);
    }
}

}  // namespace
}  // namespace zentor
