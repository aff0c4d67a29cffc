#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/revenuecat/RevenueCatKeywordCache.h"

namespace zentor {
namespace {

// Near the real time: saving prunes by the files' real modification times.
const TimePoint cacheNow = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());

AttributedMetrics cacheMetrics(std::int64_t trials) {
    return {trials, 1, Decimal::parse("2.5"), std::nullopt, std::string("USD")};
}

struct KeywordCacheFixture {
    TempDir dir;
    RevenueCatKeywordCache cache{dir.path() / "cache"};
    std::map<RevenueCatKeywordKey, AttributedMetrics> rows{
        {{"Camp", std::nullopt, "kw"}, cacheMetrics(1)},
        {{"Camp", "Group", "kw"}, cacheMetrics(2)},
    };
    void save(const std::string& campaign, TimePoint at) {
        cache.save(rows, {"Group"}, "12.34 5", "2025-03-01", "2025-03-31", campaign, at);
    }
    std::optional<RevenueCatKeywordCache::Loaded> load(const std::string& campaign, TimePoint at) {
        return cache.load("12.34 5", "2025-03-01", "2025-03-31", campaign, at);
    }
    std::filesystem::path file() const { return cache.directory / "rckw2-12345-2025-03-01_2025-03-31.json"; }
};

TEST(KeywordCacheEntries, RoundTripsAndExpiresAfterThirtyDays) {
    KeywordCacheFixture f;
    f.save("Camp", cacheNow);
    ASSERT_TRUE(std::filesystem::exists(f.file()));
    const auto loaded = f.load("Camp", cacheNow + std::chrono::seconds(2'592'000));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rows, f.rows);
    EXPECT_EQ(loaded->split, std::vector<std::string>{"Group"});
    EXPECT_FALSE(f.load("Camp", cacheNow + std::chrono::seconds(2'592'001)));
    EXPECT_TRUE(std::filesystem::exists(f.file()));  // the entry is stale, the file stays
    EXPECT_TRUE(f.load("Camp", cacheNow - std::chrono::hours(5)));  // saved "in the future": fresh
    EXPECT_FALSE(f.load("Other", cacheNow));
}

TEST(KeywordCacheEntries, KeysComeBackWithTheCampaignAskedFor) {
    KeywordCacheFixture f;
    f.rows = {{{std::nullopt, std::nullopt, "kw"}, cacheMetrics(1)}, {{"Elsewhere", std::nullopt, "kw"}, cacheMetrics(2)}};
    f.save("Camp", cacheNow);
    const auto loaded = f.load("Camp", cacheNow);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->rows.size(), 1u);
    EXPECT_EQ(loaded->rows.begin()->first, (RevenueCatKeywordKey{"Camp", std::nullopt, "kw"}));

    f.rows.clear();
    f.save("Empty", cacheNow);
    const auto empty = f.load("Empty", cacheNow);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->rows.empty());
    EXPECT_EQ(empty->split, std::vector<std::string>{"Group"});
}

TEST(KeywordCacheEntries, SavingKeepsOtherFreshCampaignsOnly) {
    KeywordCacheFixture f;
    f.save("Old", cacheNow - std::chrono::hours(24 * 31));
    f.save("Fresh", cacheNow - std::chrono::hours(24 * 10));
    EXPECT_TRUE(f.load("Old", cacheNow - std::chrono::hours(24 * 12)));
    f.save("New", cacheNow);
    EXPECT_FALSE(f.load("Old", cacheNow - std::chrono::hours(24 * 12)));  // dropped by the last save
    EXPECT_TRUE(f.load("Fresh", cacheNow));
    EXPECT_TRUE(f.load("New", cacheNow));
}

TEST(KeywordCacheFiles, AFileMissingAMemberIsUnreadableAsAWhole) {
    KeywordCacheFixture f;
    f.save("Camp", cacheNow);
    std::filesystem::create_directories(f.cache.directory);
    writeFileAtomically(f.file(), R"({"campaigns":{"Camp":{"savedAt":1,"rows":[]},"B":{"savedAt":1,"splitAdGroups":[],"rows":[]}}})");
    EXPECT_FALSE(f.load("B", cacheNow));
    f.save("New", cacheNow);
    EXPECT_TRUE(f.load("New", cacheNow));
    EXPECT_FALSE(f.load("B", cacheNow));
    writeFileAtomically(f.file(), "not json");
    EXPECT_FALSE(f.load("New", cacheNow));
}

TEST(KeywordCacheFiles, ASavedAtBeyondTheCalendarIsUnreadableAsAWhole) {
    for (const char* savedAt : {"1e300", "-1e300", "9.3e9", "-9.3e9"}) {
        SCOPED_TRACE(savedAt);
        KeywordCacheFixture f;
        f.save("Camp", cacheNow);
        const auto freshSavedAt = std::chrono::duration_cast<std::chrono::seconds>(cacheNow.time_since_epoch()).count() -
                                  978'307'200;
        writeFileAtomically(f.file(), R"({"campaigns":{"Camp":{"savedAt":)" + std::to_string(freshSavedAt) +
                                          R"(,"splitAdGroups":[],"rows":[]},"Far":{"savedAt":)" + savedAt +
                                          R"(,"splitAdGroups":[],"rows":[]}}})");
        EXPECT_FALSE(f.load("Camp", cacheNow));
        EXPECT_FALSE(f.load("Far", cacheNow));
        f.save("New", cacheNow);  // starts a new file over the unreadable one
        EXPECT_TRUE(f.load("New", cacheNow));
        EXPECT_FALSE(f.load("Far", cacheNow));
    }
}

TEST(KeywordCacheFiles, PruningDeletesOnlyOldRckwFiles) {
    KeywordCacheFixture f;
    std::filesystem::create_directories(f.cache.directory);
    const auto oldTime = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 40);
    for (const char* name : {"rckw-old-format.json", "drill-x.json"}) {
        std::ofstream(f.cache.directory / name) << "{}";
        std::filesystem::last_write_time(f.cache.directory / name, oldTime);
    }
    std::ofstream(f.cache.directory / "rckw2-recent.json") << "{}";
    f.cache.prune(std::chrono::system_clock::now());
    EXPECT_FALSE(std::filesystem::exists(f.cache.directory / "rckw-old-format.json"));
    EXPECT_TRUE(std::filesystem::exists(f.cache.directory / "drill-x.json"));
    EXPECT_TRUE(std::filesystem::exists(f.cache.directory / "rckw2-recent.json"));
}

TEST(KeywordCacheFiles, DayTextsNeverLeadOutOfTheFolder) {
    KeywordCacheFixture f;
    f.cache.save(f.rows, {}, "1", "../../x", "y/z", "Camp", cacheNow);
    EXPECT_FALSE(f.cache.load("1", "../../x", "y/z", "Camp", cacheNow));
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "x_y"));
}

}  // namespace
}  // namespace zentor
