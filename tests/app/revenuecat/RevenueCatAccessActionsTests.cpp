#include "Zentor/revenuecat/model/RevenueCatProviderGate.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"
#include "app/revenuecat/RevenueCatModelFixture.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using test::RevenueCatModelFixture;

constexpr std::int32_t brokenStatus = KeychainStatus::internalComponent;
const std::string somethingWrong = "Something went wrong talking to RevenueCat. Try again in a moment.";

// ----- Keys -----

TEST(RevenueCatAccessKeys, ABlankKeyIsRefusedWithoutARequest) {
    RevenueCatModelFixture f;
    f.make();
    EXPECT_EQ(f.connect(" \n\t \r\n", false), "Paste the key first.");
    EXPECT_EQ(f.access().connectError(), (RevenueCatAccess::ErrorNote{"Paste the key first.", std::nullopt}));
    EXPECT_TRUE(f.server.calls().empty());
    EXPECT_EQ(f.access().status(), RevenueCatAccess::Status::idle());
}

TEST(RevenueCatAccessKeys, AddingKeepsTheKeysSortedWithoutDuplicates) {
    RevenueCatModelFixture f;
    f.storeKeys({"k2"});
    f.server.projects = {{"k1", R"([{"id":"p1"}])"}, {"k2", R"([{"id":"p2"}])"}};
    f.make();
    f.loadSaved();
    EXPECT_EQ(f.connect("  k1\n", true), std::nullopt);
    EXPECT_EQ(f.access().keys(), (std::vector<std::string>{"k1", "k2"}));
    EXPECT_EQ(f.keysStored(), RevenueCatKeyStore::encode({"k1", "k2"}));
    ASSERT_TRUE(f.catalog().directory());
    EXPECT_EQ(f.catalog().directory()->projectCount(), 2u);
    EXPECT_EQ(f.access().status(), RevenueCatAccess::Status::idle());
    EXPECT_EQ(f.catalog().revision(), 1);

    EXPECT_EQ(f.connect("k1", true), std::nullopt);
    EXPECT_EQ(f.access().keys(), (std::vector<std::string>{"k1", "k2"}));
}

TEST(RevenueCatAccessKeys, WithoutAddingTheNewKeyReplacesTheOthersAndItsCheckIsTheDirectory) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1", "k2"});
    f.server.projects = {{"k3", R"([{"id":"p3"}])"}};
    f.make();
    f.loadSaved();
    EXPECT_EQ(f.connect("k3", false), std::nullopt);
    EXPECT_EQ(f.access().keys(), std::vector<std::string>{"k3"});
    EXPECT_EQ(f.keysStored(), RevenueCatKeyStore::encode({"k3"}));
    ASSERT_TRUE(f.catalog().directory());
    // One build only: the projects and the apps of the one project.
    EXPECT_EQ(f.server.calls(), (std::vector<std::string>{"k3 projects", "k3 projects/p3/apps"}));
}

TEST(RevenueCatAccessKeys, AKeyThatIsRefusedOrSeesNoProjectIsNotSaved) {
    struct Case {
        std::optional<int> status;
        std::string problem;
    };
    const std::vector<Case> cases{
        {401, "RevenueCat didn't accept this key. Copy it again from **Developer API keys** (it starts with sk_)."},
        {std::nullopt,
         "RevenueCat accepted this key but it can't see any project. Edit the key and choose **All projects**."},
    };
    for (const Case& c : cases) {
        RevenueCatModelFixture f;
        if (c.status) f.server.failures["bad"] = *c.status;
        f.makeWithKey();
        const auto directory = f.catalog().directory();
        EXPECT_EQ(f.connect("bad", true), c.problem);
        ASSERT_TRUE(f.access().connectError());
        EXPECT_EQ(f.access().connectError()->message, c.problem);
        EXPECT_EQ(f.access().keys(), std::vector<std::string>{"k1"});
        EXPECT_EQ(f.keysStored(), RevenueCatKeyStore::encode({"k1"}));
        EXPECT_EQ(f.catalog().directory(), directory);
        EXPECT_EQ(f.access().status(), RevenueCatAccess::Status::idle());
        EXPECT_EQ(f.catalog().revision(), 1);
    }
}

TEST(RevenueCatAccessKeys, AFailedSaveKeepsTheKeysAndTellsTheKeyringError) {
    RevenueCatModelFixture f;
    f.server.projects = {{"k1", R"([{"id":"p1"}])"}};
    f.force("add", "revenuecat-keys", brokenStatus);
    f.make();
    f.loadSaved();
    EXPECT_EQ(f.connect("k1", false), somethingWrong);
    ASSERT_TRUE(f.access().connectError());
    EXPECT_EQ(f.access().connectError()->details, "Keyring error -2070");
    EXPECT_TRUE(f.access().keys().empty());
    EXPECT_FALSE(f.catalog().directory());
}

TEST(RevenueCatAccessKeys, RemovingForgetsTheKeysOnceTheKeyringDeletedThem) {
    RevenueCatModelFixture f;
    f.makeWithKey();
    EXPECT_EQ(f.removeKey(), std::nullopt);
    EXPECT_TRUE(f.access().keys().empty());
    EXPECT_FALSE(f.catalog().directory());
    EXPECT_FALSE(f.keysStored());
    EXPECT_EQ(f.catalog().revision(), 2);
}

TEST(RevenueCatAccessKeys, AFailedDeleteKeepsTheKeyAndSaysSo) {
    RevenueCatModelFixture f;
    f.makeWithKey();
    const auto directory = f.catalog().directory();
    f.force("delete", "revenuecat-keys", brokenStatus);
    EXPECT_EQ(f.removeKey(), somethingWrong);
    EXPECT_EQ(f.access().keys(), std::vector<std::string>{"k1"});
    EXPECT_EQ(f.catalog().directory(), directory);
    EXPECT_EQ(f.access().connectError(), (RevenueCatAccess::ErrorNote{somethingWrong, "Keyring error -2070"}));
    EXPECT_EQ(f.catalog().revision(), 1);
}

// ----- Sign-in -----

TEST(RevenueCatAccessSignIn, WithoutAClientIdItIsComingSoon) {
    RevenueCatModelFixture f;
    f.clientId = "  \n";
    f.make();
    test::SignalLog signingIn(&f.access(), &RevenueCatAccess::signingInChanged);
    EXPECT_EQ(f.problemOf([&](auto done) { f.access().signIn(done); }), "Sign in with RevenueCat is coming soon.");
    EXPECT_EQ(f.signIn->runs, 0);
    EXPECT_EQ(signingIn.count(), 0);
}

TEST(RevenueCatAccessSignIn, CancelledShowsNothingRefusedShowsItsSentence) {
    struct Case {
        std::exception_ptr error;
        std::optional<std::string> problem;
    };
    const std::vector<Case> cases{
        {std::make_exception_ptr(RevenueCatOAuthError::cancelled()), std::nullopt},
        {std::make_exception_ptr(RevenueCatOAuthError::accessDenied()),
         "RevenueCat did not give Vantiro access. Try again and choose Authorize."},
    };
    for (const Case& c : cases) {
        RevenueCatModelFixture f;
        f.make();
        std::optional<std::optional<std::string>> problem;
        f.access().signIn([&](const std::optional<std::string>& p) { problem = p; });
        EXPECT_TRUE(f.access().signingIn());
        EXPECT_EQ(f.signIn->lastClientId, "client-1");
        f.signIn->fail(c.error);
        ASSERT_TRUE(test::waitFor([&] { return problem.has_value(); }));
        EXPECT_EQ(*problem, c.problem);
        EXPECT_FALSE(f.access().signingIn());
        EXPECT_FALSE(f.access().signedIn());
        EXPECT_EQ(f.access().connectError().has_value(), c.problem.has_value());
    }
}

TEST(RevenueCatAccessSignIn, SignedInTokensAreStoredAndTheDirectoryRebuilt) {
    RevenueCatModelFixture f;
    f.server.projects = {{"signin", R"([{"id":"p1"}])"}};
    f.make();
    f.loadSaved();
    EXPECT_EQ(f.signInThen([&] { f.signIn->succeed(test::sampleTokens()); }), std::nullopt);
    EXPECT_TRUE(f.access().signedIn());
    EXPECT_FALSE(f.access().signingIn());
    EXPECT_TRUE(f.tokensStored());
    ASSERT_TRUE(f.catalog().directory());
    EXPECT_EQ(f.catalog().directory()->projectCount(), 1u);
    EXPECT_EQ(f.catalog().revision(), 1);
}

TEST(RevenueCatAccessSignIn, ASignInThatSeesNoProjectSaysSo) {
    RevenueCatModelFixture f;
    f.make();
    EXPECT_EQ(f.signInThen([&] { f.signIn->succeed(test::sampleTokens()); }),
              "RevenueCat sign-in worked but Vantiro can't see any project. Sign in again and choose All projects.");
    EXPECT_TRUE(f.access().signedIn());
}

TEST(RevenueCatAccessSignIn, TokensThatCannotBeSavedLeaveTheModelSignedOut) {
    RevenueCatModelFixture f;
    f.force("add", "revenuecat-oauth", brokenStatus);
    f.make();
    EXPECT_EQ(f.signInThen([&] { f.signIn->succeed(test::sampleTokens()); }), somethingWrong);
    EXPECT_FALSE(f.access().signedIn());
    EXPECT_FALSE(f.access().tokenSource());
}

// ----- Disconnect -----

TEST(RevenueCatAccessDisconnect, DeletesTheTokensAndTheMappingButKeepsTheKeys) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.storeTokens(test::sampleTokens());
    f.defaults->set(RevenueCatCatalog::mappingKey, {{"1", "none"}});
    f.make();
    f.loadSaved();
    EXPECT_EQ(f.disconnect(), std::nullopt);
    EXPECT_FALSE(f.access().signedIn());
    EXPECT_FALSE(f.access().tokenSource());
    EXPECT_FALSE(f.tokensStored());
    EXPECT_TRUE(f.catalog().choices().empty());
    EXPECT_FALSE(f.defaults->value(RevenueCatCatalog::mappingKey));
    EXPECT_EQ(f.access().keys(), std::vector<std::string>{"k1"});
    EXPECT_EQ(f.catalog().revision(), 1);
}

TEST(RevenueCatAccessDisconnect, AFailedDeleteStaysSignedInWithItsMappingAndCanBeTriedAgain) {
    RevenueCatModelFixture f;
    f.storeTokens(test::sampleTokens());
    f.defaults->set(RevenueCatCatalog::mappingKey, {{"1", "none"}});
    f.make();
    f.loadSaved();
    f.force("delete", "revenuecat-oauth", brokenStatus);
    EXPECT_EQ(f.disconnect(), somethingWrong);
    EXPECT_TRUE(f.access().signedIn());
    EXPECT_TRUE(f.access().tokenSource());
    EXPECT_TRUE(f.tokensStored());
    EXPECT_EQ(f.catalog().choice("1"), RevenueCatChoice::none());
    EXPECT_TRUE(f.defaults->value(RevenueCatCatalog::mappingKey));
    EXPECT_EQ(f.access().connectError(), (RevenueCatAccess::ErrorNote{somethingWrong, "Keyring error -2070"}));
    EXPECT_EQ(f.catalog().revision(), 0);

    // The sign-in still works: its token is handed out.
    EXPECT_EQ(f.access().tokenSource()->token({}), "signin");
}

TEST(RevenueCatAccessDisconnect, BothDeletesFailingForgetNothing) {
    RevenueCatModelFixture f;
    f.storeKeys({"k1"});
    f.storeTokens(test::sampleTokens());
    f.make();
    f.loadSaved();
    f.force("delete", "revenuecat-keys", brokenStatus);
    f.force("delete", "revenuecat-oauth", brokenStatus);
    EXPECT_EQ(f.removeKey(), somethingWrong);
    EXPECT_EQ(f.disconnect(), somethingWrong);
    EXPECT_EQ(f.access().keys(), std::vector<std::string>{"k1"});
    EXPECT_TRUE(f.access().signedIn());
    EXPECT_TRUE(f.keysStored());
    EXPECT_TRUE(f.tokensStored());
}

// ----- The gate of the token providers -----

TEST(RevenueCatProviderGate, SavesOnlyWhileOpen) {
    auto keychain = std::make_shared<test::InMemoryKeychain>();
    RevenueCatOAuthStore store(test::rcService, keychain, "client");
    auto gate = std::make_shared<RevenueCatProviderGate>();
    auto save = RevenueCatProviderGate::saver(gate, store);

    save(test::sampleTokens());
    EXPECT_TRUE(store.loadData());

    gate->hold();
    EXPECT_THROW(save(std::nullopt), CancelledError);
    EXPECT_TRUE(store.loadData());
    gate->release();
    save(std::nullopt);
    EXPECT_FALSE(store.loadData());

    gate->drop();
    EXPECT_THROW(save(test::sampleTokens()), CancelledError);
    EXPECT_FALSE(store.loadData());
}

}  // namespace
}  // namespace zentor
