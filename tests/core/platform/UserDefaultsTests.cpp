#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "helpers/ScopedEnv.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

using namespace zentor;
namespace fs = std::filesystem;

TEST(UserDefaults, InMemorySetReadRemove) {
    InMemoryDefaults defaults;
    EXPECT_FALSE(defaults.value("a"));
    defaults.set("a", 3);
    EXPECT_EQ(defaults.value("a"), nlohmann::json(3));
    defaults.remove("a");
    EXPECT_FALSE(defaults.value("a"));
}

TEST(UserDefaults, FileSurvivesReopening) {
    TempDir dir;
    fs::path file = dir / "cfg/defaults.json";
    {
        JsonFileDefaults defaults(file);
        defaults.set("zentorLookChoice", "bold");
        defaults.set("rank.source", nlohmann::json::object({{"days", 7}}));
        defaults.set("gone", true);
        defaults.remove("gone");
    }
    JsonFileDefaults reopened(file);
    EXPECT_EQ(reopened.value("zentorLookChoice"), nlohmann::json("bold"));
    EXPECT_EQ(reopened.value("rank.source"), nlohmann::json::object({{"days", 7}}));
    EXPECT_FALSE(reopened.value("gone"));
}

TEST(UserDefaults, UnreadableFileIsMovedAsideNotOverwritten) {
    TempDir dir;
    fs::path file = dir / "defaults.json";
    writeFileAtomically(file, "[not an object");
    JsonFileDefaults defaults(file);
    EXPECT_FALSE(defaults.value("x"));
    bool foundAside = false;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().rfind("defaults.json.unreadable-", 0) == 0) {
            foundAside = true;
            EXPECT_EQ(readFileIfExists(entry.path()), "[not an object");
        }
    }
    EXPECT_TRUE(foundAside);
}

TEST(UserDefaults, LaunchArgumentsOverrideReadsOnly) {
    TempDir dir;
    fs::path file = dir / "defaults.json";
    JsonFileDefaults defaults(file, {"vantiro", "-zentorLook", "bold", "-days", "14", "-zentorHideNames", "YES"});
    EXPECT_EQ(defaults.value("zentorLook"), nlohmann::json("bold"));
    EXPECT_EQ(defaults.value("days"), nlohmann::json(14));
    EXPECT_EQ(defaults.value("zentorHideNames"), nlohmann::json("YES"));
    defaults.set("zentorLook", "calm");
    EXPECT_EQ(defaults.value("zentorLook"), nlohmann::json("bold"));
    ASSERT_TRUE(defaults.flush());
    EXPECT_EQ(JsonFileDefaults(file).value("zentorLook"), nlohmann::json("calm"));
}

TEST(UserDefaults, ASwitchWithoutAValueIsTrueAndTheNextSwitchIsStillRead) {
    struct Case {
        std::vector<std::string> arguments;
        std::map<std::string, nlohmann::json> expected;
    };
    const std::vector<Case> cases{
        {{"vantiro", "-zentorHideNames", "-zentorLook", "bold"}, {{"zentorHideNames", true}, {"zentorLook", "bold"}}},
        {{"vantiro", "-zentorLook", "bold", "-zentorHideNames"}, {{"zentorHideNames", true}, {"zentorLook", "bold"}}},
        {{"vantiro", "-zentorHideNames", "--verbose"}, {{"zentorHideNames", true}}},
        {{"vantiro", "-days", "-3", "-zentorHideNames", "no"}, {{"days", -3}, {"zentorHideNames", "no"}}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += argument + " ";
        EXPECT_EQ(argumentOverrides(c.arguments), c.expected) << line;
    }
}

TEST(UserDefaults, StandardPathFollowsXDGConfigHome) {
    TempDir dir;
    ScopedEnv config("XDG_CONFIG_HOME", dir.path().string());
    EXPECT_EQ(JsonFileDefaults::standardPath("app.vantiro.Vantiro"), dir.path() / "app.vantiro.Vantiro/defaults.json");
}
