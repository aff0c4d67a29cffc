#include "AppModelFixture.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/SessionBids.h"
#include "ZentorCore/bids/BidHistoryStore.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

std::vector<ACLEntry> entries(const std::vector<std::pair<std::int64_t, std::optional<std::string>>>& accounts) {
    std::vector<ACLEntry> list;
    for (const auto& [id, name] : accounts) list.push_back(ACLEntry{{id, name, std::nullopt}, std::nullopt});
    return list;
}

TEST_F(AppModelTest, ConnectionTestTextCountsEveryAccountAndNamesThree) {
    struct Case {
        const char* name;
        std::vector<ACLEntry> acls;
        bool hidden;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"none", {}, false, "Connected. 0 ad accounts"},
        {"one", entries({{1, "Alpha"}}), false, "Connected. 1 ad account: Alpha"},
        {"five, three named", entries({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}}), false,
         "Connected. 5 ad accounts: A, B, C"},
        {"without a name", entries({{77, std::nullopt}, {2, "B"}}), false, "Connected. 2 ad accounts: 77, B"},
        {"hidden", entries({{41, "Secret Co"}, {40, "Other"}}), true, "Connected. 2 ad accounts: Account 1, Account 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameMask localMask(std::make_shared<InMemoryDefaults>(), LaunchOptions{c.hidden, false});
        EXPECT_EQ(AppAccounts::connectionTestText(c.acls, localMask), c.text);
    }
}

TEST_F(AppModelTest, TestConnectionAsksMeThenAccountsAndTouchesNoState) {
    services.setAccounts({{5, std::string("Five")}, {6, std::string("Six")}});
    makeModel();
    std::optional<ConnectionTestResult> result;
    model->accounts()->testConnection(sampleCredentials(), [&](const ConnectionTestResult& r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->text, "Connected. 2 ad accounts: Five, Six");
    const std::vector<HTTPRequest> sent = transport->requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].url, apiBase + "/me");
    EXPECT_EQ(sent[1].url, apiBase + "/acls");
    EXPECT_FALSE(model->accounts()->hasCredentials());
    EXPECT_TRUE(model->accounts()->list().empty());

    services.setACLAnswer([] { return apiError(401, "bad client"); });
    result.reset();
    model->accounts()->testConnection(sampleCredentials(), [&](const ConnectionTestResult& r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->text, AdsAPIError::api(401, "REFUSED", "bad client").description());
}

TEST_F(AppModelTest, RankCheckNameBeatsTheAppStoreNameWhileIconsAndBundlesAreLearned) {
    store->setStored(sampleCredentials());
    services.setAccounts({{10, std::string("Main")}});
    services.setCampaigns(10, {{1, "111"}, {2, "222"}});
    services.setStoreApp("111", "us", "Store Name One", std::string("com.example.one"));
    services.setStoreApp("222", "us", "Store Name Two", std::nullopt);
    makeModel();
    model->metadata()->rememberAppName("Rank Name", "111");
    startAndWait();

    EXPECT_EQ(model->metadata()->appName("111"), "Rank Name");
    EXPECT_EQ(model->metadata()->appName("222"), "Store Name Two");
    EXPECT_EQ(model->metadata()->appName("333"), "App 333");
    EXPECT_EQ(model->metadata()->appIcons().at("111").toString().toStdString(), "https://img.test/111/100.png");
    EXPECT_EQ(model->metadata()->appBundleIds().at("111"), "com.example.one");
    EXPECT_EQ(model->metadata()->appBundleIds().count("222"), 0u);

    // Written whole to the user defaults once the lookups have ended.
    EXPECT_EQ(*defaults->value("appNames"), (nlohmann::json{{"111", "Rank Name"}, {"222", "Store Name Two"}}));
    EXPECT_EQ(*defaults->value("appIcons"),
              (nlohmann::json{{"111", "https://img.test/111/100.png"}, {"222", "https://img.test/222/100.png"}}));
    EXPECT_EQ(*defaults->value("appBundleIds"), (nlohmann::json{{"111", "com.example.one"}}));

    // Remembering the stored name again writes nothing; a new one is written at once.
    const int writes = defaults->writes("appNames");
    model->metadata()->rememberAppName("Rank Name", "111");
    EXPECT_EQ(defaults->writes("appNames"), writes);
    model->metadata()->rememberAppName("Renamed", "111");
    EXPECT_EQ(defaults->writes("appNames"), writes + 1);

    // The next model reads what was stored; the next load asks only about the app that
    // still lacks a bundle identifier.
    const std::size_t asked = services.storeRequests().size();
    makeModel();
    EXPECT_EQ(model->metadata()->appName("111"), "Renamed");
    startAndWait();
    const std::vector<std::string> requests = services.storeRequests();
    ASSERT_GT(requests.size(), asked);
    for (std::size_t i = asked; i < requests.size(); ++i) EXPECT_EQ(requests[i].substr(0, 4), "222/");
}

TEST_F(AppModelTest, AppNamesAreMaskedWhileNamesAreHidden) {
    makeModel();
    model->metadata()->rememberAppName("Secret App", "500");
    EXPECT_EQ(model->metadata()->appName("500"), "Secret App");
    mask->setEnabled(true);
    mask->registerKeys(MaskKind::app, {"500", "600"});
    EXPECT_EQ(model->metadata()->appName("500"), "App A");
    EXPECT_EQ(model->metadata()->appName("600"), "App B");  // no stored name: the placeholder all the same
}

TEST_F(AppModelTest, UnreadableStoredAppDictionariesCountAsEmpty) {
    defaults->set("appNames", {{"1", "One"}, {"2", 5}});
    defaults->set("appIcons", {{"1", "https://img.test/1.png"}, {"2", "not a url"}});
    defaults->set("appBundleIds", "com.example.one");
    makeModel();
    EXPECT_TRUE(model->metadata()->appNames().empty());
    ASSERT_EQ(model->metadata()->appIcons().size(), 1u);
    EXPECT_EQ(model->metadata()->appIcons().at("1"), QUrl("https://img.test/1.png"));
    EXPECT_TRUE(model->metadata()->appBundleIds().empty());

    defaults->set("appIcons", {{"1", "https://img.test/1.png"}, {"2", 7}});
    makeModel();
    EXPECT_TRUE(model->metadata()->appIcons().empty());
}

TEST_F(AppModelTest, UnknownAppCostsOneRequestPerStorefrontInOrder) {
    store->setStored(sampleCredentials());
    services.setAccounts({{10, std::string("Main")}});
    services.setCampaigns(10, {{1, "404"}});
    makeModel();
    startAndWait();
    EXPECT_EQ(services.storeRequests(),
              (std::vector<std::string>{"404/us", "404/gb", "404/de", "404/fr", "404/ca", "404/au"}));
    EXPECT_EQ(model->metadata()->appName("404"), "App 404");
    EXPECT_TRUE(model->metadata()->appIcons().empty());
}

TEST_F(AppModelTest, AppWithIconAndBundleButNoNameIsNotLookedUp) {
    defaults->set("appIcons", {{"7", "https://img.test/7.png"}});
    defaults->set("appBundleIds", {{"7", "com.example.seven"}});
    store->setStored(sampleCredentials());
    services.setAccounts({{10, std::string("Main")}});
    services.setCampaigns(10, {{1, "7"}});
    makeModel();
    startAndWait();
    EXPECT_TRUE(services.storeRequests().empty());
    EXPECT_EQ(model->metadata()->appName("7"), "App 7");
    EXPECT_EQ(defaults->writes("appNames"), 0);
}

TEST_F(AppModelTest, BundleIdIsLookedUpOnceFoundAndAskedAgainWhenNotFound) {
    makeModel();
    services.setStoreAnswer("8", "de", {{"results", {{{"bundleId", "com.example.eight"}}}}});
    std::optional<std::optional<std::string>> found;
    model->metadata()->bundleId("8", [&](const std::optional<std::string>& id) { found = id; });
    ASSERT_TRUE(waitFor([&] { return found.has_value(); }));
    EXPECT_EQ(*found, std::optional<std::string>("com.example.eight"));
    EXPECT_EQ(services.storeRequests(), (std::vector<std::string>{"8/us", "8/gb", "8/de"}));
    EXPECT_EQ(*defaults->value("appBundleIds"), (nlohmann::json{{"8", "com.example.eight"}}));

    found.reset();
    model->metadata()->bundleId("8", [&](const std::optional<std::string>& id) { found = id; });
    ASSERT_TRUE(found.has_value());  // known: answered at once, nothing asked
    EXPECT_EQ(services.storeRequests().size(), 3u);

    found.reset();
    model->metadata()->bundleId("9", [&](const std::optional<std::string>& id) { found = id; });
    ASSERT_TRUE(waitFor([&] { return found.has_value(); }));
    EXPECT_EQ(*found, std::nullopt);
    EXPECT_EQ(model->metadata()->appBundleIds().count("9"), 0u);
    EXPECT_EQ(services.storeRequests().size(), 9u);
}

TEST_F(AppModelTest, AccountsAndAppsAreRegisteredWithTheMaskInAFixedOrder) {
    store->setStored(sampleCredentials());
    services.setAccounts({{300, std::string("Late")}, {20, std::string("Early")}});
    services.setCampaigns(300, {{1, "100"}, {2, "99"}});
    services.setCampaigns(20, {{3, "5"}, {4, "100"}});
    makeModel();
    startAndWait();
    // Numbered while names were shown, so every screen agrees once they are hidden.
    mask->setEnabled(true);
    EXPECT_EQ(mask->account(20, "Early"), "Account 1");
    EXPECT_EQ(mask->account(300, "Late"), "Account 2");
    EXPECT_EQ(mask->app("5", "x"), "App A");
    EXPECT_EQ(mask->app("99", "x"), "App B");
    EXPECT_EQ(mask->app("100", "x"), "App C");

    // The same app under two accounts: one placeholder, two sessions.
    AppSession* first = model->sessions()->session(AppKey{20, "100"});
    AppSession* second = model->sessions()->session(AppKey{300, "100"});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(model->sessions()->all().size(), 2u);
}

TEST_F(AppModelTest, SessionsOfOneAppShareTheBidHistoryInTheModelsFolder) {
    store->setStored(sampleCredentials());
    services.setAccounts({{20, std::string("One")}, {300, std::string("Two")}});
    services.setCampaigns(20, {{1, "100"}});
    services.setCampaigns(300, {{2, "100"}});
    makeModel();
    startAndWait();
    AppSession* first = model->sessions()->session(AppKey{20, "100"});
    AppSession* second = model->sessions()->session(AppKey{300, "100"});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    BidChangeResult raised;
    raised.change.keywordId = 5;
    raised.change.countries = {"US"};
    raised.change.newBid = Money("1.20", "USD");
    raised.success = true;
    first->bids()->record({raised}, false);
    first->bids()->flush();
    EXPECT_TRUE(waitFor([&] { return second->bids()->history().entries.size() == 1; }));
    EXPECT_EQ(BidHistoryStore(folder / "bid-history").load("100").history.entries.size(), 1u);
}

}  // namespace
}  // namespace zentor::test
