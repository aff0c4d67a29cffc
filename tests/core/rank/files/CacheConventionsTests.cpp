// The three caches of the cache folder share one set of rules: compact JSON files written
// atomically, loads that never fail, and deletion of undecodable or expired files. Each rule
// is checked once for every cache. The folder's files move there from where earlier versions
// kept them.
#include "FilesTestSupport.h"
#include "ZentorCore/drill/DrillCache.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/CacheFolder.h"
#include "ZentorCore/rank/DailyShareCache.h"
#include "ZentorCore/rank/RankCache.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sys/stat.h>

using namespace zentor;
using namespace files_test;
namespace fs = std::filesystem;

namespace {

// A full week from Sunday to Saturday, used by the drill and daily keys and by the drill and rank
// entries.
const DayRange week(day("2026-03-01"), day("2026-03-07"));

KeywordRankStatus sampleStatus() {
    KeywordRankStatus s;
    s.keywordId = 7;
    s.text = "running shoes";
    s.matchType = "EXACT";
    s.campaignId = 3;
    s.country = "US";
    s.rank = 2;
    // Read from text because 0.3 has no exact binary form, and the amount is compared for equality
    // after a save and load.
    s.spend = *Decimal::parse("0.3");
    s.verdict = RankVerdict::behind(2);
    return s;
}

// Adapts one cache to the shared tests: it makes the cache, a fixed key and an entry with a chosen
// save time, compares two entries, and names a JSON key without which an entry cannot be read. The
// two traits types below offer the same names, which the tests reach through TypeParam, so another
// cache needs only one more such type in the list.
struct DrillTraits {
    using Cache = DrillCache;
    using Entry = DrillCacheEntry;
    static Cache make(const fs::path& dir) { return DrillCache(dir); }
    static DrillCacheKey key() { return DrillCacheKey(123, "987", week); }
    static Entry entry(TimePoint savedAt) {
        CampaignNode campaign{1,  "Brand",      "ENABLED", false,        DrillMetrics::zero(),
                              {}, std::nullopt, false,     std::nullopt, std::nullopt};
        return DrillCacheEntry(savedAt, week, {campaign}, {"w"});
    }
    // Each field has its own check, so a failure names the one that did not survive the round
    // trip.
    static void expectSame(const Entry& a, const Entry& b) {
        EXPECT_EQ(a.savedAt, b.savedAt);
        EXPECT_EQ(a.range(), b.range());
        EXPECT_EQ(a.campaigns, b.campaigns);
        EXPECT_EQ(a.warnings, b.warnings);
    }
    static const char* requiredKey() { return "warnings"; }
};

struct DailyTraits {
    using Cache = DailyShareCache;
    using Entry = DailyShareCacheEntry;
    static Cache make(const fs::path& dir) { return DailyShareCache(dir); }
    static DailyShareCacheKey key() {
        return DailyShareCacheKey(123, "987", ImpressionShareReportType::firstSlot, week);
    }
    static Entry entry(TimePoint savedAt) {
        // The rows are not in day order, so the comparison after loading also shows that their
        // order is kept. They fill different optional fields, which covers values that are absent.
        ImpressionShareRow first, second;
        first.day = "2026-03-02";
        first.searchTerm = "b";
        first.rank = 2;
        second.day = "2026-03-01";
        second.searchTerm = "a";
        second.lowImpressionShare = 0.25;
        return DailyShareCacheEntry{savedAt, {first, second}};
    }
    static void expectSame(const Entry& a, const Entry& b) {
        EXPECT_EQ(a.savedAt, b.savedAt);
        EXPECT_EQ(a.rows, b.rows);
    }
    static const char* requiredKey() { return "rows"; }
};

struct RankTraits {
    using Cache = RankCache;
    using Entry = RankCacheEntry;
    static Cache make(const fs::path& dir) { return RankCache(dir); }
    // This key holds no dates, so the entry carries the range itself; expectSame compares it as
    // rangeStart and rangeEnd.
    static RankCacheKey key() {
        return RankCacheKey{123,
                            "987",
                            ImpressionShareGranularity::weekly,
                            7,
                            ImpressionShareReportType::firstSlot,
                            false,
                            RankRules(1, 1, 0.5, 0)};
    }
    static Entry entry(TimePoint savedAt) {
        CheckResult result{{sampleStatus()}, week, {"w"}, "My App", std::vector<std::int64_t>{4}};
        return RankCacheEntry(savedAt, result);
    }
    static void expectSame(const Entry& a, const Entry& b) {
        EXPECT_EQ(a.savedAt, b.savedAt);
        EXPECT_EQ(a.rangeStart, b.rangeStart);
        EXPECT_EQ(a.rangeEnd, b.rangeEnd);
        EXPECT_EQ(a.statuses, b.statuses);
        EXPECT_EQ(a.warnings, b.warnings);
        EXPECT_EQ(a.appName, b.appName);
        EXPECT_EQ(a.pausedCampaignIds, b.pausedCampaignIds);
    }
    static const char* requiredKey() { return "statuses"; }
};

template <typename Traits>
class CacheConventionsTest : public ::testing::Test {
protected:
    TempDir temp;
    // Members are initialised in the order they are declared: the path needs temp, and the cache
    // needs the path. Neither "deep" nor "cache" is created here, so saving must work from a
    // missing folder.
    fs::path folder = temp / "deep" / "cache";
    typename Traits::Cache cache = Traits::make(folder);
    fs::path file() const { return folder / Traits::key().fileName(); }
};

using Caches = ::testing::Types<DrillTraits, DailyTraits, RankTraits>;
// Runs every TYPED_TEST of this suite once per traits type. The tests write this-> before the
// fixture's members because the base class depends on the template parameter and plain names would
// not be looked up there.
TYPED_TEST_SUITE(CacheConventionsTest, Caches);

}  // namespace

TYPED_TEST(CacheConventionsTest, SaveCreatesTheFolderAndWritesCompactJSONThatLoadsBack) {
    // The half second would be lost if savedAt were stored in whole seconds.
    auto saved = TypeParam::entry(fixedNow() + std::chrono::milliseconds(500));
    this->cache.save(saved, TypeParam::key());
    auto text = readText(this->file());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // savedAt is stored as seconds since the start of 2001, not 1970, with the fraction kept.
    const double expected = std::chrono::duration<double>(fixedNow() + 500ms - day("2001-01-01")).count();
    EXPECT_DOUBLE_EQ(Json::parse(text)["savedAt"].template get<double>(), expected);
    auto loaded = this->cache.load(TypeParam::key(), fixedNow());
    ASSERT_TRUE(loaded);
    TypeParam::expectSame(*loaded, saved);
}

TYPED_TEST(CacheConventionsTest, EntriesUpTo30DaysOldAreKeptAndOlderOnesDeleted) {
    struct Case {
        const char* name;
        std::chrono::system_clock::duration age;
        bool kept;
    };
    // The limit itself is still kept: exactly 30 days passes and one second more does not. A save
    // time in the future gives a negative age, which is below the limit.
    const std::vector<Case> cases = {
        {"exactly 30 days", 30 * 24h, true},
        {"30 days and 1 second", 30 * 24h + 1s, false},
        {"saved in the future", -48h, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        this->cache.save(TypeParam::entry(fixedNow() - c.age), TypeParam::key());
        EXPECT_EQ(this->cache.load(TypeParam::key(), fixedNow()).has_value(), c.kept);
        // Loading is what deletes an expired file; no separate cleanup is called here.
        EXPECT_EQ(fs::exists(this->file()), c.kept);
    }
}

TYPED_TEST(CacheConventionsTest, ACenturiesOldSavedAtIsDeletedNotKept) {
    // 1719 and 1874: far beyond 30 days, and the first is too far back for now minus savedAt
    // to be counted in nanoseconds.
    for (double savedAt : {-8.9e9, -4.0e9}) {
        SCOPED_TRACE(savedAt);
        Json json = TypeParam::entry(fixedNow()).toJson();
        // A signed 64-bit count of nanoseconds covers about 292 years. Beyond that the age could
        // wrap to a negative number and pass for a save in the future, which is kept.
        json["savedAt"] = savedAt;
        writeText(this->file(), json.dump());
        EXPECT_FALSE(this->cache.load(TypeParam::key(), fixedNow()));
        EXPECT_FALSE(fs::exists(this->file()));
    }
}

TYPED_TEST(CacheConventionsTest, FilesThatDoNotDecodeAreDeleted) {
    Json withoutRequired = TypeParam::entry(fixedNow()).toJson();
    withoutRequired.erase(TypeParam::requiredKey());
    Json withoutSavedAt = TypeParam::entry(fixedNow()).toJson();
    withoutSavedAt.erase("savedAt");
    // Covers broken JSON, an empty file, and valid JSON that lacks one required key. savedAt is
    // required by all three caches, the other key differs for each.
    for (const std::string& text :
         {std::string("{oops"), std::string(""), withoutRequired.dump(), withoutSavedAt.dump()}) {
        SCOPED_TRACE(text.substr(0, 30));
        writeText(this->file(), text);
        EXPECT_FALSE(this->cache.load(TypeParam::key(), fixedNow()));
        EXPECT_FALSE(fs::exists(this->file()));
    }
    // The loop has left no file behind, and a missing file also gives no entry rather than an
    // error.
    EXPECT_FALSE(this->cache.load(TypeParam::key(), fixedNow()));
}

TYPED_TEST(CacheConventionsTest, AFailedWriteThrowsAndKeepsTheOtherFiles) {
    // A file cannot be renamed over a directory, so the atomic write cannot finish. The save must
    // report this, unlike a load, and leave what is in the way untouched.
    fs::create_directories(this->file());  // a folder in the file's place
    EXPECT_THROW(this->cache.save(TypeParam::entry(fixedNow()), TypeParam::key()), FileError);
    EXPECT_TRUE(fs::is_directory(this->file()));
}

namespace {

// Keeps the read, write and execute bits of owner, group and others and drops the special bits, so
// the result compares directly with values such as 0600.
unsigned modeBits(const fs::path& path) { return static_cast<unsigned>(fs::status(path).permissions()) & 0777u; }

// Writes a file that others may read and that is three days old, so a move that keeps the mode or
// resets the time can be noticed.
void writeAged(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
    fs::permissions(file, fs::perms(0644), fs::perm_options::replace);
    // The stream above is a temporary and closes at the end of its statement. The time is set
    // after that, since a later write would bring it back to now.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * 3));
}

}  // namespace

TEST(CacheFolderMove, MovesTheOldFolderFilesAndRemovesIt) {
    TempDir temp;
    const fs::path from = temp / "share/app/cache", to = temp / "caches/app";
    fs::create_directories(from / "stray-folder");
    writeAged(from / "rank-1.json", "rank");
    writeAged(from / "rckw2-9-a_b.json", "keywords");
    writeAged(from / "drill-2.json", "old drill");
    // The link points at the root of this test, so a removal that followed it would take the
    // folder with everything in it.
    fs::create_directory_symlink(temp.path(), from / "link");
    fs::create_directories(to);
    std::ofstream(to / "drill-2.json") << "new drill";  // written by the new version: newer
    // Read back from the file rather than computed, because the file system may store times more
    // coarsely than the clock.
    const auto aged = fs::last_write_time(from / "rank-1.json");

    CacheFolder::moveFiles(from, to);

    EXPECT_FALSE(fs::exists(from));
    EXPECT_TRUE(fs::exists(temp / "share/app"));
    EXPECT_EQ(readText(to / "rank-1.json"), "rank");
    EXPECT_EQ(readText(to / "rckw2-9-a_b.json"), "keywords");
    // When both folders hold a name, the target's file stays and the old one goes away with its
    // folder.
    EXPECT_EQ(readText(to / "drill-2.json"), "new drill");
    EXPECT_EQ(fs::last_write_time(to / "rank-1.json"), aged);  // pruning still sees the age
    EXPECT_EQ(modeBits(to / "rank-1.json"), 0600u);
    EXPECT_FALSE(fs::exists(to / "link"));
    EXPECT_FALSE(fs::exists(to / "stray-folder"));
    EXPECT_TRUE(fs::exists(temp.path()));  // the link was removed, not followed

    // Nothing to move: nothing is created.
    CacheFolder::moveFiles(temp / "none", temp / "caches/other");
    EXPECT_FALSE(fs::exists(temp / "caches/other"));
}

// A rename cannot cross file systems, so the files have to be copied and removed here. A copy
// normally gets a new modification time, which makes the time check below matter more than in the
// test above.
TEST(CacheFolderMove, CopiesAcrossFileSystems) {
    TempDir disk;
    std::optional<TempDir> memory;
    {
        // TMPDIR names the memory file system while the second folder is made; the first was made
        // before this. Where /dev/shm does not exist, memory stays empty and the test is skipped.
        ScopedEnv tmp("TMPDIR", "/dev/shm");
        if (fs::is_directory("/dev/shm")) memory.emplace();
    }
    struct stat diskInfo {
    }, memoryInfo{};
    // Equal st_dev values mean that both folders lie on one file system, for example when the
    // usual temporary folder is in memory too. A plain rename would then succeed and the copy
    // would go untested.
    if (!memory || ::stat(disk.path().c_str(), &diskInfo) != 0 || ::stat(memory->path().c_str(), &memoryInfo) != 0 ||
        diskInfo.st_dev == memoryInfo.st_dev)
        GTEST_SKIP() << "no second file system to move across";

    const fs::path from = disk / "cache", to = memory->path() / "caches/app";
    fs::create_directories(from);
    writeAged(from / "rank-1.json", "rank");
    const auto aged = fs::last_write_time(from / "rank-1.json");
    CacheFolder::moveFiles(from, to);
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(readText(to / "rank-1.json"), "rank");
    EXPECT_EQ(fs::last_write_time(to / "rank-1.json"), aged);
    EXPECT_EQ(modeBits(to / "rank-1.json"), 0600u);
    // The target folder is created by the move and is open to its owner alone, like the files in
    // it.
    EXPECT_EQ(modeBits(to), 0700u);
}
