/*
 * Covers the rank history on disk and the comparisons made from it. RankHistoryStore saves one
 * snapshot per app and day, and lists an app's snapshots by reading the folder back. Trends pair
 * current statuses with the newest snapshot from before a given day, matched by keyword and
 * country. The fixture gives each test its own folder, which does not exist until something is
 * saved. The last test covers RankScope, which decides whether paused campaigns are fetched,
 * shown, and answered from a cache.
 */
#include "FilesTestSupport.h"
#include "ZentorCore/rank/RankHistory.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zentor;
using namespace files_test;
namespace fs = std::filesystem;

namespace {

// Only the identity and the rank vary; the shares are fixed. The text follows from the id, so
// keyword 1 is "kwb" on every day.
KeywordRankStatus status(std::int64_t keywordId, std::optional<std::string> country, std::optional<std::int64_t> rank,
                         std::optional<std::int64_t> campaignId = std::nullopt) {
    KeywordRankStatus s;
    s.keywordId = keywordId;
    s.text = "kw" + std::string(1, static_cast<char>('a' + keywordId % 26));
    s.country = std::move(country);
    s.rank = rank;
    s.campaignId = campaignId;
    s.lowShare = 0.4;
    s.highShare = 0.5;
    return s;
}

class RankHistoryTest : public ::testing::Test {
protected:
    TempDir temp;
    fs::path folder = temp / "history";
    RankHistoryStore store{folder};

    // Goes through the snapshot constructor that takes statuses, so the conversion to entries is
    // exercised too.
    void saveRanks(const std::string& appId, const std::string& date, std::vector<KeywordRankStatus> statuses) {
        store.save(RankSnapshot(appId, date, statuses));
    }
};

}  // namespace

TEST(RankHistoryFolderTest, DefaultFolderIsInApplicationSupport) {
    TempDir temp;
    ScopedEnv home("HOME", (temp / "home").string());
    struct Case {
        std::optional<std::string> dataHome;
        fs::path expected;
    };
    // XDG_DATA_HOME wins when set; without it the folder falls back to .local/share under HOME.
    const std::vector<Case> cases = {
        {(temp / "data").string(), temp / "data/app.vantiro.Vantiro/history"},
        {std::nullopt, temp / "home/.local/share/app.vantiro.Vantiro/history"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.dataHome.value_or("XDG_DATA_HOME unset"));
        ScopedEnv dataHome("XDG_DATA_HOME", testCase.dataHome);
        EXPECT_EQ(RankHistoryStore::defaultDirectory(), testCase.expected);
        EXPECT_EQ(RankHistoryStore().directory(), testCase.expected);
    }
}

TEST(RankHistoryFolderTest, DefaultStoreWritesNothingUnderLibrary) {
    TempDir temp;
    ScopedEnv home("HOME", (temp / "home").string());
    ScopedEnv dataHome("XDG_DATA_HOME", (temp / "data").string());

    // The typed empty vector selects the constructor that takes entries, as opposed to the one for
    // statuses.
    auto file = RankHistoryStore().save(RankSnapshot("987", "2025-03-04", std::vector<RankSnapshot::Entry>{}));

    EXPECT_EQ(file, temp / "data/app.vantiro.Vantiro/history/987_2025-03-04.json");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(temp / "home/Library"));
}

TEST_F(RankHistoryTest, SaveWritesSortedPrettyJSONAndReadsBack) {
    // The second status has neither country nor rank, and its JSON entry must leave both keys out.
    auto statuses = {status(1, "US", 3), status(2, std::nullopt, std::nullopt)};
    RankSnapshot snapshot("987", "2025-03-04", statuses);
    ASSERT_EQ(snapshot.entries.size(), 2u);
    EXPECT_EQ(snapshot.entries[0].rank, 3);
    EXPECT_EQ(snapshot.entries[0].lowShare, 0.4);

    auto file = store.save(snapshot);
    EXPECT_EQ(file, folder / "987_2025-03-04.json");
    auto text = readText(file);
    EXPECT_NE(text.find('\n'), std::string::npos) << "pretty-printed";
    // The keys are in alphabetical order, so appId comes before date and date before entries.
    EXPECT_LT(text.find("\"appId\""), text.find("\"date\""));
    EXPECT_LT(text.find("\"date\""), text.find("\"entries\""));
    auto entry = Json::parse(text)["entries"][1];
    EXPECT_FALSE(entry.contains("country"));
    EXPECT_FALSE(entry.contains("rank"));

    auto read = store.snapshots("987");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], snapshot);
}

TEST_F(RankHistoryTest, AppIdsThatAreNotDigitsAreRefusedAndNothingIsWritten) {
    // The app id becomes part of a file name, so only ASCII digits pass. The last text is an
    // Arabic-Indic 3, a digit in Unicode but refused here.
    for (const char* appId : {"../x", "..", "", "98 7", "987/../../evil", "12a", "\xD9\xA3"}) {
        SCOPED_TRACE(appId);
        EXPECT_THROW(store.save(RankSnapshot(appId, "2025-03-04", std::vector<RankSnapshot::Entry>{})),
                     RankHistoryError);
    }
    // The date is part of the name as well and is checked in the same way.
    EXPECT_THROW(store.save(RankSnapshot("987", "../../x", std::vector<RankSnapshot::Entry>{})), RankHistoryError);
    // The refusal comes before any file work, so not even the folder is created. The path below is
    // where "../x" would have landed.
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(temp / "x_2025-03-04.json"));
    try {
        store.save(RankSnapshot("../x", "2025-03-04", std::vector<RankSnapshot::Entry>{}));
    } catch (const RankHistoryError& error) {
        EXPECT_NE(error.description().find("\"../x\" is not a number"), std::string::npos) << error.description();
    }
}

TEST_F(RankHistoryTest, AnUnreadableFileOfTheSameDayIsMovedAsideNotOverwritten) {
    writeText(folder / "987_2025-03-04.json", "{corrupt");
    saveRanks("987", "2025-03-04", {status(1, "US", 2)});
    EXPECT_EQ(store.snapshots("987").size(), 1u);
    int asideCount = 0;
    for (const auto& item : fs::directory_iterator(folder)) {
        // The end of the name is chosen by the store, so the moved file is found by its prefix.
        if (item.path().filename().string().starts_with("987_2025-03-04.json.unreadable-")) {
            ++asideCount;
            EXPECT_EQ(readText(item.path()), "{corrupt");
        }
    }
    EXPECT_EQ(asideCount, 1);

    // A readable snapshot of the same day is simply replaced.
    saveRanks("987", "2025-03-04", {status(1, "US", 1)});
    EXPECT_EQ(store.snapshots("987").at(0).entries.at(0).rank, 1);
    // Two files remain: the current snapshot and the one moved aside earlier. Replacing a readable
    // snapshot adds no third.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(RankHistoryTest, SnapshotsAreSortedSkipBadFilesAndMatchTheWholeAppId) {
    EXPECT_TRUE(store.snapshots("987").empty()) << "no folder yet";
    // The days are saved newest first, so the ascending result shows that the store sorts them.
    // Apps 98 and 9876 share digits with 987 and would slip in if only a prefix were compared.
    saveRanks("987", "2025-03-04", {});
    saveRanks("987", "2025-03-02", {});
    saveRanks("9876", "2025-03-01", {});
    saveRanks("98", "2025-03-03", {});
    writeText(folder / "987_2025-03-03.json", "not json");
    // The content is a valid snapshot, so only the extension keeps it out.
    writeText(folder / "987_2025-03-05.txt", R"({"appId":"987","date":"2025-03-05","entries":[]})");

    std::vector<std::string> dates;
    for (const auto& s : store.snapshots("987")) dates.push_back(s.date);
    EXPECT_EQ(dates, (std::vector<std::string>{"2025-03-02", "2025-03-04"}));
    EXPECT_EQ(store.snapshots("98").size(), 1u);
    EXPECT_EQ(readText(folder / "987_2025-03-03.json"), "not json") << "a corrupt snapshot stays on disk";
}

TEST_F(RankHistoryTest, TrendsCompareWithTheNewestEarlierDay) {
    // Rank 9 is older than the next day's 5, so it must not be used as the base for 2025-03-04.
    saveRanks("987", "2025-03-01", {status(1, "US", 9)});
    saveRanks("987", "2025-03-02",
              {status(1, "US", 5), status(2, "US", 2), status(3, std::nullopt, 4), status(4, "GB", std::nullopt)});
    saveRanks("987", "2025-03-04", {status(1, "US", 1)});  // today's earlier check is never the base

    auto trends = store.trends("987",
                               {status(1, "US", 2), status(2, "US", 5), status(3, std::nullopt, 4), status(4, "GB", 3),
                                status(5, "US", 1), status(1, "GB", 1)},
                               "2025-03-04");
    // The change is previous minus current, so a climb is positive: from 5 to 2 gives 3, and from
    // 2 to 5 gives -3. Without a previous rank there is no change.
    struct Case {
        const char* rowId;
        std::optional<std::int64_t> current, previous, change;
    };
    // A row id is the keyword id, a bar and the country, which stays empty when there is none.
    // Keyword 4 was in the base but unranked, 5 was not there at all, and keyword 1 was only there
    // for US, so none of those rows has a previous rank.
    const std::vector<Case> cases = {
        {"1|US", 2, 5, 3},
        {"2|US", 5, 2, -3},
        {"3|", 4, 4, 0},
        {"4|GB", 3, std::nullopt, std::nullopt},
        {"5|US", 1, std::nullopt, std::nullopt},
        {"1|GB", 1, std::nullopt, std::nullopt},
    };
    EXPECT_EQ(trends.size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowId);
        // This must come before the lookups below, because operator[] would insert an empty trend
        // for a missing row.
        ASSERT_TRUE(trends.count(c.rowId));
        EXPECT_EQ(trends[c.rowId].current, c.current);
        EXPECT_EQ(trends[c.rowId].previous, c.previous);
        EXPECT_EQ(trends[c.rowId].change(), c.change);
    }

    EXPECT_EQ(store.trend("987", 1, "US", 2, "2025-03-04"), (RankTrend{2, 5}));
    EXPECT_EQ(store.trend("987", 3, std::nullopt, 1, "2025-03-04"), (RankTrend{1, 4}));
    EXPECT_EQ(store.trend("987", 3, "US", 1, "2025-03-04"), (RankTrend{1, std::nullopt}));
    // Moving the day back moves the base: for 2025-03-02 it is the first day with rank 9, and for
    // 2025-03-01 nothing earlier exists.
    EXPECT_EQ(store.trend("987", 1, "US", 2, "2025-03-02"), (RankTrend{2, 9}));
    EXPECT_EQ(store.trend("987", 1, "US", 2, "2025-03-01"), (RankTrend{2, std::nullopt}));
    // An app without any history still gets a row for each status, just without a previous rank.
    EXPECT_EQ(store.trends("555", {status(1, "US", 2)}, "2025-03-04").at("1|US").previous, std::nullopt);
}

TEST(RankScopeTest, FetchVisibleAndCacheRules) {
    // Either argument alone is enough to include paused campaigns in the fetch.
    EXPECT_FALSE(RankScope::fetchIncludesPaused(false, false));
    EXPECT_TRUE(RankScope::fetchIncludesPaused(true, false));
    EXPECT_TRUE(RankScope::fetchIncludesPaused(false, true));

    // The last argument is the campaign: keywords 1 to 4 belong to campaigns 1, 3, 2 and none.
    std::vector<KeywordRankStatus> statuses = {status(1, "US", 1, 1), status(2, "US", 1, 3), status(3, "US", 1, 2),
                                               status(4, "US", 1)};
    auto ids = [](const std::vector<KeywordRankStatus>& list) {
        std::vector<std::int64_t> out;
        for (const auto& s : list) out.push_back(s.keywordId);
        return out;
    };
    const std::vector<std::int64_t> paused = {1, 2};
    // Campaigns 1 and 2 are paused, so keywords 1 and 3 drop out. Keyword 4 stays because it has
    // no campaign to match. Changing either flag, or passing an empty or missing list, leaves all
    // four.
    EXPECT_EQ(ids(RankScope::visible(statuses, paused, true, false)), (std::vector<std::int64_t>{2, 4}));
    EXPECT_EQ(ids(RankScope::visible(statuses, paused, true, true)).size(), 4u);
    EXPECT_EQ(ids(RankScope::visible(statuses, paused, false, false)).size(), 4u);
    EXPECT_EQ(ids(RankScope::visible(statuses, std::vector<std::int64_t>{}, true, false)).size(), 4u);
    EXPECT_EQ(ids(RankScope::visible(statuses, std::nullopt, true, false)).size(), 4u);

    // With the first argument true, a cached result without a paused list is unusable, as nothing
    // would tell its paused rows apart. An empty list is enough.
    EXPECT_FALSE(RankScope::cacheUsable(true, std::nullopt));
    EXPECT_TRUE(RankScope::cacheUsable(true, std::vector<std::int64_t>{}));
    EXPECT_TRUE(RankScope::cacheUsable(false, std::nullopt));
}
