/*
 * Exercises DataMigrator against in-memory defaults: which steps run, what version is stored after
 * each one, and which Outcome is returned. Each scenario sets up a stored version, builds a
 * migrator from a current version and a step list, runs it, then reads the outcome and the
 * defaults back. Steps made by the helper write to a shared StepLog, so a test can see both the
 * order of the steps and the state each one started from.
 */
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/rank/DataVersion.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zentor;
using Outcome = DataMigrator::Outcome;

namespace {

// Records which steps ran and the stored version each one saw when it started.
struct StepLog {
    std::vector<std::int64_t> ran;
    std::vector<nlohmann::json> storedWhenRun;
};

// The action holds references to the log and the defaults, so both must outlive the migrator that
// runs it. The run is logged before the throw, which is why a failing step still appears in the
// log.
DataMigrator::Step step(std::int64_t version, StepLog& log, InMemoryDefaults& defaults, bool fails = false) {
    return {version, "step" + formatInt(version), [version, &log, &defaults, fails] {
                log.ran.push_back(version);
                // A missing value is logged as JSON null, so "nothing stored yet" can be told
                // apart from a stored number.
                log.storedWhenRun.push_back(defaults.value(DataMigrator::defaultsKey).value_or(nullptr));
                if (fails) throw std::runtime_error("disk full");
            }};
}

}  // namespace

TEST(DataMigratorTest, FirstStartRecordsTheBaseline) {
    InMemoryDefaults defaults;
    auto outcome = DataMigrator(1, {}).run(defaults);
    EXPECT_EQ(outcome, Outcome::upToDate(1));
    EXPECT_EQ(outcome.description(), "upToDate(1)");
    EXPECT_EQ(defaults.value("zentorDataVersion"), nlohmann::json(1));
}

TEST(DataMigratorTest, RunsOnlyTheStepsAboveTheStoredVersionInOrder) {
    struct Case {
        nlohmann::json stored;
        std::vector<std::int64_t> expectedRun;
        Outcome expected;
    };
    // Stored 1 runs steps 2 and 3, stored 2 runs only step 3, and stored 3 runs none.
    const std::vector<Case> cases = {
        {1, {2, 3}, Outcome::migrated(1, 3)},       {2, {3}, Outcome::migrated(2, 3)}, {3, {}, Outcome::upToDate(3)},
        {"2", {2, 3}, Outcome::migrated(1, 3)},  // a text is no version: the baseline
        {nullptr, {2, 3}, Outcome::migrated(1, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        InMemoryDefaults defaults;
        // The null case writes nothing, so it stands for defaults without a version.
        if (!c.stored.is_null()) defaults.set("zentorDataVersion", c.stored);
        StepLog log;
        DataMigrator migrator(3, {step(2, log, defaults), step(3, log, defaults)});
        EXPECT_EQ(migrator.run(defaults), c.expected);
        EXPECT_EQ(log.ran, c.expectedRun);
        EXPECT_EQ(defaults.value("zentorDataVersion"), nlohmann::json(3));
    }
    EXPECT_EQ(Outcome::migrated(1, 3).description(), "migrated(from: 1, to: 3)");
}

TEST(DataMigratorTest, EachStepsVersionIsStoredAsSoonAsItSucceeds) {
    InMemoryDefaults defaults;
    StepLog log;
    DataMigrator(3, {step(2, log, defaults), step(3, log, defaults)}).run(defaults);
    ASSERT_EQ(log.storedWhenRun.size(), 2u);
    // Step 2 sees no stored version: the baseline of 1 is assumed for the run but not written
    // before the steps.
    EXPECT_TRUE(log.storedWhenRun[0].is_null());
    EXPECT_EQ(log.storedWhenRun[1], nlohmann::json(2));
}

TEST(DataMigratorTest, AFailingStepKeepsTheLastCompletedVersion) {
    InMemoryDefaults defaults;
    defaults.set("zentorDataVersion", 1);
    StepLog log;
    // Step 3 throws, so step 4 must not run. Step 2 had already been stored, which leaves 2 as the
    // version to resume from.
    DataMigrator migrator(4, {step(2, log, defaults), step(3, log, defaults, true), step(4, log, defaults)});
    auto outcome = migrator.run(defaults);
    EXPECT_EQ(outcome, Outcome::failed(3, 2, "step3: disk full"));
    EXPECT_EQ(outcome.description(), "failed(step: 3, keptAt: 2, message: \"step3: disk full\")");
    EXPECT_EQ(log.ran, (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(defaults.value("zentorDataVersion"), nlohmann::json(2));
}

TEST(DataMigratorTest, ANewerStoredVersionIsLeftAlone) {
    InMemoryDefaults defaults;
    defaults.set("custom.key", 5);
    // With a custom key, both the read and the outcome use that key, and the default key stays
    // absent.
    auto outcome = DataMigrator(1, {}).run(defaults, "custom.key");
    EXPECT_EQ(outcome, Outcome::newerThanApp(5, 1));
    EXPECT_EQ(outcome.description(), "newerThanApp(stored: 5, app: 1)");
    EXPECT_EQ(defaults.value("custom.key"), nlohmann::json(5));
    EXPECT_FALSE(defaults.value("zentorDataVersion"));
}

TEST(DataMigratorDeathTest, BadStepListsStopTheProgram) {
    // The threadsafe style starts the test program anew for each death check instead of only
    // forking it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto noop = [] {};
    const std::vector<std::pair<const char*, std::vector<std::int64_t>>> cases = {
        {"descending", {3, 2}}, {"twice", {2, 2}}, {"version 1", {1}}, {"above current", {4}}};
    for (const auto& [name, versions] : cases) {
        SCOPED_TRACE(name);
        std::vector<DataMigrator::Step> steps;
        for (auto v : versions) steps.push_back({v, "s", noop});
        // The pattern is matched against the error output, so the program must stop with a message
        // that names DataMigrator.
        EXPECT_DEATH(DataMigrator(3, steps), "DataMigrator");
    }
}
