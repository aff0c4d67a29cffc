#include "ZentorCore/api/KeychainCredentialStore.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/api/SystemKeychainShim.h"
#include "helpers/LiveKeyring.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// These suites talk to a real Secret Service (support/LiveKeyring.h); a second run (see
// extra.cmake) points the session bus at nothing and sets ZENTOR_TEST_NO_SECRET_SERVICE=1.

namespace zentor {
namespace {

namespace fs = std::filesystem;

using test::noSecretServiceRun;

const std::string testService = "app.vantiro.Vantiro.tests";

// An account name no other test (or run) uses.
std::string freshAccount() { return test::freshKeyringName("test-"); }

class LiveKeychain : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto reason = test::liveKeyringSkipReason()) GTEST_SKIP() << *reason;
    }
    void TearDown() override {
        if (IsSkipped()) return;
        shim->remove(testService, account);
        shim->remove(testService, account + SafeKeychain::v2Suffix);
    }

    std::shared_ptr<SystemKeychainShim> shim = std::make_shared<SystemKeychainShim>();
    std::string account = freshAccount();
};

TEST_F(LiveKeychain, AddsReadsUpdatesAndDeletesAnItem) {
    // Bytes that are not text: zeros and high bytes must come back unchanged.
    const Bytes first = {0x00, 0x01, 0xFF, 0x7B, 0x00};
    const Bytes second = toBytes(R"({"privateKeyPEM":"replaced"})");

    EXPECT_EQ(shim->copy(testService, account).status, KeychainStatus::itemNotFound);
    EXPECT_EQ(shim->update(testService, account, first), KeychainStatus::itemNotFound);
    EXPECT_EQ(shim->remove(testService, account), KeychainStatus::itemNotFound);

    ASSERT_EQ(shim->add(testService, account, first), KeychainStatus::success);
    KeychainCopyResult copied = shim->copy(testService, account);
    EXPECT_EQ(copied.status, KeychainStatus::success);
    EXPECT_TRUE(copied.data == first) << "read back different bytes";
    EXPECT_EQ(shim->add(testService, account, second), KeychainStatus::duplicateItem);
    EXPECT_EQ(shim->copy(testService, account + "-other").status, KeychainStatus::itemNotFound);
    EXPECT_EQ(shim->copy(testService + ".other", account).status, KeychainStatus::itemNotFound);

    ASSERT_EQ(shim->update(testService, account, second), KeychainStatus::success);
    copied = shim->copy(testService, account);
    EXPECT_TRUE(copied.data == second) << "the update did not replace the bytes";

    EXPECT_EQ(shim->remove(testService, account), KeychainStatus::success);
    EXPECT_EQ(shim->copy(testService, account).status, KeychainStatus::itemNotFound);
}

TEST_F(LiveKeychain, TheCredentialStoreRoundTripsThroughTheWrapper) {
    KeychainCredentialStore store(testService, account, shim);
    EXPECT_FALSE(store.hasCredentials());
    EXPECT_THROW(store.load(), CredentialError);

    const Credentials saved{"SEARCHADS.c", "SEARCHADS.t", "K", "-----BEGIN PRIVATE KEY-----\nx\n", 1234};
    store.save(saved);
    EXPECT_TRUE(store.hasCredentials());
    EXPECT_TRUE(store.load() == saved) << "loaded credentials differ from the saved ones";
    // The wrapper put it under the plain account; the .v2 account stays unused.
    EXPECT_EQ(shim->copy(testService, account).status, KeychainStatus::success);
    EXPECT_EQ(shim->copy(testService, account + SafeKeychain::v2Suffix).status, KeychainStatus::itemNotFound);

    Credentials changed = saved;
    changed.adAccountId.reset();
    store.save(changed);
    EXPECT_TRUE(store.load() == changed) << "the second save did not replace the first";

    store.remove();
    EXPECT_FALSE(store.hasCredentials());
    EXPECT_EQ(shim->copy(testService, account).status, KeychainStatus::itemNotFound);
    EXPECT_NO_THROW(store.remove());
}

// Files under a folder, recursively.
std::vector<fs::path> filesUnder(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) out.push_back(entry.path());
    return out;
}

TEST(SystemKeychainWithoutSecretService, ReportsNoKeychainServiceAndWritesNothingElsewhere) {
    if (!noSecretServiceRun()) {
        GTEST_SKIP() << "runs only with an unreachable session bus (ZENTOR_TEST_NO_SECRET_SERVICE=1)";
    }
    // Any fallback store would have to live somewhere under these folders.
    TempDir home;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
        ::setenv(name, home.path().c_str(), 1);
    }

    auto shim = std::make_shared<SystemKeychainShim>();
    const std::string account = freshAccount();
    const Bytes data = toBytes("secret");
    EXPECT_EQ(shim->copy(testService, account).status, KeychainStatus::notAvailable);
    EXPECT_FALSE(shim->copy(testService, account).data.has_value());
    EXPECT_EQ(shim->add(testService, account, data), KeychainStatus::notAvailable);
    EXPECT_EQ(shim->update(testService, account, data), KeychainStatus::notAvailable);
    EXPECT_EQ(shim->remove(testService, account), KeychainStatus::notAvailable);

    // The wrapper and the credential store report that the keychain cannot be used, never
    // "nothing stored".
    SafeKeychain keychain(testService, account, shim);
    EXPECT_THROW(keychain.read(), KeychainLockedError);
    EXPECT_THROW(keychain.write(data), KeychainLockedError);
    EXPECT_THROW(keychain.remove(), KeychainLockedError);
    EXPECT_FALSE(keychain.isReadable());

    KeychainCredentialStore store(testService, account, shim);
    const Credentials credentials{"c", "t", "k", "key", std::nullopt};
    try {
        store.save(credentials);
        ADD_FAILURE() << "saved without a keychain";
    } catch (const KeychainLockedError& error) {
        EXPECT_EQ(error.status, KeychainStatus::notAvailable);
        EXPECT_EQ(error.description(), KeychainLockedError::noServiceMessage());
    }
    EXPECT_THROW(store.load(), KeychainLockedError);
    EXPECT_FALSE(store.hasCredentials());

    EXPECT_TRUE(filesUnder(home.path()).empty()) << "something was written in place of the keychain";
}

}  // namespace
}  // namespace zentor
