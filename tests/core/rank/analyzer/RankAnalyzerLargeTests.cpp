#include "ZentorCore/rank/RankAnalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zentor {
namespace {

// Keyword `id`'s own data in a large account: the keyword, its search-term rows and the
// impression-share rows of its term, in one country or (every fifth keyword) two. Keywords
// 6000 apart have the same text and numbers (as one keyword in two ad groups), so their
// statuses tie in the analyzer's order and must keep the keywords' order.
struct LargeAccountKeywordData {
    Keyword keyword;
    std::vector<SearchTermRow> searchTerms;
    std::vector<ImpressionShareRow> shares;
};

LargeAccountKeywordData largeAccountKeyword(std::int64_t id) {
    const std::int64_t n = id % 6000;
    LargeAccountKeywordData data;
    data.keyword.id = id;
    data.keyword.text = "term " + std::to_string(n);
    data.keyword.matchType = n % 2 == 0 ? "EXACT" : "BROAD";
    data.keyword.campaignId = 1;
    data.keyword.adGroupId = 1;
    std::vector<std::string> countries{n % 2 == 0 ? "US" : "GB"};
    if (n % 5 == 0) countries.push_back("DE");
    for (const auto& country : countries) {
        SearchTermRow row;
        row.metadata = SearchTermRow::Metadata{
            1,      1,       data.keyword.text,
            "AUTO", country, SearchTermRow::KeywordRef{id, data.keyword.text, "EXACT", 1, std::nullopt}};
        row.totalMetrics = ReportMetrics{Money("1.25", "USD"), n % 50, n % 7, n % 3, std::nullopt};
        data.searchTerms.push_back(row);
        ImpressionShareRow share;
        share.searchTerm = data.keyword.text;
        share.countryOrRegion = country;
        share.rank = n % 9 + 1;
        share.highImpressionShare = static_cast<double>(n % 10) / 10.0;
        share.day = "2025-06-10";
        data.shares.push_back(share);
    }
    return data;
}

AnalyzerInput largeAccountInput(const std::vector<LargeAccountKeywordData>& parts) {
    AnalyzerInput input;
    Campaign campaign;
    campaign.id = 1;
    campaign.name = "Campaign";
    input.campaigns = {campaign};
    AdGroup group;
    group.id = 1;
    group.name = "Group";
    input.adGroups = {group};
    for (const auto& part : parts) {
        input.keywords.push_back(part.keyword);
        input.searchTerms.insert(input.searchTerms.end(), part.searchTerms.begin(), part.searchTerms.end());
        input.impressionShare.insert(input.impressionShare.end(), part.shares.begin(), part.shares.end());
    }
    return input;
}

// A large account is analysed in runs of keywords side by side; the result must be the one
// each keyword gets on its own, in the analyzer's one order (priority, then text, then
// country).
TEST(RankAnalyzerLargeAccount, AnalysingInRunsGivesEachKeywordsOwnStatusesInOrder) {
    std::vector<LargeAccountKeywordData> parts;
    for (std::int64_t id = 1; id <= 12000; ++id) parts.push_back(largeAccountKeyword(id));

    std::vector<KeywordRankStatus> expected;
    for (const auto& part : parts) {
        std::vector<KeywordRankStatus> own = RankAnalyzer::analyze(largeAccountInput({part}));
        expected.insert(expected.end(), own.begin(), own.end());
    }
    std::stable_sort(expected.begin(), expected.end(), [](const KeywordRankStatus& a, const KeywordRankStatus& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        if (a.text != b.text) return a.text < b.text;
        return a.country.value_or("") < b.country.value_or("");
    });

    std::vector<KeywordRankStatus> statuses = RankAnalyzer::analyze(largeAccountInput(parts));

    ASSERT_EQ(statuses.size(), 12000u + 2400u);
    EXPECT_TRUE(statuses == expected);
}

}  // namespace
}  // namespace zentor
