#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "app/revenuecat/RevenueCatModelFixture.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using test::RevenueCatModelFixture;

TEST(RevenueCatAccessLoading, ReadsKeysAndSignInOncePerRun) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1", "k2"});
    f.storeTokens(test::sampleTokens());
    f.make();
    f.loadSaved();
    EXPECT_EQ(f.access().keys(), (std::vector<std::string>{"k1", "k2"}));
    EXPECT_TRUE(f.access().signedIn());
    EXPECT_TRUE(f.access().loaded());
    EXPECT_TRUE(f.access().keysLoaded());
    ASSERT_TRUE(f.access().tokenSource());
    EXPECT_EQ(f.access().tokenSource()->id, "oauth");

    const std::size_t reads = f.keychain->calls.size();
    f.loadSaved();
    EXPECT_EQ(f.keychain->calls.size(), reads);
}

TEST(RevenueCatAccessLoading, LockedKeyringIsReadAgainOnTheNextCall) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.keychain->locked = true;
    f.make();
    f.loadSaved();
    EXPECT_TRUE(f.access().keychainLocked());
    EXPECT_FALSE(f.access().keychainMissing());
    EXPECT_FALSE(f.access().loaded());
    EXPECT_TRUE(f.access().keysLoaded());
    EXPECT_TRUE(f.access().keys().empty());

    // "Try again" once the keyring is open.
    f.keychain->locked = false;
    f.loadSaved();
    EXPECT_FALSE(f.access().keychainLocked());
    EXPECT_TRUE(f.access().loaded());
    EXPECT_EQ(f.access().keys(), std::vector<std::string>{"k1"});
}

TEST(RevenueCatAccessLoading, NoKeyringServiceIsToldApartFromALockedKeyring) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.keychain->locked = true;
    f.keychain->lockedStatus = KeychainStatus::notAvailable;
    f.make();
    f.loadSaved();
    EXPECT_TRUE(f.access().keychainLocked());
    EXPECT_TRUE(f.access().keychainMissing());

    f.keychain->lockedStatus = KeychainStatus::interactionNotAllowed;
    f.loadSaved();
    EXPECT_TRUE(f.access().keychainLocked());
    EXPECT_FALSE(f.access().keychainMissing());
}

TEST(RevenueCatAccessLoading, UnreadableItemsAreNoKeysAndNoSignInWithoutANote) {
    RevenueCatModelFixture f;
    f.oauthStore().write(toBytes(R"({"accessToken":"a","expiresAt":1000})"));  // no refresh token
    f.keychain->items[{test::rcService, "revenuecat-keys.v2"}] = toBytes("not json");
    f.make();
    f.loadSaved();
    EXPECT_TRUE(f.access().keys().empty());
    EXPECT_FALSE(f.access().signedIn());
    EXPECT_FALSE(f.access().connectError());
    EXPECT_FALSE(f.access().keychainLocked());
}

TEST(RevenueCatAccessLoading, ReloadWithoutCredentialsChangesNothing) {
    RevenueCatModelFixture f;
    f.make();
    f.loadSaved();
    test::SignalLog revisions(&f.catalog(), &RevenueCatCatalog::revisionChanged);
    f.reload();
    EXPECT_EQ(f.catalog().revision(), 0);
    EXPECT_EQ(revisions.count(), 0);
    EXPECT_EQ(f.access().status(), RevenueCatAccess::Status::idle());
    EXPECT_TRUE(f.server.calls().empty());
}

TEST(RevenueCatAccessLoading, ReloadBuildsTheDirectoryWithNameHints) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.server.projects = {{"k1", R"([{"id":"p1","name":"Sky"}])"}};
    f.server.apps = {{"p1", test::oneRcApp}};
    f.defaults->set("appNames", {{"1", "Sky Tracker"}});
    f.defaults->set("appBundleIds", {{"1", "COM.Sky"}});
    f.make();
    f.loadSaved();
    f.reload();
    ASSERT_TRUE(f.catalog().directory());
    EXPECT_EQ(f.catalog().directory()->projectCount(), 1u);
    EXPECT_EQ(f.catalog().directory()->nameHints, (std::map<std::string, std::string>{{"com.sky", "Sky Tracker"}}));
    EXPECT_EQ(f.access().status(), RevenueCatAccess::Status::idle());
    EXPECT_EQ(f.catalog().revision(), 1);
}

TEST(RevenueCatAccessLoading, ReloadWithTheNetworkDownKeepsTheOldDirectory) {
    RevenueCatModelFixture f;
    f.makeWithKey();
    const auto before = f.catalog().directory();
    ASSERT_TRUE(before);

    f.server.offline = true;
    f.reload();
    const std::string sentence = "Could not reach RevenueCat. Check your internet connection.";
    EXPECT_EQ(f.access().status(), RevenueCatAccess::Status::failed(sentence));
    ASSERT_TRUE(f.access().connectError());
    EXPECT_EQ(f.access().connectError()->message, sentence);
    EXPECT_EQ(f.access().connectError()->details, "offline");
    EXPECT_EQ(f.catalog().directory(), before);
    EXPECT_EQ(f.catalog().revision(), 2);
}

TEST(RevenueCatAccessLoading, LoadDirectoryBuildsOnceAndFollowsNewNameHints) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.server.projects = {{"k1", R"([{"id":"p1"}])"}};
    f.server.apps = {{"p1", test::oneRcApp}};
    f.make();
    f.loadSaved();
    auto first = f.loadDirectory();
    ASSERT_TRUE(first.directory);
    const std::size_t requests = f.server.calls().size();

    f.defaults->set("appNames", {{"1", "Sky"}});
    f.defaults->set("appBundleIds", {{"1", "com.sky"}});
    auto second = f.loadDirectory();
    ASSERT_TRUE(second.directory);
    EXPECT_EQ(f.server.calls().size(), requests);
    EXPECT_EQ(second.directory->nameHints, (std::map<std::string, std::string>{{"com.sky", "Sky"}}));
    EXPECT_EQ(f.catalog().directory()->nameHints, second.directory->nameHints);
    EXPECT_EQ(f.catalog().revision(), 0);
}

TEST(RevenueCatAccessLoading, LoadDirectoryWithoutCredentialsThrowsNoKeyAndChangesNothing) {
    RevenueCatModelFixture f;
    f.make();
    f.loadSaved();
    auto result = f.loadDirectory();
    EXPECT_FALSE(result.directory);
    ASSERT_TRUE(result.error);
    EXPECT_THROW(std::rethrow_exception(result.error), RevenueCatError);
    EXPECT_FALSE(f.catalog().directory());
    EXPECT_FALSE(f.access().connectError());
    EXPECT_EQ(f.access().status(), RevenueCatAccess::Status::idle());
}

TEST(RevenueCatAccessLoading, ARefusedRefreshShowsTheSignInAsExpired) {
    RevenueCatModelFixture f;
    f.storeTokens({"old", "refresh-1", std::chrono::system_clock::now() - std::chrono::minutes(1)});
    f.make();
    f.loadSaved();
    ASSERT_TRUE(f.access().signedIn());
    f.reload();  // the token endpoint answers invalid_grant
    EXPECT_FALSE(f.access().signedIn());
    EXPECT_TRUE(f.access().signInExpired());
    EXPECT_FALSE(f.tokensStored());
}

TEST(RevenueCatAccessLoading, ABuildStartedBeforeAConnectionChangeStoresNothing) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.server.projects = {{"k1", R"([{"id":"p1"}])"}};
    f.make();
    f.loadSaved();
    f.server.hold();
    bool reloaded = false;
    f.access().reload([&] { reloaded = true; });
    EXPECT_EQ(f.removeKey(), std::nullopt);
    f.server.release();
    ASSERT_TRUE(test::waitFor([&] { return reloaded; }));
    EXPECT_FALSE(f.catalog().directory());
    EXPECT_EQ(f.access().status(), RevenueCatAccess::Status::idle());
}

}  // namespace
}  // namespace zentor
