/*
 * Runs the key and token stores against a real keyring through SystemKeychainShim, so the bytes
 * make a full trip out of the process and back. The fixture skips its tests when no live keyring
 * is at hand, works under a service name made fresh for each test and removes both items
 * afterwards. The tests compare what the stores load with what was saved, and one also reads the
 * item through the shim, past the store.
 */
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/api/SystemKeychainShim.h"
#include "ZentorCore/revenuecat/OAuthTokens.h"
#include "ZentorCore/revenuecat/RevenueCatConfig.h"
#include "ZentorCore/revenuecat/RevenueCatKeyStore.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthStore.h"
#include "helpers/LiveKeyring.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

// The RevenueCat stores on the private keyring that scripts/test starts (support/LiveKeyring.h).

namespace zentor {
namespace {

class RevenueCatStoresOnTheKeyring : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto reason = test::liveKeyringSkipReason()) GTEST_SKIP() << *reason;
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after SetUp has skipped, and then there is no keyring to
        // clean.
        if (IsSkipped()) return;
        // Clears both accounts here and not in the tests, so a test that stops at a failed ASSERT
        // leaves no items behind.
        for (const char* account : {RevenueCatKeyStore::account, RevenueCatOAuthStore::account}) {
            SafeKeychain(service, account, shim).remove();
        }
    }

    std::shared_ptr<SystemKeychainShim> shim = std::make_shared<SystemKeychainShim>();
    // A service of its own, since the stores' account names are fixed.
    std::string service = test::freshKeyringName("app.vantiro.Vantiro.tests-");
    RevenueCatKeyStore keys{service, shim};
    RevenueCatOAuthStore tokens{service, shim, "rc_client"};
};

TEST_F(RevenueCatStoresOnTheKeyring, KeepsTwoKeysAsOneLineInOrder) {
    EXPECT_EQ(keys.loadData(), std::nullopt) << "no item should read as nothing";

    keys.save({"sk_second", "sk_first"});
    const std::string line = R"({"keys":[{"apiKey":"sk_second"},{"apiKey":"sk_first"}]})";
    const auto stored = shim->copy(service, RevenueCatKeyStore::account);
    ASSERT_EQ(stored.status, KeychainStatus::success);
    EXPECT_EQ(toString(*stored.data), line);
    const auto loaded = keys.loadData();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(toString(*loaded), line);
    EXPECT_EQ(RevenueCatConfig::parse(*loaded).apiKeys, (std::vector<std::string>{"sk_second", "sk_first"}));

    // Saving no keys is not the same as removing: the item remains and holds an empty list,
    // whereas after remove the load gives nullopt.
    keys.save({});
    EXPECT_EQ(toString(*keys.loadData()), R"({"keys":[]})");

    keys.remove();
    EXPECT_EQ(keys.loadData(), std::nullopt);
    EXPECT_EQ(shim->copy(service, RevenueCatKeyStore::account).status, KeychainStatus::itemNotFound);
    EXPECT_NO_THROW(keys.remove());
}

TEST_F(RevenueCatStoresOnTheKeyring, MovesTheTokensBytesBesideTheKeys) {
    EXPECT_EQ(tokens.loadData(), std::nullopt);
    keys.save({"sk_kept"});

    // A whole number of seconds, so the expiry compares equal after its trip through JSON, where
    // it is stored as 1800000000 - 978307200 = 821692800.
    const OAuthTokens signIn{"at_1", "rt_1", std::chrono::system_clock::from_time_t(1'800'000'000)};
    const Bytes bytes = toBytes(dumpJSON(signIn.toJson()));
    tokens.write(bytes);
    const auto loaded = tokens.loadData();
    ASSERT_TRUE(loaded.has_value());
    // Compared as bytes first: the store must hand the JSON back untouched, without formatting it
    // anew.
    EXPECT_EQ(*loaded, bytes);
    EXPECT_EQ(OAuthTokens::fromJson(Json::parse(toString(*loaded))), signIn);

    tokens.remove();
    EXPECT_EQ(tokens.loadData(), std::nullopt);
    // The keys item is a different one and stays.
    EXPECT_EQ(toString(*keys.loadData()), R"({"keys":[{"apiKey":"sk_kept"}]})");
}

}  // namespace
}  // namespace zentor
