/*
 * Checks the masking of names by labels such as "Keyword 1": the switch, the labels, and the table
 * of numbers kept in the defaults store. A name gets its number on first use and keeps it across a
 * reload, because the table is saved a short delay after new names appear. The save needs the
 * event loop of the mask's thread, so tests reach it through waitFor or runEventsFor. Counting the
 * writes shows that a save came and that no needless one did.
 */
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/platform/NumberText.h"
#include "app/helpers/AppFakes.h"
#include "app/helpers/QtWait.h"

#include <gtest/gtest.h>

#include <thread>

namespace zentor::test {
namespace {

using std::chrono::milliseconds;

// A short save delay: the tests wait for the write, never for a time.
constexpr milliseconds shortDelay{20};

TEST(NameMask, SwitchStartsFromLaunchOptionElseFromAStoredBoolean) {
    struct Case {
        const char* name;
        std::optional<nlohmann::json> stored;
        bool launchHides;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, false, false},
        {"stored on", true, false, true},
        {"stored off", false, false, false},
        {"launch option wins over stored off", false, true, true},
        {"a launch override read as text counts as absent", "no", false, false},
        {"a text yes is not a Boolean either", "yes", false, false},
        {"a number is not a Boolean", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto defaults = std::make_shared<CountingDefaults>();
        if (c.stored) defaults->set(NameMask::enabledKey, *c.stored);
        // Counted after the test's own set, so a write by the constructor would show as a higher
        // number.
        const int writes = defaults->writes(NameMask::enabledKey);
        NameMask mask(defaults, LaunchOptions{c.launchHides, false}, shortDelay);
        EXPECT_EQ(mask.enabled(), c.enabled);
        EXPECT_EQ(defaults->writes(NameMask::enabledKey), writes);  // starting stores nothing
    }
}

TEST(NameMask, SettingTheSwitchStoresAndTellsOnlyChanges) {
    auto defaults = std::make_shared<CountingDefaults>();
    NameMask mask(defaults, LaunchOptions{}, shortDelay);
    SignalLog changes(&mask, &NameMask::enabledChanged);
    // The switch starts off, so this changes nothing: no signal and no write.
    mask.setEnabled(false);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(defaults->writes(NameMask::enabledKey), 0);
    mask.setEnabled(true);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(changes.at(0).at(0).toBool());
    EXPECT_EQ(*defaults->value(NameMask::enabledKey), true);
    mask.setEnabled(true);
    EXPECT_EQ(defaults->writes(NameMask::enabledKey), 1);
}

TEST(NameMask, OperationsMaskOnlyWhileOn) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    NameMask mask(defaults, LaunchOptions{}, shortDelay);
    EXPECT_EQ(mask.campaign(5, "Summer Sale"), "Summer Sale");
    // The id is put into words even while the switch is off; once it is on, the same call gives
    // "App ID A".
    EXPECT_EQ(mask.appId("123"), "App 123");
    EXPECT_EQ(mask.idLabel(MaskKind::app, "123"), std::nullopt);
    EXPECT_EQ(mask.scrub("Summer Sale"), "Summer Sale");

    mask.setEnabled(true);
    // Apps get letters, while projects and keywords get numbers. The id "123" is the key, so app,
    // appId and idLabel agree on A.
    EXPECT_EQ(mask.app("123", "Fancy App"), "App A");
    EXPECT_EQ(mask.appId("123"), "App ID A");
    EXPECT_EQ(mask.idLabel(MaskKind::app, "123"), std::optional<std::string>("ID A"));
    EXPECT_EQ(mask.campaign(std::nullopt, ""), "");
    // An id of 0 is treated like a missing one, so both calls find the same label.
    EXPECT_EQ(mask.campaign(0, "Same Name"), mask.campaign(std::nullopt, "Same Name"));  // keyed by name
    // An empty name with an id still gets a label, unlike the campaign above that has neither.
    EXPECT_EQ(mask.project("p1", ""), "Project 1");
    EXPECT_EQ(mask.keyword("photo editor"), "Keyword 1");
    // This relies on the app and keyword calls above, which made the two names known.
    EXPECT_EQ(mask.scrub("Ranked for photo editor in Fancy App"), "Ranked for Keyword 1 in App A");
    EXPECT_EQ(mask.bundle(""), "");
}

TEST(NameMask, NumberingIsStableAcrossAReload) {
    auto defaults = std::make_shared<CountingDefaults>();
    std::vector<std::string> labels;
    {
        NameMask mask(defaults, LaunchOptions{true, false}, shortDelay);
        for (const char* name : {"alpha", "beta", "gamma"}) labels.push_back(mask.keyword(name));
        labels.push_back(mask.campaign(77, "Brand"));
        // The table must be stored before the mask goes out of scope, or the second one would have
        // nothing to load.
        ASSERT_TRUE(waitFor([&] { return defaults->writes(NameMask::numbersKey) == 1; }));
    }
    NameMask reloaded(defaults, LaunchOptions{true, false}, shortDelay);
    // Asked in another order, the same names keep their numbers; a new one continues after them.
    EXPECT_EQ(reloaded.campaign(77, "Brand"), labels[3]);
    EXPECT_EQ(reloaded.keyword("gamma"), labels[2]);
    EXPECT_EQ(reloaded.keyword("alpha"), labels[0]);
    // Three keywords are stored and campaigns are counted apart, so the next keyword is 4 and not
    // 5.
    EXPECT_EQ(reloaded.keyword("delta"), "Keyword 4");
}

TEST(NameMask, ABurstOfNewLabelsIsSavedOnceAfterTheDelay) {
    auto defaults = std::make_shared<CountingDefaults>();
    NameMask mask(defaults, LaunchOptions{true, false}, shortDelay);
    for (int i = 0; i < 50; ++i) mask.keyword("keyword " + formatInt(i));
    // The loop above never lets events run, so the delayed save cannot have happened yet.
    EXPECT_EQ(defaults->writes(NameMask::numbersKey), 0);  // nothing is written during the burst
    ASSERT_TRUE(waitFor([&] { return defaults->writes(NameMask::numbersKey) > 0; }));
    // Five times the delay leaves room for a second save to show itself.
    runEventsFor(static_cast<int>(shortDelay.count()) * 5);
    EXPECT_EQ(defaults->writes(NameMask::numbersKey), 1);
    EXPECT_EQ(defaults->value(NameMask::numbersKey)->size(), 50u);

    // Labels already known cause no write; a new one after the save schedules the next.
    mask.keyword("keyword 3");
    runEventsFor(static_cast<int>(shortDelay.count()) * 5);
    EXPECT_EQ(defaults->writes(NameMask::numbersKey), 1);
    mask.keyword("keyword 50");
    ASSERT_TRUE(waitFor([&] { return defaults->writes(NameMask::numbersKey) == 2; }));
    EXPECT_EQ(defaults->value(NameMask::numbersKey)->size(), 51u);
}

TEST(NameMask, RegisteringNumbersAndSavesWhileOffAndFromOtherThreads) {
    auto defaults = std::make_shared<CountingDefaults>();
    NameMask mask(defaults, LaunchOptions{}, shortDelay);
    // An empty list adds no number, so no save follows.
    mask.registerKeys(MaskKind::account, {});
    runEventsFor(static_cast<int>(shortDelay.count()) * 3);
    EXPECT_EQ(defaults->writes(NameMask::numbersKey), 0);

    std::thread worker([&] { mask.registerKeys(MaskKind::account, {"20", "3"}); });
    worker.join();
    // The save runs on the mask's own thread once its event loop turns.
    ASSERT_TRUE(waitFor([&] { return defaults->writes(NameMask::numbersKey) == 1; }));
    EXPECT_EQ(defaults->value(NameMask::numbersKey)->size(), 2u);
    mask.setEnabled(true);
    // The number 20 finds the key registered as the text "20". Numbers follow the order of the
    // list, not the size of the ids, so 20 comes before 3.
    EXPECT_EQ(mask.account(20, "Big Co"), "Account 1");
    EXPECT_EQ(mask.account(3, "Small Co"), "Account 2");
}

TEST(NameMask, AStoredTableWithATextAmongNumbersIsIgnoredWhole) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    NameMask first(defaults, LaunchOptions{true, false}, shortDelay);
    first.keyword("one");
    first.keyword("two");
    ASSERT_TRUE(waitFor([&] { return defaults->value(NameMask::numbersKey).has_value(); }));
    nlohmann::json table = *defaults->value(NameMask::numbersKey);
    // A single text where numbers are expected makes the reload drop all entries, the good ones
    // included.
    table["keyword|0000"] = "3";
    // The first mask is still alive, but it has saved its two names and gets no new one, so it
    // does not write over this table.
    defaults->set(NameMask::numbersKey, table);
    NameMask reloaded(defaults, LaunchOptions{true, false}, shortDelay);
    // The first mask had "two" as Keyword 2; getting 1 shows that numbering began again.
    EXPECT_EQ(reloaded.keyword("two"), "Keyword 1");
}

}  // namespace
}  // namespace zentor::test
