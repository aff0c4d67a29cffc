#include "Zentor/revenuecat/model/RevenueCatAccess.h"
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"
#include "Zentor/revenuecat/model/RevenueCatConnection.h"
#include "Zentor/revenuecat/model/RevenueCatModel.h"
#include "Zentor/revenuecat/model/RevenueCatModelDependencies.h"
#include "app/models/AppModelFixture.h"
#include "helpers/InMemoryKeychain.h"

#include <gtest/gtest.h>

#include <future>

namespace zentor::test {
namespace {

TEST_F(AppModelTest, TheRevenueCatModelKeepsItsMappingInTheRootDefaultsAndReadsTheGivenKeyring) {
    auto keychain = std::make_shared<InMemoryKeychain>();
    RevenueCatKeyStore("app.test", keychain).save({"k1"});
    defaults->set(RevenueCatCatalog::mappingKey, {{"42", "none"}});
    auto deps = dependencies();
    deps.revenueCat = std::make_shared<RevenueCatModelDependencies>();
    deps.revenueCat->keyStore = RevenueCatKeyStore("app.test", keychain);
    deps.revenueCat->oauthStore = RevenueCatOAuthStore("app.test", keychain, "");
    model = std::make_unique<AppModel>(std::move(deps));

    RevenueCatModel* revenueCat = model->revenueCat();
    ASSERT_NE(revenueCat, nullptr);
    EXPECT_EQ(revenueCat->catalog()->choice("42"), RevenueCatChoice::none());
    revenueCat->catalog()->setChoice(RevenueCatChoice::automatic(), "42");
    EXPECT_EQ(defaults->value(RevenueCatCatalog::mappingKey), nlohmann::json::object());

    // The campaigns read the saved key through the connection.
    std::optional<bool> connected;
    revenueCat->connection()->readState("42", [&](bool on, RevenueCatChoice) { connected = on; });
    ASSERT_TRUE(waitFor([&] { return connected.has_value(); }));
    EXPECT_TRUE(*connected);
    EXPECT_EQ(revenueCat->access()->keys(), std::vector<std::string>{"k1"});
}

}  // namespace
}  // namespace zentor::test
