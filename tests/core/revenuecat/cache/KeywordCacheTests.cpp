#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/revenuecat/RevenueCatKeywordCache.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <utility>
#include <vector>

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
    EXPECT_TRUE(std::filesystem::exists(f.file()));                 // the entry is stale, the file stays
    EXPECT_TRUE(f.load("Camp", cacheNow - std::chrono::hours(5)));  // saved "in the future": fresh
    EXPECT_FALSE(f.load("Other", cacheNow));
}

TEST(KeywordCacheEntries, KeysComeBackWithTheCampaignAskedFor) {
    KeywordCacheFixture f;
    f.rows = {{{std::nullopt, std::nullopt, "kw"}, cacheMetrics(1)},
              {{"Elsewhere", std::nullopt, "kw"}, cacheMetrics(2)}};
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

// How an entry may be damaged: a member missing or of the wrong type anywhere in it, or a
// date beyond the calendar. Each damages a copy of a fresh, readable entry.
struct EntryDamage {
    const char* name;
    std::function<void(Json& entry)> apply;
};

std::vector<EntryDamage> entryDamages() {
    auto date = [](double seconds) { return [seconds](Json& entry) { entry["savedAt"] = seconds; }; };
    return {
        {"rows as an object",
         [](Json& entry) {
             entry["rows"] = Json{{"r", entry["rows"][0]}};
         }},
        {"rows as an empty object", [](Json& entry) { entry["rows"] = Json::object(); }},
        {"rows as a text", [](Json& entry) { entry["rows"] = "none"; }},
        {"a row that is no object", [](Json& entry) { entry["rows"][0] = Json::array({"kw"}); }},
        {"a row without its keyword", [](Json& entry) { entry["rows"][0].erase("keyword"); }},
        {"a keyword that is no text", [](Json& entry) { entry["rows"][0]["keyword"] = 5; }},
        {"an ad group that is no text", [](Json& entry) { entry["rows"][0]["adGroup"] = nullptr; }},
        {"metrics that are no object", [](Json& entry) { entry["rows"][0]["metrics"] = Json::array(); }},
        {"a count that is text", [](Json& entry) { entry["rows"][0]["metrics"]["trials"] = "2"; }},
        {"no split list", [](Json& entry) { entry.erase("splitAdGroups"); }},
        {"a split list as an object", [](Json& entry) { entry["splitAdGroups"] = Json::object(); }},
        {"a split list of numbers", [](Json& entry) { entry["splitAdGroups"] = Json::array({1}); }},
        {"no date", [](Json& entry) { entry.erase("savedAt"); }},
        {"a date as text", [](Json& entry) { entry["savedAt"] = "1"; }},
        {"a date far beyond the calendar", date(1e300)},
        {"a date far before the calendar", date(-1e300)},
        {"a date just beyond the calendar", date(9.3e9)},
        {"a date just before the calendar", date(-9.3e9)},
        {"an entry that is no object", [](Json& entry) { entry = Json::array(); }},
    };
}

// A damaged entry is a miss, so its campaign is asked again; it costs no other campaign its
// entry, neither when reading nor when the next save rewrites the file.
TEST(KeywordCacheFiles, ADamagedEntryCostsOnlyItself) {
    for (const EntryDamage& damage : entryDamages()) {
        SCOPED_TRACE(damage.name);
        KeywordCacheFixture f;
        f.save("Camp", cacheNow);
        Json file = parseJSON(*readFileIfExists(f.file()));
        Json damaged = file["campaigns"]["Camp"];
        damage.apply(damaged);
        file["campaigns"]["Damaged"] = std::move(damaged);
        writeFileAtomically(f.file(), file.dump());

        EXPECT_FALSE(f.load("Damaged", cacheNow));
        const auto good = f.load("Camp", cacheNow);
        ASSERT_TRUE(good);
        EXPECT_EQ(good->rows, f.rows);

        f.save("New", cacheNow);
        EXPECT_TRUE(f.load("New", cacheNow));
        EXPECT_TRUE(f.load("Camp", cacheNow));
        EXPECT_FALSE(f.load("Damaged", cacheNow));
        EXPECT_FALSE(parseJSON(*readFileIfExists(f.file()))["campaigns"].contains("Damaged"));
    }
}

// Without a readable list of campaigns nothing in the file can be trusted; the next save
// starts a new file.
TEST(KeywordCacheFiles, AFileWithoutItsCampaignsIsUnreadableAsAWhole) {
    for (const char* damaged : {"not json", "[]", R"({"entries":{}})", R"({"campaigns":[]})"}) {
        SCOPED_TRACE(damaged);
        KeywordCacheFixture f;
        f.save("Camp", cacheNow);
        writeFileAtomically(f.file(), damaged);
        EXPECT_FALSE(f.load("Camp", cacheNow));
        f.save("New", cacheNow);
        EXPECT_TRUE(f.load("New", cacheNow));
        EXPECT_FALSE(f.load("Camp", cacheNow));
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
