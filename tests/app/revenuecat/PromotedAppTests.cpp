/*
 * Checks how the apps that can be promoted are gathered, ordered and shown. promotedApps() merges
 * the entries of the ready accounts and looks up name, icon and bundle id by app id in three
 * separate maps, any of which may lack the app. promotedAppOrder() sorts a list in place, by name
 * or by placeholder when names are hidden, and displayBundleId() applies the mask to a single app.
 * Tests that depend on order fix the ICU locale first.
 */
#include "Zentor/models/AccountItem.h"
#include "Zentor/revenuecat/PromotedApp.h"
#include "ZentorCore/text/NameMasker.h"
#include "app/revenuecat/RevenueCatFixtures.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentor::test {
namespace {

AccountItem account(std::int64_t id, AccountItem::State state) {
    AccountItem item;
    item.id = id;
    item.name = "Account";
    item.state = std::move(state);
    return item;
}

// Takes the ids by value so that each string can be moved into its entry.
AccountItem::State ready(std::vector<std::string> ids) {
    std::vector<AppEntry> entries;
    for (auto& id : ids) entries.push_back(AppEntry{std::move(id), 1, 1, {}});
    return AccountItem::State::ready(std::move(entries));
}

std::vector<std::string> ids(const std::vector<PromotedApp>& apps) {
    std::vector<std::string> result;
    for (const PromotedApp& app : apps) result.push_back(app.id);
    return result;
}

TEST(PromotedApps, ListsEachAppOfTheReadyAccountsOnceWithWhatIsKnownOfIt) {
    ScopedICULocale locale("en_US");
    auto mask = makeMask();
    // Accounts 2 and 5 both hold app "10", which must be listed once. The loading, failed and
    // no-access accounts add nothing and do not hold back the others.
    const std::vector<AccountItem> accounts{
        account(1, AccountItem::State::loading()),
        account(2, ready({"30", "10"})),
        account(3, AccountItem::State::failed("down")),
        account(4, AccountItem::State::noAccess()),
        account(5, ready({"10", "20"})),
    };
    // App "20" is in none of the maps, "10" has no bundle id and "30" has no icon, so each kind of
    // gap is met once.
    const std::map<std::string, std::string> names{{"10", "beta"}, {"30", "Alpha"}};
    const std::map<std::string, QUrl> icons{{"10", QUrl("https://icons.example/10.png")}};
    const std::map<std::string, std::string> bundles{{"30", "com.example.alpha"}};

    const std::vector<PromotedApp> apps = promotedApps(accounts, names, icons, bundles, *mask);
    // Unknown names read "App " and the id and sort under that text, between "Alpha" and "beta".
    ASSERT_EQ(ids(apps), (std::vector<std::string>{"30", "20", "10"}));
    EXPECT_EQ(apps[1].name, "App 20");
    EXPECT_EQ(apps[0], (PromotedApp{"30", "Alpha", std::nullopt, std::string("com.example.alpha")}));
    EXPECT_EQ(apps[2].icon, QUrl("https://icons.example/10.png"));
    EXPECT_FALSE(apps[2].bundleId);

    // Nothing ready yet: no apps.
    EXPECT_TRUE(promotedApps({account(1, AccountItem::State::loading())}, names, icons, bundles, *mask).empty());
}

TEST(PromotedApps, OrderIgnoresCaseByNameAndGoesByPlaceholderNumbersWhileNamesAreHidden) {
    ScopedICULocale locale("en_US");
    auto mask = makeMask();
    std::vector<PromotedApp> apps;
    for (int i = 1; i <= 11; ++i) {
        // Numbered in list order, so app 11 gets a two-digit placeholder.
        const std::string id = std::to_string(100 + i);
        // Except for the two special names, the last letter runs backwards: app 101 is "Name y"
        // and app 111 is "Name o". Order by name thus differs from the order of the list.
        apps.push_back({id, i == 2 ? "a lower" : (i == 10 ? "B upper" : "Name " + std::string(1, char('z' - i))),
                        std::nullopt, std::nullopt});
        mask->app(id, apps.back().name);
    }
    std::vector<PromotedApp> byName = apps;
    promotedAppOrder(byName, *mask);
    // In plain byte order a capital B (66) comes before a small a (97), so this result needs a
    // comparison that ignores case.
    EXPECT_EQ(byName[0].name, "a lower");
    EXPECT_EQ(byName[1].name, "B upper");

    mask->setEnabled(true);
    std::vector<PromotedApp> hidden = apps;
    // Puts app 111 at the front of the input before it is ordered under hidden names.
    std::reverse(hidden.begin(), hidden.end());
    promotedAppOrder(hidden, *mask);
    std::vector<std::string> labels;
    for (const PromotedApp& app : hidden) labels.push_back(mask->app(app.id, app.name));
    // Sorts a copy of the labels independently by sortKey; equal lists mean promotedAppOrder()
    // left the apps in that order. Comparing the labels as plain text could put one ending in 10
    // before one ending in 2.
    std::vector<std::string> sorted = labels;
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return NameMasker::sortKey(a) < NameMasker::sortKey(b);
    });
    EXPECT_EQ(labels, sorted);
    // The placeholders were handed out in the reversed order, so the last app by name leads.
    EXPECT_EQ(ids(hidden).front(), "111");
}

TEST(PromotedApps, EqualNamesKeepTheirOrder) {
    ScopedICULocale locale("en_US");
    auto mask = makeMask();
    // The three names are equal once case is ignored, so only a stable sort is sure to keep 1, 2,
    // 3.
    std::vector<PromotedApp> apps{{"1", "Same", {}, {}}, {"2", "same", {}, {}}, {"3", "Same", {}, {}}};
    promotedAppOrder(apps, *mask);
    EXPECT_EQ(ids(apps), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(PromotedApps, DisplayBundleIdIsMaskedOnlyWhenHiddenAndNotEmpty) {
    auto mask = makeMask();
    const PromotedApp none{"1", "A", {}, {}};
    const PromotedApp empty{"2", "B", {}, std::string()};
    const PromotedApp some{"3", "C", {}, std::string("com.secret.app")};
    EXPECT_EQ(none.displayBundleId(*mask), std::nullopt);
    EXPECT_EQ(some.displayBundleId(*mask), "com.secret.app");
    mask->setEnabled(true);
    EXPECT_EQ(none.displayBundleId(*mask), std::nullopt);
    // An empty id stays empty instead of turning into a placeholder, and a missing one stays
    // missing, so hiding names never makes an app look as if it had a bundle id.
    EXPECT_EQ(empty.displayBundleId(*mask), "");
    const auto shown = some.displayBundleId(*mask);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, mask->bundle("com.secret.app"));
    // The comparison above would also hold if bundle() gave the id back unchanged, so this makes
    // sure the real text is gone.
    EXPECT_EQ(shown->find("secret"), std::string::npos);
}

}  // namespace
}  // namespace zentor::test
