#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/text/NameMaskNumbering.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace zentor;
using nlohmann::json;

namespace {

// Counts the writes of the number table.
class CountingDefaults : public InMemoryDefaults {
public:
    void set(const std::string& key, const json& value) override {
        if (key == NameMaskNumbering::numbersKey) ++numberWrites;
        InMemoryDefaults::set(key, value);
    }
    int numberWrites = 0;
};

class FailingDefaults : public InMemoryDefaults {
public:
    void set(const std::string&, const json&) override { throw std::runtime_error("disk full"); }
};

// Keeps scheduled saves until the test runs them, as a main-thread timer would.
class NameMaskNumberingTest : public testing::Test {
protected:
    SaveScheduler scheduler() {
        return [this](std::chrono::milliseconds delay, std::function<void()> task) {
            delays.push_back(delay);
            pending.push_back(std::move(task));
        };
    }
    void runPendingSaves() {
        auto tasks = std::move(pending);
        pending.clear();
        for (auto& task : tasks) task();
    }
    std::string label(NameMaskNumbering& numbering, MaskKind kind, const std::string& key) {
        return numbering.withMasker([&](NameMasker& masker) { return masker.label(kind, key, key); });
    }

    CountingDefaults defaults;
    std::vector<std::chrono::milliseconds> delays;
    std::vector<std::function<void()>> pending;
};

}  // namespace

TEST_F(NameMaskNumberingTest, BurstOfNewNamesIsWrittenOnceAfterOneSecond) {
    NameMaskNumbering numbering(defaults, scheduler());
    for (int i = 1; i <= 50; ++i) {
        EXPECT_EQ(label(numbering, MaskKind::keyword, "keyword " + std::to_string(i)), "Keyword " + std::to_string(i));
    }
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(delays.front(), std::chrono::milliseconds(1000));
    EXPECT_EQ(defaults.numberWrites, 0);

    runPendingSaves();
    EXPECT_EQ(defaults.numberWrites, 1);
    json expected = json::object();
    numbering.withMasker([&](NameMasker& masker) {
        for (const auto& [key, number] : masker.numbers()) expected[key] = number;
    });
    EXPECT_EQ(expected.size(), 50u);
    EXPECT_EQ(defaults.value(NameMaskNumbering::numbersKey), expected);
}

TEST_F(NameMaskNumberingTest, KnownNamesScheduleNothingAndLaterNamesScheduleTheNextSave) {
    NameMaskNumbering numbering(defaults, scheduler());
    label(numbering, MaskKind::campaign, "Brand");
    label(numbering, MaskKind::campaign, "Summer");  // joins the pending save
    ASSERT_EQ(pending.size(), 1u);
    runPendingSaves();

    label(numbering, MaskKind::campaign, "Brand");  // already saved
    numbering.withMasker([](NameMasker& masker) { return masker.scrub("Brand"); });
    EXPECT_TRUE(pending.empty());

    label(numbering, MaskKind::campaign, "Winter");
    ASSERT_EQ(pending.size(), 1u);
    runPendingSaves();
    EXPECT_EQ(defaults.numberWrites, 2);
    EXPECT_EQ(defaults.value(NameMaskNumbering::numbersKey)->size(), 3u);
}

TEST_F(NameMaskNumberingTest, RegisteringNumbersKeysInOrderAndIsSaved) {
    NameMaskNumbering numbering(defaults, scheduler());
    numbering.registerKeys(MaskKind::account, {});
    EXPECT_TRUE(pending.empty());

    numbering.registerKeys(MaskKind::account, {"300", "100"});
    ASSERT_EQ(pending.size(), 1u);
    runPendingSaves();
    EXPECT_EQ(numbering.withMasker([](NameMasker& masker) { return masker.label(MaskKind::account, "100"); }),
              "Account 2");

    // A second run starts from what was saved.
    NameMaskNumbering nextRun(defaults, scheduler());
    EXPECT_EQ(label(nextRun, MaskKind::account, "300"), "Account 1");
    EXPECT_EQ(label(nextRun, MaskKind::account, "500"), "Account 3");
    EXPECT_TRUE(pending.size() == 1u);
}

TEST_F(NameMaskNumberingTest, StoredTableIsLoadedAndContinued) {
    defaults.set(NameMaskNumbering::numbersKey, json{{NameMasker::storageKey(MaskKind::campaign, "9001"), 5}});
    NameMaskNumbering numbering(defaults, scheduler());
    EXPECT_EQ(label(numbering, MaskKind::campaign, "9001"), "Campaign 5");
    EXPECT_TRUE(pending.empty());  // nothing new to save
    EXPECT_EQ(label(numbering, MaskKind::campaign, "9002"), "Campaign 6");
    EXPECT_EQ(pending.size(), 1u);
}

TEST_F(NameMaskNumberingTest, StoredTableThatIsNotWholeNumbersIsIgnoredAsAWhole) {
    const std::string brandKey = NameMasker::storageKey(MaskKind::campaign, "Brand");
    const std::vector<std::pair<std::string, json>> cases = {
        {"text among numbers", json{{brandKey, 7}, {"campaign|x", "3"}}},
        {"fraction", json{{brandKey, 7}, {"campaign|x", 2.5}}},
        {"boolean", json{{brandKey, 7}, {"campaign|x", true}}},
        {"null", json{{brandKey, 7}, {"campaign|x", nullptr}}},
        {"beyond 64 bits", json{{brandKey, 7}, {"campaign|x", 18446744073709551615ull}}},
        {"array", json::array({7})},
        {"text", json("campaign|x=7")},
    };
    for (const auto& [what, stored] : cases) {
        SCOPED_TRACE(what);
        CountingDefaults store;
        store.set(NameMaskNumbering::numbersKey, stored);
        std::vector<std::function<void()>> saves;
        NameMaskNumbering numbering(
            store, [&](std::chrono::milliseconds, std::function<void()> task) { saves.push_back(std::move(task)); });
        EXPECT_EQ(numbering.withMasker([](NameMasker& masker) { return masker.label(MaskKind::campaign, "Brand"); }),
                  "Campaign 1");
        ASSERT_EQ(saves.size(), 1u);
        saves.front()();
        EXPECT_EQ(store.value(NameMaskNumbering::numbersKey), (json{{brandKey, 1}}));  // replaced
    }
}

TEST_F(NameMaskNumberingTest, FailedWriteIsNotReported) {
    FailingDefaults failing;
    std::vector<std::function<void()>> saves;
    NameMaskNumbering numbering(
        failing, [&](std::chrono::milliseconds, std::function<void()> task) { saves.push_back(std::move(task)); });
    numbering.registerKeys(MaskKind::app, {"1"});
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_NO_THROW(saves.front()());
}

TEST_F(NameMaskNumberingTest, CallersOnManyThreadsGetDistinctNumbersAndOneSave) {
    NameMaskNumbering numbering(defaults, scheduler());
    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::vector<std::vector<std::string>> labels(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                std::string key = std::to_string(t) + "-" + std::to_string(i);
                labels[t].push_back(numbering.withMasker(
                    [&](NameMasker& masker) { return masker.label(MaskKind::searchTerm, key, key); }));
            }
        });
    }
    for (auto& worker : workers) worker.join();
    std::set<std::string> distinct;
    for (const auto& list : labels) distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(threads * perThread));
    EXPECT_TRUE(distinct.count("Search Term 1"));
    EXPECT_TRUE(distinct.count("Search Term " + std::to_string(threads * perThread)));
    EXPECT_EQ(pending.size(), 1u);
}
