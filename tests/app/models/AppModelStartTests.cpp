#include "AppModelFixture.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/session/AppSession.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "core/api/credentials/TestKeys.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

TEST_F(AppModelTest, StartWithoutUsableCredentialsTurnsEachFailureIntoState) {
    struct Case {
        const char* name;
        std::function<void()> failure;  // thrown by the store's load; none: nothing stored
        bool onboarding;
        bool locked;
        std::optional<std::string> error;
    };
    const std::string damaged = CredentialError::unreadableItem().description();
    const std::vector<Case> cases = {
        {"nothing stored", nullptr, true, false, std::nullopt},
        {"damaged item", [] { throw CredentialError::unreadableItem(); }, true, false, damaged},
        {"keychain locked", [] { throw KeychainLockedError(KeychainStatus::interactionNotAllowed); }, false, true,
         std::nullopt},
        {"other failure", [] { throw std::runtime_error("disk on fire"); }, true, false, "disk on fire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->setBeforeLoad(c.failure);
        makeModel();
        startAndWait();
        EXPECT_EQ(model->accounts()->showOnboarding(), c.onboarding);
        EXPECT_EQ(model->accounts()->keychainLocked(), c.locked);
        EXPECT_EQ(model->accounts()->error(), c.error);
        EXPECT_FALSE(model->accounts()->hasCredentials());
        EXPECT_EQ(model->accounts()->tokenProvider(), nullptr);
        EXPECT_EQ(model->sessions()->session(AppKey{1, "2"}), nullptr);
        EXPECT_EQ(transport->requestCount(), 0u);
    }
}

TEST_F(AppModelTest, LockedKeychainThenRetryLoadsCredentialsAndAccounts) {
    store->setStored(sampleCredentials());
    store->setBeforeLoad([] { throw KeychainLockedError(KeychainStatus::interactionNotAllowed); });
    services.setAccounts({{10, std::string("Main")}});
    services.setCampaigns(10, {{1, "555"}});
    makeModel();
    startAndWait();
    ASSERT_TRUE(model->accounts()->keychainLocked());
    EXPECT_FALSE(model->accounts()->showOnboarding());

    // The user unlocks and presses "Try again": the banner goes at once, then the accounts come.
    store->setBeforeLoad(nullptr);
    SignalLog lockedChanges(model->accounts(), &AppAccounts::keychainLockedChanged);
    model->accounts()->start();
    ASSERT_EQ(lockedChanges.count(), 1);
    EXPECT_FALSE(lockedChanges.at(0).at(0).toBool());
    EXPECT_FALSE(model->accounts()->keychainLocked());
    ASSERT_TRUE(waitFor([&] { return model->accounts()->hasCredentials() && !model->accounts()->loading(); }));
    EXPECT_EQ(model->accounts()->credentials(), sampleCredentials());
    ASSERT_EQ(model->accounts()->list().size(), 1u);
    EXPECT_EQ(model->accounts()->list()[0].state.kind(), AccountItem::State::Kind::ready);

    // With credentials loaded a further start does nothing at all.
    const int loads = store->loads();
    SignalLog finished(model->accounts(), &AppAccounts::startFinished);
    model->accounts()->start();
    runEventsFor(30);
    EXPECT_EQ(store->loads(), loads);
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(AppModelTest, AccountsLoadAtOnceAndEachKeepsItsOwnFailure) {
    store->setStored(sampleCredentials());
    services.setAccounts({{30, std::string("Ready")}, {10, std::nullopt}, {20, std::string("")}});
    services.setCampaigns(30, {{1, "900"}, {2, "12"}, {3, "900"}});
    services.setCampaignAnswer(10, [] { return apiError(403, "no role"); });
    services.setCampaignAnswer(20, [] { return apiError(400, "bad query"); });
    // Every campaigns request waits until all three are in flight: sequential loads would
    // never get there.
    Gate allThere;
    std::atomic<int> arrived{0};
    std::atomic<bool> together{true};
    services.setBeforeCampaigns([&] {
        if (++arrived == 3) allThere.open();
        if (!allThere.wait()) together = false;
    });
    makeModel();
    SignalLog loading(model->accounts(), &AppAccounts::loadingChanged);
    startAndWait();
    EXPECT_TRUE(together.load());

    ASSERT_EQ(model->accounts()->list().size(), 3u);
    EXPECT_EQ(model->accounts()->list()[0].id, 30);  // the API's order
    EXPECT_EQ(model->accounts()->list()[0].name, "Ready");
    EXPECT_EQ(model->accounts()->list()[0].roles, std::vector<std::string>{"Admin"});
    EXPECT_EQ(account(10)->name, "Account 10");
    EXPECT_EQ(account(20)->name, "");

    const AccountItem::State& ready = account(30)->state;
    ASSERT_EQ(ready.kind(), AccountItem::State::Kind::ready);
    ASSERT_EQ(ready.entries().size(), 2u);
    EXPECT_EQ(ready.entries()[0].adamId, "12");
    EXPECT_EQ(ready.entries()[1].adamId, "900");
    EXPECT_EQ(ready.entries()[1].campaignCount, 2);

    EXPECT_EQ(account(10)->state.kind(), AccountItem::State::Kind::noAccess);
    ASSERT_EQ(account(20)->state.kind(), AccountItem::State::Kind::failed);
    EXPECT_EQ(account(20)->state.message(), AdsAPIError::api(400, "REFUSED", "bad query").description());

    EXPECT_FALSE(model->accounts()->loading());
    ASSERT_EQ(loading.count(), 2);
    EXPECT_TRUE(loading.at(0).at(0).toBool());
    EXPECT_FALSE(loading.at(1).at(0).toBool());
    EXPECT_EQ(model->accounts()->error(), std::nullopt);
}

TEST_F(AppModelTest, FailedAccountListKeepsThePreviousAccounts) {
    store->setStored(sampleCredentials());
    services.setAccounts({{10, std::string("Main")}});
    makeModel();
    startAndWait();
    ASSERT_EQ(model->accounts()->list().size(), 1u);

    services.setACLAnswer([] { return apiError(400, "try later"); });
    loadAndWait();
    EXPECT_EQ(model->accounts()->error(), AdsAPIError::api(400, "REFUSED", "try later").description());
    ASSERT_EQ(model->accounts()->list().size(), 1u);
    EXPECT_EQ(model->accounts()->list()[0].id, 10);
    EXPECT_FALSE(model->accounts()->loading());

    // The next successful list clears the sentence.
    services.setAccounts({{11, std::string("Other")}});
    loadAndWait();
    EXPECT_EQ(model->accounts()->error(), std::nullopt);
    EXPECT_EQ(model->accounts()->list()[0].id, 11);
}

TEST_F(AppModelTest, ConnectSavesThenStartsAfreshAndAFailedSaveChangesNothing) {
    services.setAccounts({{10, std::string("Main")}});
    services.setCampaigns(10, {{1, "555"}});
    makeModel();
    startAndWait();
    ASSERT_TRUE(model->accounts()->showOnboarding());

    store->setBeforeSave([] { throw std::runtime_error("The keychain refused the item."); });
    std::optional<std::optional<std::string>> outcome;
    model->accounts()->connect(sampleCredentials("first"),
                               [&](const std::optional<std::string>& error) { outcome = error; });
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, std::optional<std::string>("The keychain refused the item."));
    EXPECT_FALSE(model->accounts()->hasCredentials());
    EXPECT_TRUE(model->accounts()->showOnboarding());

    store->setBeforeSave(nullptr);
    outcome.reset();
    SignalLog loaded(model->accounts(), &AppAccounts::loadFinished);
    model->accounts()->connect(sampleCredentials("first"),
                               [&](const std::optional<std::string>& error) { outcome = error; });
    ASSERT_TRUE(waitFor([&] { return loaded.count() > 0; }));
    EXPECT_EQ(*outcome, std::nullopt);
    EXPECT_EQ(store->stored(), sampleCredentials("first"));
    EXPECT_EQ(model->accounts()->credentials(), sampleCredentials("first"));
    EXPECT_FALSE(model->accounts()->showOnboarding());
    ASSERT_EQ(model->accounts()->list().size(), 1u);

    // A reconnect drops the sessions and the selection of the old credentials.
    AppSession* old = model->sessions()->session(AppKey{10, "555"});
    ASSERT_NE(old, nullptr);
    model->sessions()->setSelection(AppKey{10, "555"});
    model->accounts()->connect(sampleCredentials("second"));
    ASSERT_TRUE(waitFor([&] { return loaded.count() > 1; }));
    EXPECT_TRUE(model->sessions()->all().empty());
    EXPECT_EQ(model->sessions()->selection(), std::nullopt);
    AppSession* fresh = model->sessions()->session(AppKey{10, "555"});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(model->sessions()->session(AppKey{10, "555"}), fresh);
    EXPECT_EQ(fresh->client().adAccountId(), 10);
    EXPECT_EQ(fresh->model(), model.get());
}

TEST_F(AppModelTest, ResetForgetsCredentialsAccountsAndSessionsButKeepsAppNames) {
    store->setStored(sampleCredentials());
    services.setAccounts({{10, std::string("Main")}});
    services.setCampaigns(10, {{1, "555"}});
    makeModel();
    startAndWait();
    model->metadata()->rememberAppName("Kept", "555");
    model->sessions()->session(AppKey{10, "555"});
    model->sessions()->setSelection(AppKey{10, "555"});

    store->setBeforeRemove([] { throw std::runtime_error("Keychain error: status -1"); });
    std::optional<std::optional<std::string>> outcome;
    model->accounts()->resetCredentials([&](const std::optional<std::string>& error) { outcome = error; });
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, std::optional<std::string>("Keychain error: status -1"));
    EXPECT_TRUE(model->accounts()->hasCredentials());
    EXPECT_EQ(model->sessions()->all().size(), 1u);

    store->setBeforeRemove(nullptr);
    outcome.reset();
    model->accounts()->resetCredentials([&](const std::optional<std::string>& error) { outcome = error; });
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, std::nullopt);
    EXPECT_EQ(store->stored(), std::nullopt);
    EXPECT_FALSE(model->accounts()->hasCredentials());
    EXPECT_EQ(model->accounts()->tokenProvider(), nullptr);
    EXPECT_TRUE(model->accounts()->list().empty());
    EXPECT_TRUE(model->sessions()->all().empty());
    EXPECT_EQ(model->sessions()->selection(), std::nullopt);
    EXPECT_TRUE(model->accounts()->showOnboarding());
    EXPECT_EQ(model->metadata()->appNames().at("555"), "Kept");
}

TEST_F(AppModelTest, ResultsOfOlderCredentialsAreDropped) {
    // A credential load that is still running when new credentials are connected.
    store->setStored(sampleCredentials("stale"));
    Gate slowLoad;
    store->setBeforeLoad([&] { slowLoad.wait(); });
    services.setAccounts({{10, std::string("Main")}});
    makeModel();
    SignalLog started(model->accounts(), &AppAccounts::startFinished);
    model->accounts()->start();
    ASSERT_TRUE(waitFor([&] { return slowLoad.waiting() == 1; }));
    store->setBeforeLoad(nullptr);
    SignalLog loaded(model->accounts(), &AppAccounts::loadFinished);
    model->accounts()->connect(sampleCredentials("fresh"));
    ASSERT_TRUE(waitFor([&] { return loaded.count() == 1; }));
    slowLoad.open();
    runEventsFor(50);
    EXPECT_EQ(model->accounts()->credentials(), sampleCredentials("fresh"));
    EXPECT_EQ(started.count(), 0);

    // An account list still on its way when the credentials are removed.
    Gate slowList;
    services.setACLAnswer([&] {
        slowList.wait();
        return jsonAnswer(200, {{"result", {{"acls", {{{"adAccount", {{"id", 99}}}}}}}}});
    });
    model->accounts()->load();
    ASSERT_TRUE(waitFor([&] { return slowList.waiting() == 1; }));
    std::optional<std::optional<std::string>> reset;
    model->accounts()->resetCredentials([&](const std::optional<std::string>& error) { reset = error; });
    ASSERT_TRUE(waitFor([&] { return reset.has_value(); }));
    slowList.open();
    ASSERT_TRUE(waitFor([&] { return loaded.count() == 2; }));
    EXPECT_TRUE(model->accounts()->list().empty());
    EXPECT_FALSE(model->accounts()->loading());
}

TEST_F(AppModelTest, ResultsForADeletedModelAreDropped) {
    store->setStored(sampleCredentials());
    Gate slowLoad;
    store->setBeforeLoad([&] { slowLoad.wait(); });
    makeModel();
    model->accounts()->start();
    ASSERT_TRUE(waitFor([&] { return slowLoad.waiting() == 1; }));
    model.reset();
    slowLoad.open();
    pool.waitForDone();
    runEventsFor(30);  // the queued result finds no model and does nothing
    EXPECT_EQ(transport->requestCount(), 0u);
}

TEST_F(AppModelTest, WithoutATokenFactoryTheModelSignsForTokensOverItsTransport) {
    Credentials credentials = sampleCredentials();
    credentials.privateKeyPEM = testkeys::p256Pkcs8;
    store->setStored(credentials);
    services.setAccounts({{10, std::string("Main")}});
    AppModelDependencies deps = dependencies();
    deps.makeTokenProvider = nullptr;
    model = std::make_unique<AppModel>(deps);
    startAndWait();
    ASSERT_EQ(model->accounts()->list().size(), 1u);
    const std::vector<HTTPRequest> sent = transport->requests();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0].url, TokenProvider::defaultTokenURL);
    EXPECT_EQ(sent[1].url, apiBase + "/acls");
    EXPECT_EQ(sent[1].headers.at("Authorization"), "Bearer live-token");
    EXPECT_EQ(sent[2].headers.at("X-AP-Context"), "adAccountId=10");
}

TEST_F(AppModelTest, TestModeStartsFromTheLaunchOptionAndTellsOnlyChanges) {
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        AppModelDependencies deps = dependencies();
        deps.launch.forceDryRun = forced;
        AppModel m(deps);
        EXPECT_EQ(m.dryRun(), forced);
        SignalLog changes(&m, &AppModel::dryRunChanged);
        m.setDryRun(forced);
        EXPECT_EQ(changes.count(), 0);
        m.setDryRun(!forced);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(m.dryRun(), !forced);
        EXPECT_NE(m.revenueCat(), nullptr);
    }
}

}  // namespace
}  // namespace zentor::test
