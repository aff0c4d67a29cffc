#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/rank/KeywordRows.h"
#include "ZentorCore/text/NameMasker.h"
#include "tests/helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

KeywordRankStatus rowStatus(std::int64_t id, std::string text, RankVerdict verdict,
                            std::optional<std::string> country = "US") {
    KeywordRankStatus s;
    s.keywordId = id;
    s.text = std::move(text);
    s.matchType = "EXACT";
    s.verdict = verdict;
    s.country = std::move(country);
    return s;
}

std::vector<std::int64_t> rowKeywordIds(const std::vector<KeywordRow>& rows) {
    std::vector<std::int64_t> ids;
    for (const auto& row : rows) ids.push_back(row.status->keywordId);
    return ids;
}

std::vector<std::int64_t> sortedIds(const std::vector<KeywordRankStatus>& statuses, KeywordSortOrder order,
                                    const StatusAliasFunction& aliases = {}) {
    PreparedKeywordRows prepared(statuses, aliases);
    KeywordFilter everything(std::set<VerdictKind>(allVerdictKinds().begin(), allVerdictKinds().end()), {}, "");
    return rowKeywordIds(prepared.rows(everything, {}, {}, order));
}

TEST(KeywordRowKeysTest, NumberKeysOfMissingValues) {
    KeywordRankStatus bare = rowStatus(1, "a", RankVerdict::noData());
    EXPECT_EQ(KeywordRowKeys::rankOrder(bare), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(KeywordRowKeys::shareValue(bare), -1.0);
    EXPECT_EQ(KeywordRowKeys::popularityValue(bare), 0);
    EXPECT_EQ(KeywordRowKeys::bidValue(bare), -1.0);
    EXPECT_EQ(KeywordRowKeys::suggestedValue(bare), -1.0);
    EXPECT_EQ(KeywordRowKeys::verdictOrder(bare), 3);

    KeywordRankStatus bid = bare;
    bid.currentBid = Money("1.25", "USD");
    EXPECT_EQ(KeywordRowKeys::bidValue(bid), 1.25);
    bid.currentBid = Money("n/a", "USD");
    EXPECT_EQ(KeywordRowKeys::bidValue(bid), 0.0);
    EXPECT_EQ(KeywordRowKeys::verdictOrder(rowStatus(1, "a", RankVerdict::behind(4))), 0);
    EXPECT_EQ(KeywordRowKeys::verdictOrder(rowStatus(1, "a", RankVerdict::lowShare())), 1);
    EXPECT_EQ(KeywordRowKeys::verdictOrder(rowStatus(1, "a", RankVerdict::leading())), 2);
}

TEST(KeywordRowsSortTest, BidWithoutValueBeforeUnreadableBid) {
    auto noBid = rowStatus(1, "a", RankVerdict::noData());
    auto unreadable = rowStatus(2, "b", RankVerdict::noData());
    unreadable.currentBid = Money("abc", "USD");
    auto real = rowStatus(3, "c", RankVerdict::noData());
    real.currentBid = Money("0.50", "USD");
    EXPECT_EQ(sortedIds({real, unreadable, noBid}, {{KeywordSortKey::bid, false}}),
              (std::vector<std::int64_t>{1, 2, 3}));
}

TEST(KeywordRowsSortTest, UnrankedLastByRankAscendingButFirstWithinVerdictByDefault) {
    auto ranked5 = rowStatus(1, "a", RankVerdict::behind(5));
    ranked5.rank = 5;
    auto ranked2 = rowStatus(2, "b", RankVerdict::behind(2));
    ranked2.rank = 2;
    auto unranked = rowStatus(3, "c", RankVerdict::behind(9));
    auto leading = rowStatus(4, "d", RankVerdict::leading());
    leading.rank = 1;
    std::vector<KeywordRankStatus> statuses{ranked5, ranked2, unranked, leading};

    EXPECT_EQ(sortedIds(statuses, {{KeywordSortKey::rank, false}}), (std::vector<std::int64_t>{4, 2, 1, 3}));
    EXPECT_EQ(sortedIds(statuses, defaultKeywordSortOrder()), (std::vector<std::int64_t>{3, 1, 2, 4}));
}

TEST(KeywordRowsSortTest, TiesKeepTheCheckOrder) {
    std::vector<KeywordRankStatus> statuses;
    for (std::int64_t id : {5, 3, 9, 1}) statuses.push_back(rowStatus(id, "same", RankVerdict::lowShare()));
    EXPECT_EQ(sortedIds(statuses, {{KeywordSortKey::keyword, false}, {KeywordSortKey::verdict, true}}),
              (std::vector<std::int64_t>{5, 3, 9, 1}));
    EXPECT_EQ(sortedIds(statuses, {}), (std::vector<std::int64_t>{5, 3, 9, 1}));
}

TEST(KeywordRowsSortTest, KeywordsCompareNaturallyIgnoringCase) {
    ScopedICULocale locale("en_US");
    std::vector<KeywordRankStatus> statuses{rowStatus(1, "item 10", RankVerdict::noData()),
                                            rowStatus(2, "Item 2", RankVerdict::noData()),
                                            rowStatus(3, "apple", RankVerdict::noData())};
    EXPECT_EQ(sortedIds(statuses, {{KeywordSortKey::keyword, false}}), (std::vector<std::int64_t>{3, 2, 1}));
    EXPECT_EQ(sortedIds(statuses, {{KeywordSortKey::keyword, true}}), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST(KeywordRowsSortTest, HiddenNamesSortByPlaceholderNumbers) {
    // The real names would sort the other way round.
    std::vector<KeywordRankStatus> statuses{rowStatus(1, "aaa", RankVerdict::noData()),
                                            rowStatus(2, "zzz", RankVerdict::noData())};
    StatusAliasFunction aliases = [](const KeywordRankStatus& status) {
        return StatusAliases{status.keywordId == 1 ? "Keyword 10" : "Keyword 2", "", ""};
    };
    EXPECT_EQ(sortedIds(statuses, {{KeywordSortKey::keyword, false}}, aliases), (std::vector<std::int64_t>{2, 1}));
}

TEST(KeywordRowsFilterTest, MatchesKeywordFilterAndFindsPlaceholders) {
    std::vector<KeywordRankStatus> statuses{rowStatus(1, "photo editor", RankVerdict::behind(3), "US"),
                                            rowStatus(2, "video maker", RankVerdict::leading(), "de"),
                                            rowStatus(3, "collage", RankVerdict::lowShare(), std::nullopt),
                                            rowStatus(4, "photo booth", RankVerdict::noData(), "US")};
    StatusAliasFunction aliases = [](const KeywordRankStatus& status) {
        return StatusAliases{"Keyword " + formatInt(status.keywordId), "", ""};
    };
    struct Case {
        KeywordFilter filter;
        std::vector<std::int64_t> expected;
    };
    const std::vector<Case> cases{
        {KeywordFilter(KeywordFilter::defaultKinds(), {}, ""), {1, 3}},
        {KeywordFilter(KeywordFilter::defaultKinds(), "us", ""), {1}},
        {KeywordFilter(KeywordFilter::defaultKinds(), "DE", ""), {}},
        {KeywordFilter({}, {}, "photo"), {1, 4}},
        {KeywordFilter({}, {}, "keyword 2"), {2}},
        {KeywordFilter({VerdictKind::leading}, "DE", ""), {2}},
    };
    PreparedKeywordRows prepared(statuses, aliases);
    for (const auto& c : cases) {
        std::vector<std::int64_t> ids;
        for (std::size_t position : prepared.filtered(c.filter)) ids.push_back(statuses[position].keywordId);
        EXPECT_EQ(ids, c.expected) << c.filter.search << " " << c.filter.country.value_or("-");
        // The same answer as the filter itself, and the same counts.
        std::vector<std::int64_t> reference;
        for (const auto& status : c.filter.apply(statuses, aliases)) reference.push_back(status.keywordId);
        EXPECT_EQ(ids, reference);
        EXPECT_EQ(prepared.counts(c.filter), c.filter.counts(statuses, aliases));
    }
}

TEST(KeywordRowsFilterTest, KeepTestAddsRowsOfOtherKindsButNeverOverridesCountry) {
    std::vector<KeywordRankStatus> statuses{rowStatus(1, "a", RankVerdict::leading(), "US"),
                                            rowStatus(1, "a", RankVerdict::leading(), "DE"),
                                            rowStatus(2, "b", RankVerdict::leading(), "US")};
    PreparedKeywordRows prepared(statuses, {});
    auto keepOne = [](const KeywordRankStatus& status) { return status.keywordId == 1; };
    auto rows = prepared.rows(KeywordFilter(KeywordFilter::defaultKinds(), "US", ""), keepOne, {}, {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id(), "1|US");
}

TEST(KeywordRowsFilterTest, CountsIgnoreKindsButFollowCountryAndSearch) {
    std::vector<KeywordRankStatus> statuses{rowStatus(1, "alpha", RankVerdict::behind(2), "US"),
                                            rowStatus(2, "beta", RankVerdict::leading(), "US"),
                                            rowStatus(3, "alpha two", RankVerdict::leading(), "DE")};
    PreparedKeywordRows prepared(statuses, {});
    const VerdictCounts all = prepared.counts(KeywordFilter({VerdictKind::behind}, {}, ""));
    EXPECT_EQ(all, prepared.counts(KeywordFilter({}, {}, "")));
    EXPECT_EQ(all.behind, 1);
    EXPECT_EQ(all.leading, 2);
    EXPECT_EQ(prepared.counts(KeywordFilter({}, "DE", "")).leading, 1);
    EXPECT_EQ(prepared.counts(KeywordFilter({}, {}, "alpha")).leading, 1);
}

TEST(KeywordRowsFilterTest, RowsCarryTheirTrend) {
    std::vector<KeywordRankStatus> statuses{rowStatus(1, "a", RankVerdict::behind(2), "US"),
                                            rowStatus(2, "b", RankVerdict::behind(2), "US")};
    PreparedKeywordRows prepared(statuses, {});
    std::map<std::string, RankTrend> trends{{"2|US", RankTrend{2, 4}}};
    auto rows = prepared.rows(KeywordFilter(KeywordFilter::defaultKinds(), {}, ""), {}, trends, {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].trend.has_value());
    EXPECT_EQ(rows[1].trend, (RankTrend{2, 4}));
}

TEST(KeywordRowsScaleTest, TwentyThousandRowsFilterAndSort) {
    std::vector<KeywordRankStatus> statuses;
    for (std::int64_t i = 0; i < 20'000; ++i) {
        auto status = rowStatus(i, "keyword " + formatInt(i % 997),
                                i % 3 == 0 ? RankVerdict::behind(i % 50) : RankVerdict::lowShare());
        if (i % 5 != 0) status.rank = i % 50;
        statuses.push_back(std::move(status));
    }
    PreparedKeywordRows prepared(statuses, {});
    auto rows = prepared.rows(KeywordFilter(KeywordFilter::defaultKinds(), {}, ""), {}, {},
                              {{KeywordSortKey::keyword, false}, {KeywordSortKey::rank, true}});
    ASSERT_EQ(rows.size(), statuses.size());
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto& a = *rows[i - 1].status;
        const auto& b = *rows[i].status;
        const std::int64_t na = a.keywordId % 997;
        const std::int64_t nb = b.keywordId % 997;
        ASSERT_LE(na, nb);
        if (na == nb) {
            ASSERT_GE(KeywordRowKeys::rankOrder(a), KeywordRowKeys::rankOrder(b));
        }
    }
}

}  // namespace
}  // namespace zentor
