/*
 * Checks how daily report rows become one series per term and country, how a keyword finds its
 * series, and how that series is put into words. The index is built once from all rows; pick then
 * looks up one keyword and best chooses among several. A series that was found goes on to the text
 * functions, which also need the newest day of the index to tell whether it is out of date. The
 * last test covers the saved choice between last week and this week.
 */
#include "FilesTestSupport.h"
#include "ZentorCore/rank/DailyShareIndex.h"
#include "ZentorCore/rank/KeywordFilter.h"

#include <gtest/gtest.h>

using namespace zentor;
using namespace files_test;

namespace {

// The share bounds have defaults for tests that look only at rank and day. Popularity is fixed,
// which is why the entries expected from these rows end in 3.
ImpressionShareRow row(std::optional<std::string> day, std::optional<std::string> term,
                       std::optional<std::string> country, std::optional<std::int64_t> rank,
                       std::optional<double> low = 0.4, std::optional<double> high = 0.5) {
    ImpressionShareRow r;
    r.day = std::move(day);
    r.searchTerm = std::move(term);
    r.countryOrRegion = std::move(country);
    r.rank = rank;
    r.lowImpressionShare = low;
    r.highImpressionShare = high;
    r.searchPopularity1to5 = 3;
    return r;
}

// Statuses made here share one id, so the lookups tell them apart by text, match type, country and
// terms.
KeywordRankStatus keyword(const char* text, const char* matchType, std::optional<std::string> country,
                          std::optional<std::string> rankedTerm = std::nullopt, std::vector<std::string> matched = {}) {
    KeywordRankStatus s;
    s.keywordId = 1;
    s.text = text;
    s.matchType = matchType;
    s.country = std::move(country);
    s.rankedTerm = std::move(rankedTerm);
    for (auto& term : matched)
        s.matchedTerms.push_back(TermRank{term, 10, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    return s;
}

DailyKeywordShare series(std::vector<DailyShareEntry> days) { return DailyKeywordShare{"t", "US", std::move(days)}; }

}  // namespace

TEST(DailyShareIndexTest, BuildsOneSortedSeriesPerNormalisedTermAndCountry) {
    // Terms and countries are normalised before rows are grouped: "Running  Shoes" with two spaces
    // and "us" joins the series "running shoes|US". A time after the day is ignored, so
    // "2025-06-10T00:00" counts as 10 June. Rows without a term, country or full day are dropped.
    DailyShareIndex index({
        row("2025-06-11", "Running  Shoes", "us", 4),
        row("2025-06-10T00:00", "running shoes", "US", 3),
        row("2025-06-11", "running shoes", "US", 2, 0.6, 0.7),  // same day: later row wins
        row("2025-06-1", "running shoes", "US", 1),             // day too short
        row("2025-06-19", std::nullopt, "US", 1),
        row("2025-06-20", "running shoes", std::nullopt, 1),
        row(std::nullopt, "running shoes", "US", 1),
        row("2025-06-09", "trail", "GB", std::nullopt),
    });
    ASSERT_EQ(index.entries().size(), 2u);
    const auto& shoes = index.entries().at("running shoes|US");
    // Three usable rows give two entries, because two of them share 11 June. The entries are in
    // day order although the rows were not.
    ASSERT_EQ(shoes.size(), 2u);
    EXPECT_EQ(shoes[0], (DailyShareEntry{"2025-06-10", 3, 0.4, 0.5, 3}));
    EXPECT_EQ(shoes[1], (DailyShareEntry{"2025-06-11", 2, 0.6, 0.7, 3}));
    // Dropped rows do not count here either: 19 June has no term and 20 June no country, so the
    // newest day is 11 June.
    EXPECT_EQ(index.newestDay(), "2025-06-11");
    // A missing rank is no reason to drop a row.
    EXPECT_TRUE(index.entries().count("trail|GB"));

    DailyShareIndex empty(std::vector<ImpressionShareRow>{});
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.newestDay());
    EXPECT_FALSE(empty.pick(keyword("running shoes", "EXACT", "US")));
}

TEST(DailyShareIndexTest, PickFollowsTheMatchTypeAndCandidateOrder) {
    DailyShareIndex index({row("2025-06-10", "shoes", "US", 5), row("2025-06-10", "red shoes", "US", 2),
                           row("2025-06-10", "blue shoes", "US", 3)});
    struct Case {
        const char* name;
        KeywordRankStatus status;
        std::optional<std::string> term;
    };
    // An exact keyword looks only at its own term, even when its ranked term has a series. A broad
    // one tries the ranked term, then the matched terms in their order, then its own text. In the
    // second broad case "pink shoes" and "green" have no series, so "blue shoes" is taken. The
    // country must match in every case, and a status without one finds nothing.
    const std::vector<Case> cases = {
        {"exact uses its own term", keyword("Shoes", "EXACT", "us", "red shoes"), "shoes"},
        {"exact without own series", keyword("green shoes", "exact", "US", "red shoes"), std::nullopt},
        {"broad prefers the ranked term", keyword("shoes", "BROAD", "US", "red shoes", {"blue shoes"}), "red shoes"},
        {"broad falls to a matched term", keyword("shoes", "BROAD", "US", "pink shoes", {"green", "blue shoes"}),
         "blue shoes"},
        {"broad falls to its own term", keyword("Shoes", "BROAD", "US", "pink"), "shoes"},
        {"no country", keyword("shoes", "EXACT", std::nullopt), std::nullopt},
        {"other country", keyword("shoes", "EXACT", "GB"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto picked = index.pick(c.status);
        EXPECT_EQ(picked ? std::optional<std::string>(picked->term) : std::nullopt, c.term);
        if (picked) {
            EXPECT_EQ(picked->country, "US");
        }
    }
}

TEST(DailyShareIndexTest, BestPrefersLowerRankThenNewerDay) {
    // Each country has a single day, so rank and day alone decide. DE has the oldest day but the
    // lowest rank, US and GB tie on rank 3 with GB a day newer, and FR and IT have no rank at all.
    DailyShareIndex index({row("2025-06-10", "a", "US", 3), row("2025-06-11", "a", "GB", 3),
                           row("2025-06-09", "a", "DE", 2), row("2025-06-11", "a", "FR", std::nullopt),
                           row("2025-06-11", "a", "IT", std::nullopt)});
    // Makes one exact keyword per country, in the given order, and returns the country of the
    // winning series.
    auto bestCountry = [&](std::vector<std::string> countries) -> std::optional<std::string> {
        std::vector<KeywordRankStatus> statuses;
        for (auto& c : countries) statuses.push_back(keyword("a", "EXACT", c));
        auto best = index.best(statuses);
        return best ? std::optional<std::string>(best->country) : std::nullopt;
    };
    EXPECT_EQ(bestCountry({"US", "GB"}), "GB");
    // The reversed list gives the same winner, so position does not matter when the days differ.
    EXPECT_EQ(bestCountry({"GB", "US"}), "GB");
    EXPECT_EQ(bestCountry({"US", "DE", "GB"}), "DE");
    // Both are equal in rank and day, so the earlier one in the list stays.
    EXPECT_EQ(bestCountry({"FR", "IT"}), "FR");
    // Any rank beats a missing one, even though the day of FR is newer.
    EXPECT_EQ(bestCountry({"FR", "US"}), "US");
    EXPECT_EQ(bestCountry({"JP"}), std::nullopt);
}

TEST(DailyShareTextTest, EntryTexts) {
    EXPECT_EQ((DailyShareEntry{"2025-06-10", 12, 0.4, 0.5, 1}).rankText(), "#12");
    EXPECT_EQ((DailyShareEntry{"2025-06-10", std::nullopt, 0.4, 0.5, 1}).rankText(), "\xE2\x80\x93");
    // The share is shown only together with a rank: the bounds are set here, yet the text is the
    // same dash as for the rank.
    EXPECT_EQ((DailyShareEntry{"2025-06-10", std::nullopt, 0.4, 0.5, 1}).shareText(), "\xE2\x80\x93");
    EXPECT_EQ((DailyShareEntry{"2025-06-10", 1, 0.4, 0.5, 1}).shareText(), ShareFormat::text(0.4, 0.5));

    DailyShareEntry entry{"2025-06-10", std::nullopt, 0.25, std::nullopt, 2};
    // Rank and upper bound are not set and are left out of the JSON. Only the day is shown to be
    // required, by the throw below.
    EXPECT_EQ(entry.toJson(), Json::parse(R"({"day":"2025-06-10","low":0.25,"popularity":2})"));
    EXPECT_EQ(DailyShareEntry::fromJson(entry.toJson()), entry);
    EXPECT_THROW(DailyShareEntry::fromJson(Json::parse(R"({"rank":1})")), JSONDecodingError);
}

TEST(DailyShareTextTest, DayLabelsAndHeaders) {
    struct Case {
        const char* day;
        const char* label;
        const char* weekday;
    };
    // A text that cannot be read as a day comes back unchanged from both functions, as "abc" does.
    const std::vector<Case> cases = {
        {"2025-05-03", "Sat 3 May", "Sat"},
        {"2025-06-01", "Sun 1 Jun", "Sun"},
        {"2025-12-31", "Wed 31 Dec", "Wed"},
        {"abc", "abc", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(DailyShare::dayLabel(c.day), c.label);
        EXPECT_EQ(DailyShare::weekdayLabel(c.day), c.weekday);
    }
    EXPECT_EQ(DailyShare::headerLabel("Rank", std::string("2025-06-10")), "Rank (Tue 10 Jun)");
    // Without a day the header falls back to a general "this wk".
    EXPECT_EQ(DailyShare::headerLabel("Share", std::nullopt), "Share (this wk)");
}

TEST(DailyShareTextTest, OlderPerDayAndTooltip) {
    auto s = series(
        {{"2025-06-09", 2, 0.4, 0.5, 3}, {"2025-06-10", std::nullopt, 0.1, 0.2, 3}, {"2025-06-11", 1, 0.6, 0.7, 3}});
    // The entry for Tuesday has share bounds but no rank, so both of its parts are dashes.
    const std::string perDay = "Mon #2 \xC2\xB7 " + ShareFormat::text(0.4, 0.5) + ", Tue \xE2\x80\x93 \xC2\xB7 " +
                               "\xE2\x80\x93, Wed #1 \xC2\xB7 " + ShareFormat::text(0.6, 0.7);
    EXPECT_EQ(DailyShare::perDayText(s), perDay);
    // The literal is split because a hex escape takes in all hex digits that follow; the 5 and 0
    // of "50%" would otherwise become part of it.
    EXPECT_EQ(ShareFormat::text(0.4, 0.5),
              "40\xE2\x80\x93"
              "50%");

    // The last day of the series, 11 June, is compared with the given newest day. The same day is
    // not older, and without a newest day there is nothing to be older than.
    EXPECT_FALSE(DailyShare::isOlder(s, std::nullopt));
    EXPECT_FALSE(DailyShare::isOlder(s, std::string("2025-06-11")));
    EXPECT_TRUE(DailyShare::isOlder(s, std::string("2025-06-12")));

    EXPECT_EQ(DailyShare::tooltip(std::nullopt, std::string("2025-06-11")),
              "No daily number for this keyword in the last 7 days. Apple only reports search terms with 10+ "
              "impressions.");
    EXPECT_EQ(DailyShare::tooltip(s, std::string("2025-06-11")), perDay);
    // An older series keeps its per-day text and gets a sentence in front that names its own last
    // day, not the newest one.
    EXPECT_EQ(DailyShare::tooltip(s, std::string("2025-06-12")),
              "From Wed 11 Jun: Apple has no newer number for this keyword. " + perDay);
}

TEST(DailyShareTextTest, ThisWeekRangeEndsToday) {
    // Seven days that include today, so the range starts six days back, on 5 June. The 15 hours
    // must not show in the end, which is the start of its day.
    auto range = DailyShare::thisWeekRange(day("2025-06-11") + std::chrono::hours(15));
    EXPECT_EQ(range.startString(), "2025-06-05");
    EXPECT_EQ(range.endString(), "2025-06-11");
    EXPECT_EQ(range.end, day("2025-06-11"));
    EXPECT_EQ(range.dayCount(), 7);
}

TEST(RankSourceTest, RawValuesTitlesAndSavedChoice) {
    EXPECT_EQ(allRankSources(), (std::vector<RankSource>{RankSource::lastWeek, RankSource::thisWeek}));
    EXPECT_EQ(title(RankSource::lastWeek), "Last week");
    EXPECT_EQ(title(RankSource::thisWeek), "This week");
    for (auto source : allRankSources()) EXPECT_EQ(rankSourceFromRawValue(rawValue(source)), source);
    // The match is exact in case, so a value in capitals is unknown.
    EXPECT_FALSE(rankSourceFromRawValue("THISWEEK"));

    struct Case {
        std::optional<nlohmann::json> stored;
        RankSource expected;
    };
    // A missing value, another case and a number all fall back to lastWeek. Reading the setting
    // does not fail on a value of the wrong type.
    const std::vector<Case> cases = {{std::nullopt, RankSource::lastWeek},
                                     {"lastWeek", RankSource::lastWeek},
                                     {"THISWEEK", RankSource::lastWeek},
                                     {1, RankSource::lastWeek},
                                     {"thisWeek", RankSource::thisWeek}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored->dump() : "none");
        // Each case has its own store, so a value set for one cannot be read by the next.
        InMemoryDefaults defaults;
        if (c.stored) defaults.set("rank.source", *c.stored);
        EXPECT_EQ(savedRankSource(defaults), c.expected);
    }
}
