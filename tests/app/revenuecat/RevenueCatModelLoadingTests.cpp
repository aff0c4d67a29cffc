#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "ZentorCore/revenuecat/RevenueCatKeychainItem.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"
#include "app/revenuecat/RevenueCatModelFixture.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using test::RevenueCatModelFixture;

TEST(RevenueCatModelLoading, ReadsKeysAndSignInOncePerRun) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1", "k2"});
    f.storeTokens(test::sampleTokens());
    auto& model = f.make();
    f.loadSaved();
    EXPECT_EQ(model.keys(), (std::vector<std::string>{"k1", "k2"}));
    EXPECT_TRUE(model.signedIn());
    EXPECT_TRUE(model.loaded());
    EXPECT_TRUE(model.keysLoaded());
    ASSERT_TRUE(model.tokenSource());
    EXPECT_EQ(model.tokenSource()->id, "oauth");

    const std::size_t reads = f.keychain->calls.size();
    f.loadSaved();
    EXPECT_EQ(f.keychain->calls.size(), reads);
}

TEST(RevenueCatModelLoading, LockedKeyringIsReadAgainOnTheNextCall) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.keychain->locked = true;
    auto& model = f.make();
    f.loadSaved();
    EXPECT_TRUE(model.keychainLocked());
    EXPECT_FALSE(model.keychainMissing());
    EXPECT_FALSE(model.loaded());
    EXPECT_TRUE(model.keysLoaded());
    EXPECT_TRUE(model.keys().empty());

    // "Try again" once the keyring is open.
    f.keychain->locked = false;
    f.loadSaved();
    EXPECT_FALSE(model.keychainLocked());
    EXPECT_TRUE(model.loaded());
    EXPECT_EQ(model.keys(), std::vector<std::string>{"k1"});
}

TEST(RevenueCatModelLoading, NoKeyringServiceIsToldApartFromALockedKeyring) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.keychain->locked = true;
    f.keychain->lockedStatus = KeychainStatus::notAvailable;
    auto& model = f.make();
    f.loadSaved();
    EXPECT_TRUE(model.keychainLocked());
    EXPECT_TRUE(model.keychainMissing());

    f.keychain->lockedStatus = KeychainStatus::interactionNotAllowed;
    f.loadSaved();
    EXPECT_TRUE(model.keychainLocked());
    EXPECT_FALSE(model.keychainMissing());
}

TEST(RevenueCatModelLoading, UnreadableItemsAreNoKeysAndNoSignInWithoutANote) {
    RevenueCatModelFixture f;
    f.oauthStore().write(toBytes(R"({"accessToken":"a","expiresAt":1000})"));  // no refresh token
    f.keychain->items[{test::rcService, "revenuecat-keys.v2"}] = toBytes("not json");
    auto& model = f.make();
    f.loadSaved();
    EXPECT_TRUE(model.keys().empty());
    EXPECT_FALSE(model.signedIn());
    EXPECT_FALSE(model.connectError());
    EXPECT_FALSE(model.keychainLocked());
}

TEST(RevenueCatModelLoading, ReloadWithoutCredentialsChangesNothing) {
    RevenueCatModelFixture f;
    auto& model = f.make();
    f.loadSaved();
    test::SignalLog revisions(&model, &RevenueCatModel::revisionChanged);
    f.reload();
    EXPECT_EQ(model.revision(), 0);
    EXPECT_EQ(revisions.count(), 0);
    EXPECT_EQ(model.status(), RevenueCatModel::Status::idle());
    EXPECT_TRUE(f.server.calls().empty());
}

TEST(RevenueCatModelLoading, ReloadBuildsTheDirectoryWithNameHints) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.server.projects = {{"k1", R"([{"id":"p1","name":"Sky"}])"}};
    f.server.apps = {{"p1", test::oneRcApp}};
    f.defaults->set("appNames", {{"1", "Sky Tracker"}});
    f.defaults->set("appBundleIds", {{"1", "COM.Sky"}});
    auto& model = f.make();
    f.loadSaved();
    f.reload();
    ASSERT_TRUE(model.directory());
    EXPECT_EQ(model.directory()->projectCount(), 1u);
    EXPECT_EQ(model.directory()->nameHints, (std::map<std::string, std::string>{{"com.sky", "Sky Tracker"}}));
    EXPECT_EQ(model.status(), RevenueCatModel::Status::idle());
    EXPECT_EQ(model.revision(), 1);
}

TEST(RevenueCatModelLoading, ReloadWithTheNetworkDownKeepsTheOldDirectory) {
    RevenueCatModelFixture f;
    auto& model = f.makeWithKey();
    const auto before = model.directory();
    ASSERT_TRUE(before);

    f.server.offline = true;
    f.reload();
    const std::string sentence = "Could not reach RevenueCat. Check your internet connection.";
    EXPECT_EQ(model.status(), RevenueCatModel::Status::failed(sentence));
    ASSERT_TRUE(model.connectError());
    EXPECT_EQ(model.connectError()->message, sentence);
    EXPECT_EQ(model.connectError()->details, "offline");
    EXPECT_EQ(model.directory(), before);
    EXPECT_EQ(model.revision(), 2);
}

TEST(RevenueCatModelLoading, LoadDirectoryBuildsOnceAndFollowsNewNameHints) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.server.projects = {{"k1", R"([{"id":"p1"}])"}};
    f.server.apps = {{"p1", test::oneRcApp}};
    auto& model = f.make();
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
    EXPECT_EQ(model.directory()->nameHints, second.directory->nameHints);
    EXPECT_EQ(model.revision(), 0);
}

TEST(RevenueCatModelLoading, LoadDirectoryWithoutCredentialsThrowsNoKeyAndChangesNothing) {
    RevenueCatModelFixture f;
    auto& model = f.make();
    f.loadSaved();
    auto result = f.loadDirectory();
    EXPECT_FALSE(result.directory);
    ASSERT_TRUE(result.error);
    EXPECT_THROW(std::rethrow_exception(result.error), RevenueCatError);
    EXPECT_FALSE(model.directory());
    EXPECT_FALSE(model.connectError());
    EXPECT_EQ(model.status(), RevenueCatModel::Status::idle());
}

TEST(RevenueCatModelLoading, ARefusedRefreshShowsTheSignInAsExpired) {
    RevenueCatModelFixture f;
    f.storeTokens({"old", "refresh-1", std::chrono::system_clock::now() - std::chrono::minutes(1)});
    auto& model = f.make();
    f.loadSaved();
    ASSERT_TRUE(model.signedIn());
    f.reload();  // the token endpoint answers invalid_grant
    EXPECT_FALSE(model.signedIn());
    EXPECT_TRUE(model.signInExpired());
    EXPECT_FALSE(f.tokensStored());
}

TEST(RevenueCatModelLoading, ABuildStartedBeforeAConnectionChangeStoresNothing) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.server.projects = {{"k1", R"([{"id":"p1"}])"}};
    auto& model = f.make();
    f.loadSaved();
    f.server.hold();
    bool reloaded = false;
    model.reload([&] { reloaded = true; });
    EXPECT_EQ(f.removeKey(), std::nullopt);
    f.server.release();
    ASSERT_TRUE(test::waitFor([&] { return reloaded; }));
    EXPECT_FALSE(model.directory());
    EXPECT_EQ(model.status(), RevenueCatModel::Status::idle());
}

TEST(RevenueCatModelMapping, ChoicesAreSavedUnderTheMappingKey) {
    RevenueCatModelFixture f;
    f.defaults->set(RevenueCatModel::mappingKey, {{"1", "p1/a1"}, {"2", "none"}});
    auto& model = f.make();
    EXPECT_EQ(model.choice("1"), RevenueCatChoice::explicitApp("p1", "a1"));
    EXPECT_EQ(model.choice("2"), RevenueCatChoice::none());
    EXPECT_EQ(model.choice("3"), RevenueCatChoice::automatic());

    model.setChoice(RevenueCatChoice::automatic(), "1");
    model.setChoice(RevenueCatChoice::none(), "3");
    EXPECT_EQ(f.defaults->value(RevenueCatModel::mappingKey), (Json{{"2", "none"}, {"3", "none"}}));
    EXPECT_EQ(model.revision(), 2);
}

TEST(RevenueCatModelMapping, AMappingWithAnythingButTextsIsEmpty) {
    RevenueCatModelFixture f;
    f.defaults->set(RevenueCatModel::mappingKey, {{"1", "p1/a1"}, {"2", 7}});
    auto& model = f.make();
    EXPECT_TRUE(model.choices().empty());
}

TEST(RevenueCatModelTexts, BundleIdsDifferingInCaseGiveOneNameHint) {
    InMemoryDefaults defaults;
    defaults.set("appNames", {{"1", "Sky"}, {"2", "Sky Pro"}, {"3", "Nameless"}});
    defaults.set("appBundleIds", {{"1", "com.Sky"}, {"2", "COM.SKY"}, {"4", "com.other"}});
    const auto hints = RevenueCatModel::nameHints(defaults);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints.begin()->first, "com.sky");
}

TEST(RevenueCatModelTexts, MessageAndDetailsRowByRow) {
    struct Row {
        std::exception_ptr error;
        std::string message;
        std::string details;
    };
    const auto p = [](auto error) { return std::make_exception_ptr(error); };
    const std::vector<Row> rows{
        {p(RevenueCatOAuthError::server(500, std::nullopt)), "RevenueCat refused the sign-in. Try again in a moment.",
         "RevenueCat refused the sign-in (HTTP 500)."},
        {p(RevenueCatOAuthError::decoding("x")), "RevenueCat sent an answer Vantiro could not read. Try again.",
         "Could not read RevenueCat's sign-in answer: x"},
        {p(RevenueCatOAuthError::cancelled()), "Sign-in was cancelled.", "Sign-in was cancelled."},
        {p(RevenueCatOAuthError::accessDenied()),
         "RevenueCat did not give Vantiro access. Try again and choose Authorize.", "RevenueCat sign-in was refused."},
        {p(RevenueCatOAuthError::signedOut()), "RevenueCat sign-in expired. Sign in again.",
         "RevenueCat sign-in expired. Sign in again."},
        {p(RevenueCatOAuthError::invalidCallback("no code")),
         "The RevenueCat sign-in did not finish properly. Try again.",
         "RevenueCat sent an unexpected answer (no code)."},
        {p(RevenueCatOAuthError::stateMismatch()), "The RevenueCat sign-in did not finish properly. Try again.",
         "The sign-in answer did not match this request. Try again."},
        {p(RevenueCatError::unauthorized(403, std::nullopt)),
         "This key is missing a permission. In RevenueCat, edit the key and set **Charts metrics** and **Project "
         "configuration** to **Read**.",
         RevenueCatError::unauthorized(403, std::nullopt).technicalDetails()},
        {p(RevenueCatError::unauthorized(401, std::nullopt)),
         "RevenueCat didn't accept this key. Copy it again from **Developer API keys** (it starts with sk_).",
         RevenueCatError::unauthorized(401, std::nullopt).technicalDetails()},
        {p(RevenueCatError::unauthorized(407, std::nullopt)),
         "RevenueCat refused this key or sign-in. Check it is a developer key with access to your projects (Charts "
         "metrics: Read, Project configuration: Read), or sign in again.",
         RevenueCatError::unauthorized(407, std::nullopt).technicalDetails()},
        {p(RevenueCatError::rateLimited()), RevenueCatError::rateLimited().description(),
         RevenueCatError::rateLimited().technicalDetails()},
        {p(TransportError(TransportError::Kind::timedOut, "timed out")),
         "Could not reach RevenueCat. Check your internet connection.", "timed out"},
        {p(RevenueCatKeychainError(-2070)), "Something went wrong talking to RevenueCat. Try again in a moment.",
         RevenueCatKeychainError(-2070).description()},
        {p(KeychainLockedError(KeychainStatus::interactionNotAllowed)),
         "Something went wrong talking to RevenueCat. Try again in a moment.",
         KeychainLockedError(KeychainStatus::interactionNotAllowed).description()},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(RevenueCatModel::message(row.error), row.message) << row.message;
        EXPECT_EQ(RevenueCatModel::details(row.error), row.details) << row.message;
    }
}

}  // namespace
}  // namespace zentor
