/*
 * Pins down the file names and JSON contents of the rank cache and the daily share cache. Keys are
 * turned into names and compared with literal texts, so two different requests can't share a file
 * unnoticed. Check results go through RankCacheEntry to JSON and back, and also through RankCache
 * on disk, where the directly built file text must equal the dumped document.
 */
#include "FilesTestSupport.h"
#include "ZentorCore/platform/JSONText.h"
#include "ZentorCore/rank/DailyShareCache.h"
#include "ZentorCore/rank/RankCache.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zentor;
using namespace files_test;
namespace fs = std::filesystem;

namespace {

using G = ImpressionShareGranularity;
using S = ImpressionShareReportType;

RankCacheKey rankKey(std::optional<std::int64_t> account, std::string app, G granularity, std::int64_t days, S slot,
                     bool includePaused, RankRules rules) {
    return RankCacheKey{account, std::move(app), granularity, days, slot, includePaused, rules};
}

}  // namespace

TEST(RankCacheKeyTest, FileNamesCarryEveryPartOfTheKey) {
    const RankRules base(1, 1, 0.5, 0);
    struct Case {
        RankCacheKey key;
        const char* expected;
    };
    // The share in the rules tag is in thousandths, rounded: 0.5 gives s500, 0.3337 gives 333.7
    // and so s334, and 0.0005 gives 0.5 and so s1. Negative rule values keep their sign, as in t-1
    // and i-2. The app id loses all but letters and digits, so "9.8/7 x" becomes 987x.
    const std::vector<Case> cases = {
        {rankKey(123, "987", G::weekly, 7, S::firstSlot, false, base),
         "rank-123-987-WEEKLY_SUN_SAT-7-FIRST_SLOT-running-t1p1s500i0.json"},
        {rankKey(std::nullopt, "987", G::daily, 14, S::allSlots, true, base),
         "rank-none-987-DAILY-14-ALL_SLOTS-paused-t1p1s500i0.json"},
        {rankKey(-4, "9.8/7 x", G::weekly, 28, S::firstSlot, false, RankRules(3, 2, 0.3337, 10)),
         "rank--4-987x-WEEKLY_SUN_SAT-28-FIRST_SLOT-running-t3p2s334i10.json"},
        {rankKey(1, "1", G::weekly, 7, S::firstSlot, false, RankRules(-1, 0, 0.0005, -2)),
         "rank-1-1-WEEKLY_SUN_SAT-7-FIRST_SLOT-running-t-1p0s1i-2.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.key.fileName(), c.expected);
    }
    // The paused flag must change the name, or a check without paused campaigns could be answered
    // from a file that includes them.
    auto running = rankKey(1, "1", G::weekly, 7, S::firstSlot, false, base);
    auto paused = rankKey(1, "1", G::weekly, 7, S::firstSlot, true, base);
    EXPECT_NE(running.fileName(), paused.fileName());
    // NaN has no integer value to round to, so the tag spells it as nan.
    EXPECT_EQ(rankKey(1, "1", G::weekly, 7, S::firstSlot, false, RankRules(1, 1, NAN, 0)).rulesTag(), "t1p1snani0");
}

TEST(RankCacheEntryTest, KeepsTheCheckResultAndOptionalFields) {
    KeywordRankStatus status;
    status.keywordId = 5;
    status.text = "x";
    status.matchType = "BROAD";
    CheckResult result{{status}, DayRange(day("2026-03-01"), day("2026-03-07")), {"one"}, std::nullopt, std::nullopt};
    RankCacheEntry entry(fixedNow(), result);
    Json json = entry.toJson();
    // Empty optionals are left out of the document rather than written as null.
    EXPECT_FALSE(json.contains("appName"));
    EXPECT_FALSE(json.contains("pausedCampaignIds"));

    auto back = RankCacheEntry::fromJson(Json::parse(json.dump()));
    EXPECT_FALSE(back.appName);
    EXPECT_FALSE(back.pausedCampaignIds) << "an older entry without the list stays without it";
    auto rebuilt = back.result();
    EXPECT_EQ(rebuilt.statuses, result.statuses);
    EXPECT_EQ(rebuilt.range, result.range);
    EXPECT_EQ(rebuilt.warnings, result.warnings);

    // An empty list is not the same as no list: it says the paused campaigns were looked up and
    // none was found. The round trip must keep that difference.
    result.pausedCampaignIds = std::vector<std::int64_t>{};
    result.appName = "App";
    auto withList = RankCacheEntry::fromJson(RankCacheEntry(fixedNow(), result).toJson());
    EXPECT_EQ(withList.pausedCampaignIds, std::vector<std::int64_t>{});
    EXPECT_EQ(withList.appName, "App");
}

// The file is written as its statuses are turned into text, not from one document of them
// all; it must hold exactly the text of the entry's document, which the cache reads back.
TEST(RankCacheEntryTest, TheFileTextIsTheEntrysDocumentAndReadsBack) {
    // The campaign name holds the text "statuses":[] with its quotes, which would mislead any code
    // that finds the place for the statuses by searching the finished text. Ids divisible by 3 get
    // no rank, so statuses 3 and 6 cover the missing field.
    const auto statusOf = [](std::int64_t id, std::string text) {
        KeywordRankStatus status;
        status.keywordId = id;
        status.text = std::move(text);
        status.matchType = "EXACT";
        status.campaignName = "Brand \"statuses\":[] – ünïcode";
        status.rank = id % 3 == 0 ? std::nullopt : std::optional<std::int64_t>(id);
        status.matchedTerms.push_back(TermRank{"photo", 2, 10});
        return status;
    };
    const DayRange range(day("2026-03-01"), day("2026-03-07"));
    struct Case {
        const char* name;
        CheckResult result;
    };
    // The cases cover zero, one and several statuses, since separators differ between them. The
    // same misleading text also appears in a warning and the app name, and one status holds the
    // byte \xff, which is not valid UTF-8.
    const std::vector<Case> cases = {
        {"no statuses", CheckResult{{}, range, {}, std::nullopt, std::nullopt}},
        {"one status", CheckResult{{statusOf(1, "photo")}, range, {"one"}, std::nullopt, std::nullopt}},
        {"several, with every optional part",
         CheckResult{{statusOf(1, "a"), statusOf(2, "\"statuses\":[]"), statusOf(3, "\xff broken")},
                     range,
                     {"\"statuses\":[]", "two"},
                     "App \"statuses\":[]",
                     std::vector<std::int64_t>{4, 5}}},
        {"an empty list of paused campaigns",
         CheckResult{{statusOf(6, "b")}, range, {}, "App", std::vector<std::int64_t>{}}},
    };
    TempDir dir;
    const RankCache cache(dir.path());
    // All cases share one key, so each save replaces the file of the case before, and the load
    // must return the newest result.
    const RankCacheKey key = rankKey(1, "987", G::weekly, 7, S::firstSlot, true, RankRules(1, 1, 0.5, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = RankCacheEntry::fileText(fixedNow(), c.result);
        // The comparison is byte for byte, so key order, escaping and spacing must all agree with
        // dumpJSON.
        EXPECT_EQ(text, dumpJSON(RankCacheEntry(fixedNow(), c.result).toJson()));
        cache.save(fixedNow(), c.result, key);
        const std::optional<RankCacheEntry> back = cache.load(key, fixedNow());
        ASSERT_TRUE(back);
        // The statuses are compared with the parsed text rather than the original result, because
        // the invalid byte need not come back as it went in.
        EXPECT_EQ(back->statuses, RankCacheEntry::fromJson(Json::parse(text)).statuses);
        EXPECT_EQ(back->statuses.size(), c.result.statuses.size());
        EXPECT_EQ(back->warnings, c.result.warnings);
        EXPECT_EQ(back->appName, c.result.appName);
        EXPECT_EQ(back->pausedCampaignIds, c.result.pausedCampaignIds);
    }
}

TEST(DailyShareCacheKeyTest, FileNames) {
    const DayRange june(day("2025-06-05"), day("2025-06-11"));
    struct Case {
        DailyShareCacheKey key;
        const char* expected;
    };
    // The days come before the slot in these names, and DAILY is fixed. Account and app id follow
    // the same rules as in the rank names: none for a missing account, a kept minus sign, and
    // "98-7 " reduced to 987.
    const std::vector<Case> cases = {
        {{123, "987", S::firstSlot, june}, "rankdaily-123-987-DAILY-2025-06-05_2025-06-11-FIRST_SLOT.json"},
        {{std::nullopt, "987", S::allSlots, june}, "rankdaily-none-987-DAILY-2025-06-05_2025-06-11-ALL_SLOTS.json"},
        {{-9, "98-7 ", S::firstSlot, DayRange(day("2025-06-06"), day("2025-06-12"))},
         "rankdaily--9-987-DAILY-2025-06-06_2025-06-12-FIRST_SLOT.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.key.fileName(), c.expected);
    }
}

TEST(DailyShareCacheKeyTest, StandardFolderIsTheDrillCacheFolder) {
    TempDir temp;
    ScopedEnv caches("XDG_CACHE_HOME", temp.path().string());
    // The identifier is appended directly to the cache home, as DrillCache does, so both caches
    // end up in one folder.
    EXPECT_EQ(DailyShareCache::standard("b.id").directory(), temp / "b.id");
}
