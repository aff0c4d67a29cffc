#include "Zentor/settings/model/AppSettings.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zentor {
namespace {

TEST(AppSettingsLoad, NothingStoredGivesTheDefaults) {
    InMemoryDefaults defaults;
    const AppSettings settings = AppSettings::load(defaults);
    EXPECT_EQ(settings.targetRank, 1);
    EXPECT_EQ(settings.lowSharePercent, 50);
    EXPECT_EQ(settings.minPopularity, 1);
    EXPECT_EQ(settings.stepPercent, 10);
    EXPECT_EQ(settings.maxIncreasePercent, 30);
}

TEST(AppSettingsLoad, StoredValuesReadAsIntegersUnclamped) {
    struct Case {
        nlohmann::json stored;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {7, 7},
        {"7", 7},
        {" 12 ", 12},
        {"abc", 0},
        {"", 0},
        {500, 500},
        {0, 0},
        {-3, -3},
        {7.9, 7},
        {"7.9", 7},
        {true, 1},
        {nullptr, 0},
        {nlohmann::json::array({1}), 0},
    };
    for (const auto& c : cases) {
        InMemoryDefaults defaults;
        defaults.set("raise.maxIncreasePercent", c.stored);
        EXPECT_EQ(AppSettings::load(defaults).maxIncreasePercent, c.expected) << c.stored.dump();
        // The other fields keep their defaults.
        EXPECT_EQ(AppSettings::load(defaults).targetRank, 1);
    }
}

TEST(AppSettingsLoad, EachKeyFeedsItsOwnField) {
    InMemoryDefaults defaults;
    defaults.set("rules.targetRank", 2);
    defaults.set("rules.lowSharePercent", 35);
    defaults.set("rules.minPopularity", 4);
    defaults.set("raise.stepPercent", 15);
    defaults.set("raise.maxIncreasePercent", 60);
    EXPECT_EQ(AppSettings::load(defaults), (AppSettings{2, 35, 4, 15, 60}));
}

}  // namespace
}  // namespace zentor
