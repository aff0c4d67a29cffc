#include <QMetaMethod>
#include <QSignalSpy>

#include "ZentorCore/api/SafeKeychain.h"
#include "app/revenuecat/RevenueCatModelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zentor {
namespace {

using test::RevenueCatModelFixture;

// Every signal the object's own class declares, so that a test sees any listener being told,
// including through a signal added later.
class EverySignal {
public:
    explicit EverySignal(const QObject* object) {
        const QMetaObject* meta = object->metaObject();
        for (int index = meta->methodOffset(); index < meta->methodCount(); ++index) {
            const QMetaMethod method = meta->method(index);
            if (method.methodType() != QMetaMethod::Signal) continue;
            spies_.emplace_back(method.name().toStdString(), std::make_unique<QSignalSpy>(object, method));
        }
    }

    // The signals emitted at least once, in the order the class declares them.
    std::vector<std::string> emitted() const {
        std::vector<std::string> names;
        for (const auto& [name, spy] : spies_)
            if (spy->count() > 0) names.push_back(name);
        return names;
    }

private:
    std::vector<std::pair<std::string, std::unique_ptr<QSignalSpy>>> spies_;
};

using Names = std::vector<std::string>;

TEST(RevenueCatCatalogMapping, ChoicesAreSavedUnderTheMappingKey) {
    RevenueCatModelFixture f;
    f.defaults->set(RevenueCatCatalog::mappingKey, {{"1", "p1/a1"}, {"2", "none"}});
    f.make();
    EXPECT_EQ(f.catalog().choice("1"), RevenueCatChoice::explicitApp("p1", "a1"));
    EXPECT_EQ(f.catalog().choice("2"), RevenueCatChoice::none());
    EXPECT_EQ(f.catalog().choice("3"), RevenueCatChoice::automatic());

    f.catalog().setChoice(RevenueCatChoice::automatic(), "1");
    f.catalog().setChoice(RevenueCatChoice::none(), "3");
    EXPECT_EQ(f.defaults->value(RevenueCatCatalog::mappingKey), (Json{{"2", "none"}, {"3", "none"}}));
    EXPECT_EQ(f.catalog().revision(), 2);
}

TEST(RevenueCatCatalogMapping, AMappingWithAnythingButTextsIsEmpty) {
    RevenueCatModelFixture f;
    f.defaults->set(RevenueCatCatalog::mappingKey, {{"1", "p1/a1"}, {"2", 7}});
    f.make();
    EXPECT_TRUE(f.catalog().choices().empty());
}

TEST(RevenueCatCatalogNameHints, BundleIdsDifferingInCaseGiveOneNameHint) {
    InMemoryDefaults defaults;
    defaults.set("appNames", {{"1", "Sky"}, {"2", "Sky Pro"}, {"3", "Nameless"}});
    defaults.set("appBundleIds", {{"1", "com.Sky"}, {"2", "COM.SKY"}, {"4", "com.other"}});
    const auto hints = RevenueCatCatalog::nameHints(defaults);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints.begin()->first, "com.sky");
}

TEST(RevenueCatCatalogMapping, AMappingChangeTellsOnlyTheCatalogsListeners) {
    RevenueCatModelFixture f;
    f.makeWithKey();
    const std::int64_t revision = f.catalog().revision();
    EverySignal access(&f.access());
    EverySignal catalog(&f.catalog());

    f.catalog().setChoice(RevenueCatChoice::explicitApp("p1", "a1"), "1");
    EXPECT_EQ(catalog.emitted(), (Names{"choicesChanged", "revisionChanged"}));
    EXPECT_EQ(access.emitted(), Names{});
    EXPECT_EQ(f.catalog().revision(), revision + 1);
}

// What each outcome of a connection change does to the catalog: a failure leaves the directory
// and the mapping as they were and tells the catalog's listeners nothing.
TEST(RevenueCatCatalogConnection, EachConnectionOutcomeChangesOnlyWhatItShould) {
    struct Case {
        const char* name;
        std::function<void(RevenueCatModelFixture&)> setUp;
        std::function<std::optional<std::string>(RevenueCatModelFixture&)> change;
        bool fails;
        Names told;
        bool directoryKept;
        bool mappingKept;
    };
    const auto none = [](RevenueCatModelFixture&) {};
    const std::vector<Case> cases{
        {"a refused key",
         [](auto& f) { f.server.failures["bad"] = 401; },
         [](auto& f) { return f.connect("bad", true); },
         true,
         {},
         true,
         true},
        {"a key that sees no project", none, [](auto& f) { return f.connect("empty", true); }, true, {}, true, true},
        {"a key the keyring cannot delete",
         [](auto& f) { f.force("delete", "revenuecat-keys", KeychainStatus::internalComponent); },
         [](auto& f) { return f.removeKey(); },
         true,
         {},
         true,
         true},
        {"a sign-in the keyring cannot delete",
         [](auto& f) { f.force("delete", "revenuecat-oauth", KeychainStatus::internalComponent); },
         [](auto& f) { return f.disconnect(); },
         true,
         {},
         true,
         true},
        {"a second key",
         [](auto& f) { f.server.projects["k2"] = R"([{"id":"p2"}])"; },
         [](auto& f) { return f.connect("k2", true); },
         false,
         {"directoryChanged", "revisionChanged"},
         false,
         true},
        {"the keys removed",
         none,
         [](auto& f) { return f.removeKey(); },
         false,
         {"directoryChanged", "revisionChanged"},
         false,
         true},
        {"a disconnect",
         none,
         [](auto& f) { return f.disconnect(); },
         false,
         {"directoryChanged", "choicesChanged", "revisionChanged"},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RevenueCatModelFixture f;
        f.defaults->set(RevenueCatCatalog::mappingKey, {{"1", "none"}});
        f.storeTokens(test::sampleTokens());
        f.makeWithKey();
        c.setUp(f);
        const std::optional<RevenueCatDirectory> directory = f.catalog().directory();
        ASSERT_TRUE(directory);
        EverySignal catalog(&f.catalog());

        EXPECT_EQ(c.change(f).has_value(), c.fails);
        EXPECT_EQ(catalog.emitted(), c.told);
        EXPECT_EQ(f.catalog().directory() == directory, c.directoryKept);
        EXPECT_EQ(f.catalog().choice("1") == RevenueCatChoice::none(), c.mappingKept);
        EXPECT_EQ(f.defaults->value(RevenueCatCatalog::mappingKey).has_value(), c.mappingKept);
    }
}

}  // namespace
}  // namespace zentor
