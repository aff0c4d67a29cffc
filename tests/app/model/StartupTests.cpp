#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/shell/DataMigrations.h"
#include "ZentorCore/platform/BundleInfo.h"
#include "app/helpers/QtWait.h"
#include "helpers/ScopedEnv.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zentor::test {
namespace {

// The data and caches folders of a run, in a folder of the test's own.
struct MigrationFolders {
    TempDir temp;
    ScopedEnv data{"XDG_DATA_HOME", (temp / "data").string()};
    ScopedEnv caches{"XDG_CACHE_HOME", (temp / "caches").string()};
    const std::string bundleId = BundleInfo::current().identifier;
};

TEST(DataMigrations, LogsOneLineWithTheOutcomeAndNeverStopsTheLaunch) {
    struct Case {
        const char* name;
        std::optional<nlohmann::json> stored;
        std::string line;
        nlohmann::json after;
    };
    const std::vector<Case> cases = {
        {"first launch", std::nullopt, "saved-data version: migrated(from: 1, to: 2)", 2},
        {"not an integer", "two", "saved-data version: migrated(from: 1, to: 2)", 2},
        {"older data", 0, "saved-data version: migrated(from: 0, to: 2)", 2},
        {"up to date", 2, "saved-data version: upToDate(2)", 2},
        {"newer data", 5, "saved-data version: newerThanApp(stored: 5, app: 2)", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MigrationFolders folders;
        InMemoryDefaults defaults;
        if (c.stored) defaults.set("zentorDataVersion", *c.stored);
        std::vector<std::pair<std::string, std::string>> lines;
        runDataMigrations(defaults, [&](const std::string& category, const std::string& message) {
            lines.emplace_back(category, message);
        });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, "data");
        EXPECT_EQ(lines[0].second, c.line);
        EXPECT_EQ(*defaults.value("zentorDataVersion"), c.after);
    }
}

TEST(DataMigrations, TheFirstStartAfterTheCachesMovedMovesTheirFilesOnce) {
    MigrationFolders folders;
    const auto legacy = folders.temp / ("data/" + folders.bundleId + "/cache");
    const auto moved = folders.temp / ("caches/" + folders.bundleId);
    std::filesystem::create_directories(legacy);
    std::ofstream(legacy / "rank-1.json") << "{}";
    InMemoryDefaults defaults;
    defaults.set("zentorDataVersion", 1);
    runDataMigrations(defaults, {});
    EXPECT_TRUE(std::filesystem::exists(moved / "rank-1.json"));
    EXPECT_FALSE(std::filesystem::exists(legacy));

    // Once moved, a later start moves nothing again.
    std::filesystem::create_directories(legacy);
    std::ofstream(legacy / "rank-2.json") << "{}";
    runDataMigrations(defaults, {});
    EXPECT_TRUE(std::filesystem::exists(legacy / "rank-2.json"));
    EXPECT_FALSE(std::filesystem::exists(moved / "rank-2.json"));
}

TEST(ObservableDefaults, TellsEachKeyWhoseValueChanged) {
    auto store = std::make_shared<InMemoryDefaults>();
    ObservableDefaults defaults(store);
    SignalLog changed(&defaults, &ObservableDefaults::changed);
    defaults.set("a", 1);
    defaults.set("a", 1);
    defaults.set("b", "x");
    defaults.remove("b");
    defaults.remove("missing");
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(0).toString(), "a");
    EXPECT_EQ(changed.at(1).at(0).toString(), "b");
    EXPECT_EQ(changed.at(2).at(0).toString(), "b");
    EXPECT_EQ(*store->value("a"), 1);
    EXPECT_FALSE(store->value("b").has_value());
}

}  // namespace
}  // namespace zentor::test
