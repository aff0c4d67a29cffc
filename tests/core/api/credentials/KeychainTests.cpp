#include "TestKeys.h"
#include "ZentorCore/api/KeychainCredentialStore.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "helpers/InMemoryKeychain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace zentor {
namespace {

using test::InMemoryKeychain;
using Calls = std::vector<std::string>;

const std::string service = "app.vantiro.Vantiro";
const std::string plain = "api-credentials";
const std::string second = "api-credentials.v2";

class SafeKeychainTest : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryKeychain> shim = std::make_shared<InMemoryKeychain>();
    SafeKeychain keychain{service, plain, shim};
    const Bytes b = toBytes("first");
    const Bytes c = toBytes("second");
};

TEST_F(SafeKeychainTest, AnEmptyKeychainGetsTheItemUnderThePlainAccount) {
    EXPECT_FALSE(keychain.read().has_value());
    EXPECT_EQ(shim->calls, (Calls{"copy " + second, "copy " + plain}));
    EXPECT_FALSE(keychain.isReadable());

    shim->calls.clear();
    keychain.write(b);
    EXPECT_EQ(shim->calls, (Calls{"copy " + second, "copy " + plain, "add " + plain}));
    EXPECT_EQ(keychain.read(), b);
    EXPECT_TRUE(keychain.isReadable());
}

TEST_F(SafeKeychainTest, AReadablePlainItemIsUpdatedInPlace) {
    shim->items[{service, plain}] = b;
    keychain.write(c);
    EXPECT_EQ(shim->calls, (Calls{"copy " + second, "copy " + plain, "update " + plain}));
    EXPECT_EQ(shim->items.count({service, second}), 0u);
    EXPECT_EQ(keychain.read(), c);
}

TEST_F(SafeKeychainTest, APlainItemThatMayNotBeReadGetsASecondItemBesideIt) {
    shim->items[{service, plain}] = b;
    shim->force("copy", plain, KeychainStatus::noAccessForItem);
    EXPECT_FALSE(keychain.read().has_value());

    shim->calls.clear();
    keychain.write(c);
    EXPECT_EQ(shim->calls, (Calls{"copy " + second, "copy " + plain, "add " + second}));
    EXPECT_EQ(keychain.read(), c);

    shim->calls.clear();
    keychain.write(b);
    EXPECT_EQ(shim->calls, (Calls{"copy " + second, "update " + second}));
    shim->calls.clear();
    EXPECT_EQ(keychain.read(), b);
    EXPECT_EQ(shim->calls, (Calls{"copy " + second}));
}

TEST_F(SafeKeychainTest, ASecondAccountThatMayNotBeReadGetsANewItem) {
    shim->force("copy", second, KeychainStatus::userCanceled);
    keychain.write(b);
    EXPECT_EQ(shim->calls, (Calls{"copy " + second, "add " + second}));
}

TEST_F(SafeKeychainTest, ALockedKeychainIsReportedWithoutTouchingThePlainAccount) {
    for (std::int32_t status : {KeychainStatus::interactionNotAllowed, KeychainStatus::interactionRequired,
                                KeychainStatus::noDefaultKeychain, KeychainStatus::notAvailable}) {
        SCOPED_TRACE(status);
        auto locked = std::make_shared<InMemoryKeychain>();
        locked->force("copy", second, status);
        SafeKeychain wrapper(service, plain, locked);
        for (int operation = 0; operation < 2; ++operation) {
            try {
                if (operation == 0)
                    wrapper.read();
                else
                    wrapper.write(b);
                ADD_FAILURE() << "no error";
            } catch (const KeychainLockedError& error) {
                EXPECT_EQ(error, KeychainLockedError(status));
                // Without a Secret Service there is nothing to unlock: the user starts one.
                EXPECT_EQ(error.description(), status == KeychainStatus::notAvailable
                                                   ? KeychainLockedError::noServiceMessage()
                                                   : KeychainLockedError::userMessage());
            }
        }
        EXPECT_EQ(locked->calls, (Calls{"copy " + second, "copy " + second}));
        EXPECT_FALSE(wrapper.isReadable());
    }
    EXPECT_EQ(KeychainLockedError::userMessage(),
              "Your desktop's keyring is locked, so Vantiro can't read your saved Apple Ads login. Unlock it (log out "
              "and back in; if you changed your login password, update the keyring's password in your desktop's "
              "password manager), then click Try again.");
    EXPECT_EQ(KeychainLockedError::noServiceMessage(),
              "No password manager is running. Vantiro keeps your key in the desktop's keyring: start GNOME Keyring "
              "or KWallet and try again.");
}

TEST_F(SafeKeychainTest, UnexpectedStatusesAreKeychainStatusErrors) {
    struct Case {
        std::string name;
        std::string operation;
        std::string account;
        std::int32_t status;
        bool write;
        std::string description;
    };
    const std::vector<Case> cases = {
        {"second copy answers 0 without bytes", "copy", second, 0, false, "Keyring error: No error."},
        {"plain copy answers an odd status", "copy", plain, -26275, false,
         "Keyring error: Unable to decode the provided data."},
        {"add answers duplicate", "add", plain, KeychainStatus::duplicateItem, true,
         "Keyring error: The specified item already exists in the keyring."},
        {"unknown status", "copy", second, -1, true, "Keyring error: status -1"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto fake = std::make_shared<InMemoryKeychain>();
        fake->force(testCase.operation, testCase.account, testCase.status);
        SafeKeychain wrapper(service, plain, fake);
        try {
            if (testCase.write)
                wrapper.write(b);
            else
                wrapper.read();
            ADD_FAILURE() << "no error";
        } catch (const KeychainStatusError& error) {
            EXPECT_EQ(error.status, testCase.status);
            EXPECT_EQ(error.description(), testCase.description);
        }
    }

    // An update answering duplicate, on an existing plain item.
    shim->items[{service, plain}] = b;
    shim->force("update", plain, KeychainStatus::duplicateItem);
    try {
        keychain.write(c);
        ADD_FAILURE() << "no error";
    } catch (const KeychainStatusError& error) {
        EXPECT_EQ(error.description().rfind("Keyring error: ", 0), 0u);
    }
}

TEST_F(SafeKeychainTest, RemoveDeletesBothItemsAndStopsAtALockedKeychain) {
    keychain.remove();
    EXPECT_EQ(shim->calls, (Calls{"delete " + second, "delete " + plain}));

    shim->items[{service, plain}] = b;
    shim->items[{service, second}] = c;
    keychain.remove();
    EXPECT_TRUE(shim->items.empty());

    shim->force("delete", plain, KeychainStatus::noAccessForItem);
    EXPECT_NO_THROW(keychain.remove());

    auto locked = std::make_shared<InMemoryKeychain>();
    locked->items[{service, plain}] = b;
    locked->force("delete", second, KeychainStatus::interactionNotAllowed);
    try {
        SafeKeychain(service, plain, locked).remove();
        ADD_FAILURE() << "no error";
    } catch (const KeychainLockedError& error) {
        EXPECT_EQ(error.status, KeychainStatus::interactionNotAllowed);
    }
    EXPECT_EQ(locked->calls, (Calls{"delete " + second}));
    EXPECT_EQ(locked->items.count({service, plain}), 1u);
}

// ---- the keychain credential store ----

Credentials sample(std::optional<std::int64_t> account) {
    return Credentials{"SEARCHADS.c", "SEARCHADS.t", "K1", testkeys::p256Sec1, account};
}

class KeychainCredentialStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryKeychain> shim = std::make_shared<InMemoryKeychain>();
    KeychainCredentialStore store{service, KeychainCredentialStore::defaultAccount, shim};
};

TEST_F(KeychainCredentialStoreTest, SavesAndLoadsTheCredentialsRecord) {
    EXPECT_EQ(KeychainCredentialStore::defaultAccount, plain);
    EXPECT_EQ(std::string(KeychainCredentialStore::defaultService), "app.vantiro.Vantiro");
    EXPECT_FALSE(store.hasCredentials());

    for (auto account : {std::optional<std::int64_t>{}, std::optional<std::int64_t>{9'007'199'254'740'993}}) {
        SCOPED_TRACE(account ? "with account" : "without account");
        store.save(sample(account));
        EXPECT_TRUE(store.load() == sample(account)) << "loaded credentials differ from the saved ones";
        EXPECT_TRUE(store.hasCredentials());

        Json stored = parseJSON(shim->items.at({service, plain}));
        std::vector<std::string> keys;
        for (const auto& item : stored.items()) keys.push_back(item.key());
        std::vector<std::string> expected = {"clientId", "keyId", "privateKeyPEM", "teamId"};
        if (account) expected = {"adAccountId", "clientId", "keyId", "privateKeyPEM", "teamId"};
        EXPECT_EQ(keys, expected);
    }
}

TEST_F(KeychainCredentialStoreTest, AnUnreadableItemIsInvalidButPresent) {
    const std::vector<std::string> items = {
        "not json",
        R"({"clientId":"c","teamId":"t","keyId":"k"})",
        R"({"clientId":"c","teamId":"t","keyId":"k","privateKeyPEM":"p","adAccountId":"12"})",
        R"({"clientId":"c","teamId":"t","keyId":"k","privateKeyPEM":null})",
        R"(["clientId"])",
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item);
        shim->items[{service, plain}] = toBytes(item);
        EXPECT_TRUE(store.hasCredentials());
        try {
            store.load();
            ADD_FAILURE() << "loaded";
        } catch (const CredentialError& error) {
            EXPECT_EQ(error.kind(), CredentialError::Kind::invalidFile);
            EXPECT_EQ(error.description(),
                      "Credentials problem: the saved credentials in the keyring could not be read. Connect to Apple "
                      "Ads again to replace them.");
        }
        EXPECT_EQ(toString(shim->items.at({service, plain})), item) << "the item was changed";
    }
    shim->items[{service, plain}] =
        toBytes(R"({"clientId":"c","teamId":"t","keyId":"k","privateKeyPEM":"p","adAccountId":null,"other":1})");
    EXPECT_TRUE(store.load() == (Credentials{"c", "t", "k", "p", std::nullopt}));
}

TEST_F(KeychainCredentialStoreTest, ALockedKeychainPassesThroughAndOtherStatusesBecomeKeychainError) {
    shim->force("copy", second, KeychainStatus::interactionNotAllowed);
    EXPECT_THROW(store.load(), KeychainLockedError);
    EXPECT_THROW(store.save(sample(1)), KeychainLockedError);
    auto lockedDelete = std::make_shared<InMemoryKeychain>();
    lockedDelete->force("delete", second, KeychainStatus::interactionNotAllowed);
    EXPECT_THROW(KeychainCredentialStore(service, plain, lockedDelete).remove(), KeychainLockedError);

    auto duplicate = std::make_shared<InMemoryKeychain>();
    duplicate->force("add", plain, KeychainStatus::duplicateItem);
    try {
        KeychainCredentialStore(service, plain, duplicate).save(sample(1));
        ADD_FAILURE() << "no error";
    } catch (const KeychainCredentialStore::KeychainError& error) {
        EXPECT_EQ(error.status, KeychainStatus::duplicateItem);
        EXPECT_EQ(error.description().rfind("Keyring error: ", 0), 0u);
    }
}

TEST_F(KeychainCredentialStoreTest, NothingStoredIsNotStoredAndRemovingItIsFine) {
    auto expectNotStored = [&] {
        try {
            store.load();
            ADD_FAILURE() << "loaded";
        } catch (const CredentialError& error) {
            EXPECT_EQ(error.kind(), CredentialError::Kind::notStored);
            EXPECT_EQ(error.description(), "No credentials are saved in the keyring yet.");
        }
    };
    expectNotStored();
    EXPECT_NO_THROW(store.remove());
    store.save(sample(std::nullopt));
    store.remove();
    expectNotStored();
    EXPECT_FALSE(store.hasCredentials());
}

}  // namespace
}  // namespace zentor
