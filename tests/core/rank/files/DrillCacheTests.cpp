/*
 * Checks how DrillCache names, writes, reads, expires and prunes its files, using a temporary
 * folder and a manual clock. A save turns an entry into one compact JSON file named after its key,
 * then clears out old drill files and stale temporaries. A load finds the file by the same key,
 * judges its age by the saved time inside it, and deletes what is expired or undecodable. Tests
 * age files by setting their modification time, so no test has to wait. The folder is shared with
 * rank caches, whose files must survive a drill save.
 */
#include "FilesTestSupport.h"
#include "ZentorCore/drill/DrillCache.h"
#include "ZentorCore/platform/CacheFolder.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zentor;
using namespace files_test;
namespace fs = std::filesystem;

namespace {

// Used for both the key and the entry, so the range in a file name agrees with the range inside
// the file.
const DayRange march(day("2026-03-01"), day("2026-03-07"));

// Builds a tree of one campaign, one ad group and one keyword, with a mix of set and empty
// optional fields so that both kinds go through the round trip.
DrillCacheEntry sampleEntry(TimePoint savedAt) {
    KeywordNode keyword{11,
                        "shoes",
                        "EXACT",
                        "ACTIVE",
                        false,
                        Money("1.25", "USD"),
                        true,
                        DrillMetrics{*Decimal::parse("0.3"), "USD", 100, 5, 1, 2},
                        AttributedMetrics{1, 0, *Decimal::parse("4.99"), std::nullopt, "USD"},
                        std::nullopt,
                        std::nullopt};
    AdGroupNode group{21, "Group", "ENABLED", false, keyword.metrics, {keyword}, std::nullopt};
    CampaignNode campaign{31,
                          "Brand",
                          "ENABLED",
                          false,
                          keyword.metrics,
                          {group},
                          std::nullopt,
                          true,
                          Money("50.00", "USD"),
                          std::vector<std::string>{"US"}};
    return DrillCacheEntry(savedAt, march, {campaign}, {"Keywords of one campaign could not be loaded."});
}

// Members are initialised in declaration order: the folder needs temp, and the cache needs the
// folder and the clock. The folder is only a path at first, so tests can tell whether a save
// created it.
class DrillCacheTest : public ::testing::Test {
protected:
    TempDir temp;
    ManualClock clock{fixedNow()};
    fs::path folder = temp / "cache";
    DrillCache cache{folder, clock.clock()};
    DrillCacheKey key{123, "987", march};
};

}  // namespace

TEST(DrillCacheKeyTest, FileNames) {
    struct Case {
        DrillCacheKey key;
        const char* expected;
    };
    // The app id keeps only letters and digits: "98-7 6" becomes 9876 and "../../etc/x" becomes
    // etcx. A missing account is spelled none, and -5 keeps its sign, hence the double dash. The
    // day texts go in unchanged.
    const std::vector<Case> cases = {
        {{123, "987", march}, "drill-123-987-2026-03-01_2026-03-07.json"},
        {{std::nullopt, "987", march}, "drill-none-987-2026-03-01_2026-03-07.json"},
        {{-5, "98-7 6", "2026-03-01", "2026-03-08"}, "drill--5-9876-2026-03-01_2026-03-08.json"},
        {{1, "../../etc/x", "a", "b"}, "drill-1-etcx-a_b.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.key.fileName(), c.expected);
    }
    EXPECT_NE(DrillCacheKey(1, "9", "2026-03-01", "2026-03-07").fileName(),
              DrillCacheKey(1, "9", "2026-03-01", "2026-03-08").fileName());
}

TEST(DrillCacheKeyTest, StandardFolderIsTheCachesFolderAndCreatesNothing) {
    TempDir temp;
    {
        // The inner block limits this override, so the fallback checks below start without it.
        ScopedEnv caches("XDG_CACHE_HOME", (temp / "caches").string());
        auto cache = DrillCache::standard("app.vantiro.Vantiro");
        EXPECT_EQ(cache.directory(), temp / "caches" / "app.vantiro.Vantiro");
        EXPECT_FALSE(fs::exists(temp / "caches"));
    }
    ScopedEnv home("HOME", temp.path().string());
    ScopedEnv unset("XDG_CACHE_HOME", std::nullopt);
    // A relative XDG path is ignored, so the legacy folder falls back to .local/share under HOME.
    ScopedEnv relative("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(CacheFolder::standard("b.id"), temp / ".cache" / "b.id");
    EXPECT_EQ(CacheFolder::legacy("b.id"), temp / ".local" / "share" / "b.id" / "cache");
}

TEST_F(DrillCacheTest, SaveCreatesTheFolderAndLoadGivesTheEntryBack) {
    // The extra 250ms gives the saved time a fraction, which would be lost if the file held whole
    // seconds.
    auto saved = sampleEntry(fixedNow() + 250ms);
    cache.save(saved, key);
    ASSERT_TRUE(fs::exists(folder / key.fileName()));

    auto text = readText(folder / key.fileName());
    EXPECT_EQ(text.find('\n'), std::string::npos) << "compact text";
    auto json = Json::parse(text);
    for (const char* k : {"savedAt", "rangeStart", "rangeEnd", "campaigns", "warnings"})
        EXPECT_TRUE(json.contains(k)) << k;
    // The range start is written as seconds since 2001-01-01: 9190 days of 86400 seconds make
    // 794016000.
    EXPECT_DOUBLE_EQ(json["rangeStart"].get<double>(), 794016000.0);  // 2026-03-01 since 2001-01-01

    auto loaded = cache.load(key, fixedNow());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->savedAt, saved.savedAt);
    EXPECT_EQ(loaded->range(), march);
    EXPECT_EQ(loaded->campaigns, saved.campaigns);
    EXPECT_EQ(loaded->warnings, saved.warnings);
    auto result = loaded->result();
    EXPECT_EQ(result.campaigns, saved.campaigns);
    EXPECT_EQ(result.range, march);
    // The spend must come back as the exact decimal 0.3, with no binary rounding digits.
    EXPECT_EQ(loaded->campaigns[0].metrics.spend.toString(), "0.3");
}

TEST_F(DrillCacheTest, ATreeHeldElsewhereIsSavedAsItsEntryWouldBe) {
    const auto entry = sampleEntry(fixedNow() + 250ms);
    cache.save(entry, key);
    const std::string fromEntry = readText(folder / key.fileName());
    // Removing the first file makes sure the text read next comes from the second save.
    fs::remove(folder / key.fileName());

    cache.save(entry.savedAt, entry.range(), entry.campaigns, entry.warnings, key);
    EXPECT_EQ(readText(folder / key.fileName()), fromEntry);
}

TEST_F(DrillCacheTest, AnEntryWithAnUnreadableTreeIsDeleted) {
    Json badCampaign = sampleEntry(fixedNow()).toJson();
    // One missing field in one campaign is enough to reject the whole entry; the load gives
    // nothing and removes the file.
    badCampaign["campaigns"][0].erase("childrenLoaded");
    writeText(folder / key.fileName(), badCampaign.dump());
    EXPECT_FALSE(cache.load(key, fixedNow()));
    EXPECT_FALSE(fs::exists(folder / key.fileName()));
}

TEST_F(DrillCacheTest, LoadJudgesBySavedAtNotByTheFileDate) {
    cache.save(sampleEntry(fixedNow() - 30 * 24h - 1s), key);
    // The file date is set to now, so only the saved time inside, one second past 30 days, can
    // make the load refuse it.
    setModified(folder / key.fileName(), fixedNow());
    EXPECT_FALSE(cache.load(key, fixedNow()));
    EXPECT_FALSE(fs::exists(folder / key.fileName()));
}

TEST_F(DrillCacheTest, SavePrunesOnlyDrillFilesLastModifiedMoreThan30DaysAgo) {
    struct File {
        const char* name;
        std::chrono::system_clock::duration age;
        bool survives;
    };
    // The limit is exclusive: a file exactly 30 days old stays, and one second more removes it.
    // The drill- prefix alone decides what may be pruned, so drill-anything.json goes although it
    // has no key in its name, while rank-, rankdaily- and notes files stay at any age listed here.
    const std::vector<File> files = {
        {"drill-anything.json", 31 * 24h, false},
        {"drill-1-5-2026-01-01_2026-01-07.json", 30 * 24h + 1s, false},
        {"drill-1-5-2026-01-02_2026-01-08.json", 30 * 24h, true},
        {"drill-1-5-2026-02-01_2026-02-07.json", 24h, true},
        {"rank-1-5-DAILY-7-FIRST_SLOT-running-t1p1s500i0.json", 31 * 24h, true},
        {"rankdaily-1-5-DAILY-2026-01-01_2026-01-07-FIRST_SLOT.json", 31 * 24h, true},
        {"notes.json", 400 * 24h, true},
    };
    for (const auto& f : files) {
        writeText(folder / f.name, "{}");
        // The date must be set after the write, because writing would move it back to the present.
        setModified(folder / f.name, fixedNow() - f.age);
    }
    cache.save(sampleEntry(fixedNow()), key);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(fs::exists(folder / f.name), f.survives);
    }
    EXPECT_TRUE(fs::exists(folder / key.fileName()));
}

// Saves killed before their rename leave temporaries in the cache folder; the next save
// removes the stale ones (judged by the real file times, not the cache's clock) and keeps a
// temporary another save may still be writing.
TEST_F(DrillCacheTest, SaveRemovesStaleTemporariesOfEarlierSaves) {
    const auto realNow = std::chrono::file_clock::now();
    // A temporary is the target name with a leading dot and a .tmp- suffix. This one is dated two
    // hours back; the fresh one keeps the time of its writing.
    const std::string stale = "." + key.fileName() + ".tmp-abcdefghij";
    const std::string fresh = ".rank-1-5-DAILY-7.json.tmp-0123456789";
    writeText(folder / stale, "{}");
    writeText(folder / fresh, "{}");
    std::filesystem::last_write_time(folder / stale, realNow - std::chrono::hours(2));

    cache.save(sampleEntry(fixedNow()), key);

    EXPECT_FALSE(fs::exists(folder / stale));
    EXPECT_TRUE(fs::exists(folder / fresh));
    EXPECT_TRUE(fs::exists(folder / key.fileName()));
}

TEST_F(DrillCacheTest, AKeyWhoseDayTextsHoldAPathStaysInTheFolder) {
    // From the cache folder this name climbs out: drill-123-987-/../../escaped_x.json resolves to
    // escaped_x.json beside the folder. The save must refuse it before creating anything.
    const DrillCacheKey escaping(123, "987", "/../../escaped", "x");
    const fs::path outside = temp / "escaped_x.json";
    EXPECT_THROW(cache.save(sampleEntry(fixedNow()), escaping), FileError);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(folder));

    // Nor does a load read, or delete as undecodable, a file outside the folder.
    writeText(outside, "not a drill entry");
    EXPECT_FALSE(cache.load(escaping, fixedNow()));
    EXPECT_TRUE(fs::exists(outside));
}

TEST_F(DrillCacheTest, AFailedWriteThrowsAndPrunesNothing) {
    writeText(folder / "drill-old.json", "{}");
    setModified(folder / "drill-old.json", fixedNow() - 40 * 24h);
    // A directory at the target path makes the write fail. Since pruning comes only after a
    // successful write, the 40-day-old file is still there afterwards.
    fs::create_directories(folder / key.fileName());  // a folder where the file should go
    EXPECT_THROW(cache.save(sampleEntry(fixedNow()), key), FileError);
    EXPECT_TRUE(fs::exists(folder / "drill-old.json"));
}

TEST(CacheFolderTest, ReferenceDatesKeepFractions) {
    auto quarter = fixedNow() + 250ms;
    // A quarter second is exact in binary, so this round trip can be compared for equality; the
    // 123456789ns case below needs a tolerance.
    EXPECT_EQ(CacheFolder::fromReferenceSeconds(CacheFolder::referenceSeconds(quarter)), quarter);
    // A double holds these dates to well under a microsecond.
    auto date = fixedNow() + 123456789ns;
    auto back = CacheFolder::fromReferenceSeconds(CacheFolder::referenceSeconds(date));
    EXPECT_LT(std::chrono::abs(back - date), 1us);
    EXPECT_DOUBLE_EQ(CacheFolder::referenceSeconds(day("2001-01-02")), 86400.0);
    // Letters and digits outside ASCII are kept, as whole UTF-8 characters. The expected text is
    // split into pieces because a hex escape would otherwise swallow the following 1b2 as more hex
    // digits.
    EXPECT_EQ(CacheFolder::lettersAndNumbers("\xC3\x84-1 b/2.\xD9\xA3"),
              "\xC3\x84"
              "1b2\xD9\xA3");  // Ä and Arabic-Indic 3
}
