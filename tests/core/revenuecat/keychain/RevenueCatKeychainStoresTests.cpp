/*
 * Checks the two stores that keep the RevenueCat API keys and OAuth tokens in the keychain, using
 * an in-memory keychain instead of the system's. Both stores write under one service and differ by
 * account name, so the shim's item map shows exactly what was stored where. The error tests make
 * one keychain call answer a chosen status and look at the exception that leaves the store. A
 * locked or unavailable keyring comes out as KeychainLockedError, the other statuses tried as a
 * KeychainError carrying the number.
 */
#include "ZentorCore/api/KeychainShim.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/revenuecat/RevenueCatConfig.h"
#include "ZentorCore/revenuecat/RevenueCatKeyStore.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthStore.h"
#include "helpers/InMemoryKeychain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentor {
namespace {

using test::InMemoryKeychain;

const std::string service = "app.vantiro.Vantiro";

// Both stores hold the same shim, so a test can look at the raw items behind them. The shim has to
// be declared first: members are initialised in declaration order, and both stores are built from
// it.
class RevenueCatStoresTest : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryKeychain> shim = std::make_shared<InMemoryKeychain>();
    RevenueCatKeyStore keys{service, shim};
    RevenueCatOAuthStore tokens{service, shim, "client"};
};

TEST(RevenueCatKeyStoreEncoding, WritesTheKeysAsOneLineInTheGivenOrder) {
    struct Case {
        std::vector<std::string> keys;
        const char* line;
    };
    const Case cases[] = {
        {{}, R"({"keys":[]})"},
        {{"sk_a"}, R"({"keys":[{"apiKey":"sk_a"}]})"},
        {{"sk_b", "sk_a"}, R"({"keys":[{"apiKey":"sk_b"},{"apiKey":"sk_a"}]})"},
        {{"sk_\"q\"\\", "sk_é"}, R"({"keys":[{"apiKey":"sk_\"q\"\\"},{"apiKey":"sk_é"}]})"},
    };
    for (const auto& c : cases) {
        const Bytes bytes = RevenueCatKeyStore::encode(c.keys);
        EXPECT_EQ(toString(bytes), c.line);
        // The keys file's reader takes the item back as it was written.
        if (!c.keys.empty()) {
            EXPECT_EQ(RevenueCatConfig::parse(bytes).apiKeys, c.keys) << c.line;
        }
    }
}

TEST_F(RevenueCatStoresTest, EachStoreKeepsItsOwnItemUnderTheService) {
    // A missing item reads as nullopt, not as an error, so a first start needs no special
    // handling.
    EXPECT_EQ(keys.loadData(), std::nullopt);
    EXPECT_EQ(tokens.loadData(), std::nullopt);

    keys.save({"sk_a", "sk_b"});
    tokens.write(toBytes(R"({"accessToken":"at"})"));
    // Items are looked up by service and account. Reading the map directly checks the stored bytes
    // without relying on the stores' own loading.
    EXPECT_EQ(toString(shim->items.at({service, "revenuecat-keys"})),
              R"({"keys":[{"apiKey":"sk_a"},{"apiKey":"sk_b"}]})");
    EXPECT_EQ(toString(shim->items.at({service, "revenuecat-oauth"})), R"({"accessToken":"at"})");
    EXPECT_EQ(shim->items.size(), 2u);

    // A second save replaces the first rather than adding beside it.
    keys.save({"sk_c"});
    EXPECT_EQ(toString(*keys.loadData()), R"({"keys":[{"apiKey":"sk_c"}]})");

    // Both items share a service, so removing one must go by account and leave the other in place.
    tokens.remove();
    EXPECT_EQ(tokens.loadData(), std::nullopt);
    EXPECT_EQ(toString(*keys.loadData()), R"({"keys":[{"apiKey":"sk_c"}]})");
    keys.remove();
    EXPECT_TRUE(shim->items.empty());
    // Removing what is not there is done, not a failure.
    EXPECT_NO_THROW(keys.remove());
    EXPECT_NO_THROW(tokens.remove());
}

// Every item operation of both stores, and how to make the keychain answer `status` to it.
struct Operation {
    const char* name;
    const char* forcedCall;     // the shim call that answers the status
    const char* forcedAccount;  // on this account
    // Takes the stores by const reference, so the tests below can pass temporaries, which live
    // until the call returns.
    std::function<void(const RevenueCatKeyStore&, const RevenueCatOAuthStore&)> run;
};

// The forced call and account must be ones that the operation really uses. Otherwise the status is
// never answered, the operation finishes, and the test reports that it did not fail.
std::vector<Operation> operations() {
    return {
        {"keys load", "copy", "revenuecat-keys.v2", [](auto& k, auto&) { (void)k.loadData(); }},
        {"keys save", "add", "revenuecat-keys", [](auto& k, auto&) { k.save({"sk_a"}); }},
        {"keys remove", "delete", "revenuecat-keys.v2", [](auto& k, auto&) { k.remove(); }},
        {"tokens load", "copy", "revenuecat-oauth", [](auto&, auto& t) { (void)t.loadData(); }},
        {"tokens write", "add", "revenuecat-oauth", [](auto&, auto& t) { t.write(toBytes("{}")); }},
        {"tokens remove", "delete", "revenuecat-oauth", [](auto&, auto& t) { t.remove(); }},
    };
}

TEST(RevenueCatStoresErrors, ALockedKeyringPassesThroughUnchanged) {
    for (const std::int32_t status : {KeychainStatus::interactionNotAllowed, KeychainStatus::notAvailable}) {
        for (const Operation& operation : operations()) {
            auto shim = std::make_shared<InMemoryKeychain>();
            // A fresh shim for each of the 12 runs, two statuses times six operations, keeps a
            // forced answer from reaching the next operation.
            shim->force(operation.forcedCall, operation.forcedAccount, status);
            try {
                operation.run(RevenueCatKeyStore(service, shim), RevenueCatOAuthStore(service, shim, ""));
                ADD_FAILURE() << operation.name << " did not fail";
            } catch (const KeychainLockedError& error) {
                EXPECT_EQ(error.status, status) << operation.name;
            } catch (const std::exception& error) {
                // Any other standard exception is recorded with its text, so the loop goes on and
                // the remaining operations are still tried.
                ADD_FAILURE() << operation.name << " threw " << error.what();
            }
        }
    }
}

// The tokens store throws the same KeychainError as the keys store, although the type is nested in
// RevenueCatKeyStore, so one catch serves all six operations.
TEST(RevenueCatStoresErrors, AnyOtherStatusIsTheStoresKeychainErrorWithTheNumber) {
    struct Case {
        std::int32_t status;
        const char* text;
    };
    // Described by number even where the keychain has a sentence for the status.
    const Case cases[] = {
        {KeychainStatus::internalComponent, "Keyring error -2070"},
        {KeychainStatus::duplicateItem, "Keyring error -25299"},
        {-1, "Keyring error -1"},
        {42, "Keyring error 42"},
    };
    // The duplicateItem case matters for the two operations forced on "add": that status has to
    // surface as an error and must not be taken for a finished write.
    for (const Case& c : cases) {
        for (const Operation& operation : operations()) {
            auto shim = std::make_shared<InMemoryKeychain>();
            shim->force(operation.forcedCall, operation.forcedAccount, c.status);
            try {
                operation.run(RevenueCatKeyStore(service, shim), RevenueCatOAuthStore(service, shim, ""));
                ADD_FAILURE() << operation.name << " did not fail with " << c.status;
            } catch (const RevenueCatKeyStore::KeychainError& error) {
                EXPECT_EQ(error.status, c.status) << operation.name;
                EXPECT_EQ(error.description(), c.text) << operation.name;
            } catch (const std::exception& error) {
                ADD_FAILURE() << operation.name << " threw " << error.what();
            }
        }
    }
}

TEST(RevenueCatOAuthStoreClientID, IsTheConfiguredTextTrimmed) {
    struct Case {
        const char* configured;
        const char* clientID;
    };
    // White space goes from both ends, including the no-break space and the line separator, while
    // the spaces inside "rc client 3" stay. Text of nothing but white space becomes the empty
    // client id.
    const Case cases[] = {
        {"", ""},
        {"rc_client_1", "rc_client_1"},
        {"  rc_client_2\t\n", "rc_client_2"},
        {"\r\n \t", ""},
        {"\u00a0rc client 3\u2028", "rc client 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RevenueCatOAuthStore(service, std::make_shared<InMemoryKeychain>(), c.configured).clientID(),
                  c.clientID)
            << '"' << c.configured << '"';
    }
}

}  // namespace
}  // namespace zentor
