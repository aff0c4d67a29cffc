#include "ZentorCore/rank/RankAnalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

using std::nullopt;
using std::optional;
using std::string;

Keyword keyword(std::int64_t id, string text, string matchType = "EXACT", optional<std::int64_t> campaignId = 100,
                optional<std::int64_t> adGroupId = 200) {
    Keyword k;
    k.id = id;
    k.text = std::move(text);
    k.matchType = std::move(matchType);
    k.campaignId = campaignId;
    k.adGroupId = adGroupId;
    return k;
}

SearchTermRow termRow(std::int64_t keywordId, optional<string> term, optional<string> country,
                      optional<std::int64_t> impressions, std::int64_t taps = 0,
                      optional<std::int64_t> tapInstalls = nullopt, optional<std::int64_t> totalInstalls = nullopt,
                      optional<string> spend = nullopt) {
    SearchTermRow row;
    SearchTermRow::Metadata metadata;
    metadata.searchTermText = std::move(term);
    metadata.countryOrRegion = std::move(country);
    SearchTermRow::KeywordRef ref;
    ref.id = keywordId;
    metadata.keyword = ref;
    row.metadata = metadata;
    ReportMetrics metrics;
    metrics.impressions = impressions;
    metrics.taps = taps;
    metrics.tapInstalls = tapInstalls;
    metrics.totalInstalls = totalInstalls;
    if (spend) metrics.localSpend = Money(*spend, "USD");
    row.totalMetrics = metrics;
    return row;
}

ImpressionShareRow shareRow(string term, string country, optional<std::int64_t> rank, optional<double> high = 0.9,
                            optional<std::int64_t> popularity = nullopt, optional<string> day = "2025-06-10",
                            optional<double> low = nullopt) {
    ImpressionShareRow row;
    row.searchTerm = std::move(term);
    row.countryOrRegion = std::move(country);
    row.rank = rank;
    row.highImpressionShare = high;
    row.lowImpressionShare = low;
    row.searchPopularity1to5 = popularity;
    row.day = std::move(day);
    return row;
}

Campaign campaign(std::int64_t id, string name, optional<std::vector<string>> countries = nullopt) {
    Campaign c;
    c.id = id;
    c.name = std::move(name);
    c.targetCountries = std::move(countries);
    return c;
}

AdGroup adGroup(std::int64_t id, string name, optional<Money> defaultBid = nullopt) {
    AdGroup g;
    g.id = id;
    g.name = std::move(name);
    if (defaultBid) {
        BidStrategy strategy;
        strategy.bid = defaultBid;
        g.bidStrategy = strategy;
    }
    return g;
}

RankRules rules(double threshold = 0.5, std::int64_t minImpressions = 0, std::int64_t target = 1) {
    return RankRules(target, 1, threshold, minImpressions);
}

std::vector<string> countriesOf(const std::vector<KeywordRankStatus>& statuses) {
    std::vector<string> out;
    for (const auto& s : statuses) out.push_back(s.country.value_or("-"));
    return out;
}

std::vector<string> termsOf(const KeywordRankStatus& status) {
    std::vector<string> out;
    for (const auto& t : status.matchedTerms) out.push_back(t.term);
    return out;
}

TEST(RankAnalyzer, Normalize) {
    EXPECT_EQ(RankAnalyzer::normalize(" Photo   Editor\t"), "photo editor");
    EXPECT_EQ(RankAnalyzer::normalize(" \t\n "), "");
    EXPECT_EQ(RankAnalyzer::normalize("A\u00A0B\u2003C\nD"), "a b c d");
    EXPECT_EQ(RankAnalyzer::normalize("\u00C9DITEUR  Photo"), "\u00E9diteur photo");
    // Canonically equivalent texts become the same text.
    EXPECT_EQ(RankAnalyzer::normalize("Cafe\u0301"), RankAnalyzer::normalize("caf\u00E9"));
}

// One exact keyword, one search-term row in the US and one impression-share row for its text:
// the verdict rules and the priority formula.
TEST(RankAnalyzer, VerdictsAndPriorities) {
    struct Case {
        const char* name;
        RankRules rules;
        optional<std::int64_t> rank;
        optional<double> high;
        optional<std::int64_t> popularity;
        std::int64_t impressions;
        RankVerdict verdict;
        double priority;
    };
    const std::vector<Case> cases = {
        {"behind", rules(), 3, 0.4, 4, 50, RankVerdict::behind(3), 62},
        {"low share", rules(), 1, 0.3, 2, 50, RankVerdict::lowShare(), 34},
        {"far behind, gap capped at 10", rules(), 14, nullopt, nullopt, 50, RankVerdict::behind(14), 70},
        {"share equal to threshold leads", rules(), 1, 0.5, 3, 50, RankVerdict::leading(), 0},
        {"no high share with threshold 0 leads", rules(0), 1, nullopt, nullopt, 50, RankVerdict::leading(), 0},
        {"no high share with threshold 0.5 is low", rules(0.5), 1, nullopt, 1, 50, RankVerdict::lowShare(), 30},
        {"no rank is no data", rules(), nullopt, 0.1, 5, 50, RankVerdict::noData(), -1},
        {"too few impressions wins over leading", rules(0.5, 10), 1, 1.0, 5, 9, RankVerdict::noData(), -1},
        {"too few impressions wins over behind", rules(0.5, 10), 4, 0.1, 5, 9, RankVerdict::noData(), -1},
        {"enough impressions", rules(0.5, 10), 4, 0.1, 5, 10, RankVerdict::behind(4), 18 + 15 + 50},
        {"target rank 3 holds rank 2", rules(0.5, 0, 3), 2, 0.9, 5, 50, RankVerdict::leading(), 0},
        {"target rank 3, rank 5 behind", rules(0.5, 0, 3), 5, 0.2, nullopt, 50, RankVerdict::behind(5), 16 + 10},
        {"low share below target counts no gap", rules(0.5, 0, 3), 1, 0.25, nullopt, 50, RankVerdict::lowShare(), 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyzerInput input;
        input.keywords = {keyword(1, "photo editor")};
        input.searchTerms = {termRow(1, "photo editor", "US", c.impressions)};
        input.impressionShare = {shareRow("photo editor", "US", c.rank, c.high, c.popularity, "2025-06-10", 0.05)};
        input.rules = c.rules;
        auto statuses = RankAnalyzer::analyze(input);
        ASSERT_EQ(statuses.size(), 1u);
        const auto& s = statuses[0];
        EXPECT_EQ(s.verdict, c.verdict);
        EXPECT_DOUBLE_EQ(s.priority, c.priority);
        // The ranked term's numbers stay in the status whatever the verdict.
        EXPECT_EQ(s.rankedTerm, "photo editor");
        EXPECT_EQ(s.rank, c.rank);
        EXPECT_EQ(s.highShare, c.high);
        EXPECT_EQ(s.lowShare, 0.05);
        EXPECT_EQ(s.popularity, c.popularity);
        EXPECT_EQ(s.impressions, c.impressions);
    }
}

TEST(RankAnalyzer, ExactKeywordWithoutSearchTermsGetsEveryRankedCountry) {
    AnalyzerInput input;
    input.keywords = {keyword(1, "Photo Editor", "EXACT", nullopt)};
    input.impressionShare = {shareRow("photo editor", "US", 1, 0.9), shareRow("photo editor", "DE", 1, 0.9)};
    input.rules = rules();
    auto statuses = RankAnalyzer::analyze(input);
    EXPECT_EQ(countriesOf(statuses), (std::vector<string>{"DE", "US"}));
    for (const auto& s : statuses) {
        EXPECT_EQ(s.impressions, 0);
        EXPECT_EQ(s.rankedTerm, "photo editor");
        ASSERT_EQ(s.matchedTerms.size(), 1u);
        EXPECT_EQ(s.matchedTerms[0].impressions, 0);
        EXPECT_EQ(s.verdict, RankVerdict::leading());
    }
}

TEST(RankAnalyzer, KeywordWithoutAnyDataGetsOneStatusWithoutCountry) {
    AnalyzerInput input;
    input.keywords = {keyword(1, "nothing here")};
    input.rules = rules();
    auto statuses = RankAnalyzer::analyze(input);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_FALSE(statuses[0].country.has_value());
    EXPECT_TRUE(statuses[0].matchedTerms.empty());
    EXPECT_FALSE(statuses[0].rankedTerm.has_value());
    EXPECT_EQ(statuses[0].verdict, RankVerdict::noData());
    EXPECT_EQ(statuses[0].priority, -1);
    EXPECT_EQ(statuses[0].rowId(), "1|");
}

TEST(RankAnalyzer, ChoiceOfTheRankedTerm) {
    struct Case {
        const char* name;
        string keywordText;
        string matchType;
        std::vector<SearchTermRow> rows;
        std::vector<ImpressionShareRow> shares;
        optional<string> rankedTerm;
        RankVerdict verdict;
        std::vector<string> matched;
    };
    const std::vector<Case> cases = {
        {"exact keyword ranks its own text whatever the impressions",
         "Photo  Editor",
         "EXACT",
         {termRow(1, "photo editor", "US", 5), termRow(1, "photo editor free", "US", 500)},
         {shareRow("photo editor", "US", 4), shareRow("photo editor free", "US", 1)},
         "photo editor",
         RankVerdict::behind(4),
         {"photo editor free", "photo editor"}},
        {"exact keyword without a ranked own term has none",
         "photo editor",
         "EXACT",
         {termRow(1, "photo editor free", "US", 500)},
         {shareRow("photo editor free", "US", 1)},
         nullopt,
         RankVerdict::noData(),
         {"photo editor free"}},
        {"lower-case match type is exact",
         "photo editor",
         "exact",
         {termRow(1, "photo editor free", "US", 500)},
         {shareRow("photo editor free", "US", 1), shareRow("photo editor", "US", 2)},
         "photo editor",
         RankVerdict::behind(2),
         {"photo editor free", "photo editor"}},
        {"broad keyword ranks the term with most impressions",
         "photo",
         "BROAD",
         {termRow(1, "photo editor", "US", 5), termRow(1, "Photo  App", "US", 50)},
         {shareRow("photo editor", "US", 1), shareRow("photo app", "US", 3)},
         "photo app",
         RankVerdict::behind(3),
         {"photo app", "photo editor"}},
        {"broad keyword keeps an unranked first term",
         "photo",
         "BROAD",
         {termRow(1, "photo editor", "US", 5), termRow(1, "photo app", "US", 50)},
         {shareRow("photo editor", "US", 2), shareRow("photo app", "US", nullopt)},
         "photo app",
         RankVerdict::noData(),
         {"photo app", "photo editor"}},
        {"impressions of one term add up over rows",
         "photo",
         "BROAD",
         {termRow(1, "photo app", "US", 30), termRow(1, "photo editor", "US", 40), termRow(1, "PHOTO APP", "US", 20)},
         {shareRow("photo editor", "US", 2), shareRow("photo app", "US", 5)},
         "photo app",
         RankVerdict::behind(5),
         {"photo app", "photo editor"}},
        {"unmatched terms are left out; the own term takes part with 0",
         "photo",
         "BROAD",
         {termRow(1, "photo free", "US", 30)},
         {shareRow("photo", "US", 1)},
         "photo",
         RankVerdict::leading(),
         {"photo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyzerInput input;
        input.keywords = {keyword(1, c.keywordText, c.matchType)};
        input.searchTerms = c.rows;
        input.impressionShare = c.shares;
        input.rules = rules();
        auto statuses = RankAnalyzer::analyze(input);
        ASSERT_EQ(statuses.size(), 1u);
        EXPECT_EQ(statuses[0].rankedTerm, c.rankedTerm);
        EXPECT_EQ(statuses[0].verdict, c.verdict);
        EXPECT_EQ(termsOf(statuses[0]), c.matched);
    }
}

TEST(RankAnalyzer, MatchedTermTieOrder) {
    AnalyzerInput input;
    input.keywords = {keyword(1, "zzz", "BROAD")};
    input.searchTerms = {termRow(1, "t5", "US", 10), termRow(1, "t2", "US", 10), termRow(1, "tnone", "US", 10),
                         termRow(1, "t3", "US", 10), termRow(1, "b3", "US", 10), termRow(1, "top", "US", 11)};
    input.impressionShare = {shareRow("t5", "US", 5), shareRow("t2", "US", 2), shareRow("tnone", "US", nullopt),
                             shareRow("t3", "US", 3), shareRow("b3", "US", 3), shareRow("top", "US", 9)};
    input.rules = rules();
    auto statuses = RankAnalyzer::analyze(input);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(termsOf(statuses[0]), (std::vector<string>{"top", "t2", "b3", "t3", "t5", "tnone"}));
}

TEST(RankAnalyzer, LatestWeekWins) {
    struct Case {
        const char* name;
        std::vector<ImpressionShareRow> shares;
        std::int64_t expectedRank;
    };
    auto weekRow = [](const char* week, std::int64_t rank) {
        ImpressionShareRow row = shareRow("photo", "US", rank, 0.9, nullopt, nullopt);
        row.week = week;
        return row;
    };
    const std::vector<Case> cases = {
        {"later week last", {weekRow("2024-05-05", 7), weekRow("2024-05-12", 2)}, 2},
        {"later week first", {weekRow("2024-05-12", 2), weekRow("2024-05-05", 7)}, 2},
        {"same week: the later row", {weekRow("2024-05-12", 2), weekRow("2024-05-12", 6)}, 6},
        {"days too",
         {shareRow("photo", "US", 4, 0.9, nullopt, "2024-05-13"),
          shareRow("photo", "US", 8, 0.9, nullopt, "2024-05-12")},
         4},
        {"terms and countries normalised",
         {shareRow("  PHOTO ", "us", 3), shareRow("photo", "US", 5, 0.9, nullopt, "2024-01-01")},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyzerInput input;
        input.keywords = {keyword(1, "photo")};
        input.impressionShare = c.shares;
        input.rules = rules();
        auto statuses = RankAnalyzer::analyze(input);
        ASSERT_EQ(statuses.size(), 1u);
        EXPECT_EQ(statuses[0].rank, c.expectedRank);
    }
}

TEST(RankAnalyzer, CountryLimits) {
    struct Case {
        const char* name;
        std::vector<Campaign> campaigns;
        std::vector<SearchTermRow> rows;
        std::vector<string> inputCountries;
        std::vector<string> expected;
    };
    // The term is ranked in US, DE and FR.
    const std::vector<Case> cases = {
        {"campaign targets us (any case)", {campaign(100, "C", std::vector<string>{"us"})}, {}, {}, {"US"}},
        {"campaign targets two", {campaign(100, "C", std::vector<string>{"FR", "De"})}, {}, {}, {"DE", "FR"}},
        {"campaign without targets keeps the row countries",
         {campaign(100, "C")},
         {termRow(1, "photo", "gb", 4), termRow(1, "photo", "DE", 4)},
         {},
         {"DE", "GB"}},
        {"campaign with empty targets keeps the row countries",
         {campaign(100, "C", std::vector<string>{})},
         {termRow(1, "photo", "FR", 4)},
         {},
         {"FR"}},
        {"campaign without targets and without rows", {campaign(100, "C")}, {}, {}, {"-"}},
        {"campaign not in the input: no filter",
         {campaign(999, "Other", std::vector<string>{"US"})},
         {termRow(1, "photo", "JP", 1)},
         {},
         {"DE", "FR", "JP", "US"}},
        {"input countries limit", {}, {}, {"de", "us"}, {"DE", "US"}},
        {"input countries without data", {}, {}, {"IT"}, {"-"}},
        {"both limits", {campaign(100, "C", std::vector<string>{"US", "FR"})}, {}, {"fr", "DE"}, {"FR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyzerInput input;
        input.keywords = {keyword(1, "photo")};
        input.campaigns = c.campaigns;
        input.searchTerms = c.rows;
        input.impressionShare = {shareRow("photo", "US", 1), shareRow("photo", "DE", 1), shareRow("photo", "FR", 1)};
        input.countries = c.inputCountries;
        input.rules = rules();
        auto countries = countriesOf(RankAnalyzer::analyze(input));
        std::sort(countries.begin(), countries.end());  // a country without rank sorts later
        EXPECT_EQ(countries, c.expected);
    }
}

TEST(RankAnalyzer, CountryLessStatusIsNoData) {
    AnalyzerInput input;
    input.keywords = {keyword(1, "photo")};
    input.searchTerms = {termRow(1, "photo", "US", 40)};
    input.impressionShare = {shareRow("photo", "US", 1)};
    input.countries = {"de"};
    input.rules = rules();
    auto statuses = RankAnalyzer::analyze(input);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_FALSE(statuses[0].country.has_value());
    EXPECT_EQ(statuses[0].verdict, RankVerdict::noData());
    EXPECT_TRUE(statuses[0].matchedTerms.empty());
    EXPECT_EQ(statuses[0].impressions, 40);  // every row counts towards the country-less status
}

TEST(RankAnalyzer, SumsPerCountry) {
    AnalyzerInput input;
    input.keywords = {keyword(1, "photo", "BROAD"), keyword(2, "video")};
    input.searchTerms = {
        termRow(1, "photo", "US", 10, 2, 1, 3, "1.10"),
        termRow(1, "photo app", "us", 5, 1, 4, nullopt, "0.20"),
        termRow(1, "photo", "DE", 7, 1, nullopt, nullopt, "abc"),  // unreadable spend counts 0
        termRow(1, "photo", nullopt, 100, 10, 1, 1, "2.00"),       // no country: every status
        termRow(2, "photo", "US", 1000, 1000),                     // another keyword
    };
    // A row without metrics adds nothing; a row without keyword plays no part.
    SearchTermRow bare = termRow(1, "photo", "US", 0);
    bare.totalMetrics.reset();
    input.searchTerms.push_back(bare);
    SearchTermRow orphan = termRow(1, "photo", "US", 999);
    orphan.metadata->keyword->id.reset();
    input.searchTerms.push_back(orphan);
    input.impressionShare = {shareRow("photo", "US", 1), shareRow("photo", "DE", 1)};
    input.rules = rules();

    auto statuses = RankAnalyzer::analyze(input);
    std::vector<KeywordRankStatus> photo;
    for (const auto& s : statuses) {
        if (s.keywordId == 1) photo.push_back(s);
    }
    ASSERT_EQ(countriesOf(photo), (std::vector<string>{"DE", "US"}));
    const auto& de = photo[0];
    const auto& us = photo[1];
    EXPECT_EQ(us.impressions, 115);
    EXPECT_EQ(us.taps, 13);
    EXPECT_EQ(us.installs, 3 + 4 + 1);  // total installs when present, else tap installs
    EXPECT_EQ(us.spend, Decimal::parse("3.30").value());
    EXPECT_EQ(de.impressions, 107);
    EXPECT_EQ(de.taps, 11);
    EXPECT_EQ(de.installs, 1);
    EXPECT_EQ(de.spend, Decimal::parse("2").value());
    // The country-less row's term impressions join every country's matched terms.
    ASSERT_FALSE(us.matchedTerms.empty());
    EXPECT_EQ(us.matchedTerms[0].term, "photo");
    EXPECT_EQ(us.matchedTerms[0].impressions, 110);
}

TEST(RankAnalyzer, SharedKeywordFields) {
    AnalyzerInput input;
    Keyword own = keyword(1, "own bid", "EXACT", 100, 200);
    own.bid = Money("0.80", "USD");
    own.creationTime = "2024-01-01T10:00:00.000";
    own.modificationTime = "2024-02-01T10:00:00.000";
    Keyword inherits = keyword(2, "inherits", "EXACT", 100, 200);
    Keyword noBid = keyword(3, "no bid", "EXACT", 100, 201);
    Keyword lost = keyword(4, "lost", "EXACT", 101, 202);
    input.keywords = {own, inherits, noBid, lost};
    input.campaigns = {campaign(100, "First"), campaign(100, "Duplicate")};
    input.adGroups = {adGroup(200, "Group", Money("1.25", "USD")), adGroup(200, "Duplicate"), adGroup(201, "Plain")};
    input.suggestedBids = {{1, Decimal::parse("1.2").value()}};
    input.rules = rules();

    auto statuses = RankAnalyzer::analyze(input);
    ASSERT_EQ(statuses.size(), 4u);
    auto byId = [&](std::int64_t id) {
        for (const auto& s : statuses) {
            if (s.keywordId == id) return s;
        }
        return KeywordRankStatus{};
    };
    KeywordRankStatus s1 = byId(1);
    EXPECT_EQ(s1.currentBid, Money("0.80", "USD"));
    EXPECT_FALSE(s1.bidInherited);
    EXPECT_EQ(s1.campaignName, "First");
    EXPECT_EQ(s1.adGroupName, "Group");
    EXPECT_EQ(s1.suggestedBid, Decimal::parse("1.2").value());
    EXPECT_EQ(s1.createdAt, "2024-01-01T10:00:00.000");
    EXPECT_EQ(s1.modifiedAt, "2024-02-01T10:00:00.000");
    KeywordRankStatus s2 = byId(2);
    EXPECT_EQ(s2.currentBid, Money("1.25", "USD"));
    EXPECT_TRUE(s2.bidInherited);
    EXPECT_FALSE(s2.suggestedBid.has_value());
    KeywordRankStatus s3 = byId(3);
    EXPECT_FALSE(s3.currentBid.has_value());
    EXPECT_FALSE(s3.bidInherited);
    EXPECT_EQ(s3.adGroupName, "Plain");
    KeywordRankStatus s4 = byId(4);
    EXPECT_FALSE(s4.campaignName.has_value());
    EXPECT_FALSE(s4.adGroupName.has_value());
    EXPECT_EQ(s4.campaignId, 101);
    EXPECT_EQ(s4.adGroupId, 202);
}

TEST(RankAnalyzer, FinalOrder) {
    AnalyzerInput input;
    // "b" and "a" are behind at priority 62 in the US; "c" (three keywords in the campaign,
    // one outside it) and "d" lead at 0 in the campaign's US and DE; "aa" has no data (-1).
    input.keywords = {keyword(1, "b"),
                      keyword(2, "a"),
                      keyword(3, "c"),
                      keyword(4, "d"),
                      keyword(5, "c"),
                      keyword(6, "c"),
                      keyword(7, "c", "EXACT", 555),
                      keyword(8, "aa")};
    input.impressionShare = {shareRow("b", "US", 3, 0.4, 4), shareRow("a", "US", 3, 0.4, 4),
                             shareRow("c", "US", 1, 0.9), shareRow("c", "DE", 1, 0.9), shareRow("d", "US", 1, 0.9)};
    input.campaigns = {campaign(100, "C", std::vector<string>{"US", "DE"})};
    input.rules = rules();

    auto statuses = RankAnalyzer::analyze(input);
    std::vector<string> order;
    for (const auto& s : statuses) order.push_back(s.rowId());
    // Higher priority first; then text; then country; equal keys keep keyword input order.
    EXPECT_EQ(order, (std::vector<string>{"2|US", "1|US", "3|DE", "5|DE", "6|DE", "7|DE", "3|US", "5|US", "6|US",
                                          "7|US", "4|US", "8|"}));
    EXPECT_EQ(statuses.front().priority, 62);
    EXPECT_EQ(statuses.back().priority, -1);
}

TEST(RankAnalyzer, NoCountrySortsFirstAmongEqualTexts) {
    AnalyzerInput input;
    input.keywords = {keyword(1, "x", "EXACT", 100), keyword(2, "x", "EXACT", 200)};
    input.campaigns = {campaign(100, "C")};  // found, no targets, no rows: no country
    input.impressionShare = {shareRow("x", "US", nullopt), shareRow("x", "DE", nullopt)};
    input.rules = rules();
    auto statuses = RankAnalyzer::analyze(input);
    std::vector<string> order;
    for (const auto& s : statuses) order.push_back(s.rowId());
    EXPECT_EQ(order, (std::vector<string>{"1|", "2|DE", "2|US"}));
}

// Canonically equivalent texts are one keyword text: however each keyword spells it, their
// countries come in country order, not grouped by spelling.
TEST(RankAnalyzer, FinalOrderComparesComposedTexts) {
    struct Case {
        const char* name;
        string first;   // keyword 1, targeting FR and US
        string second;  // keyword 2, targeting DE and GB
    };
    const string cafeComposed = "caf\xC3\xA9";                               // é as U+00E9
    const string cafeDecomposed = "cafe\xCC\x81";                            // e and U+0301
    const string angstromComposed = "\xC3\x85ngstr\xC3\xB6m";                // U+00C5, U+00F6
    const string angstromDecomposed = "A\xCC\x8Angstro\xCC\x88m";            // A U+030A, o U+0308
    const string hangulComposed = "\xED\x95\x9C";                            // U+D55C
    const string hangulDecomposed = "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB";  // U+1112 U+1161 U+11AB
    const std::vector<Case> cases = {
        {"decomposed, composed", cafeDecomposed, cafeComposed},
        {"composed, decomposed", cafeComposed, cafeDecomposed},
        {"both composed", cafeComposed, cafeComposed},
        {"two accents", angstromDecomposed, angstromComposed},
        {"Hangul syllable and jamo", hangulComposed, hangulDecomposed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyzerInput input;
        input.keywords = {keyword(1, c.first, "EXACT", 100), keyword(2, c.second, "EXACT", 101)};
        input.campaigns = {campaign(100, "A", std::vector<string>{"FR", "US"}),
                           campaign(101, "B", std::vector<string>{"DE", "GB"})};
        for (const char* country : {"DE", "FR", "GB", "US"})
            input.impressionShare.push_back(shareRow(c.second, country, 1));
        input.rules = rules();

        auto statuses = RankAnalyzer::analyze(input);
        std::vector<string> order;
        for (const auto& s : statuses) order.push_back(s.rowId());
        EXPECT_EQ(order, (std::vector<string>{"2|DE", "1|FR", "2|GB", "1|US"}));
    }
}

}  // namespace
}  // namespace zentor
