#include <gtest/gtest.h>

#include "Zentor/shell/DataMigrations.h"
#include "Zentor/foundation/ObservableDefaults.h"
#include "app/support/QtWait.h"

namespace zentor::test {
namespace {

TEST(DataMigrations, LogsOneLineWithTheOutcomeAndNeverStopsTheLaunch) {
    struct Case {
        const char* name;
        std::optional<nlohmann::json> stored;
        std::string line;
        nlohmann::json after;
    };
    const std::vector<Case> cases = {
        {"first launch", std::nullopt, "saved-data version: upToDate(1)", 1},
        {"not an integer", "two", "saved-data version: upToDate(1)", 1},
        {"older data", 0, "saved-data version: migrated(from: 0, to: 1)", 1},
        {"newer data", 5, "saved-data version: newerThanApp(stored: 5, app: 1)", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
