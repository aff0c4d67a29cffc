#pragma once

#include <QApplication>
#include <QListWidget>
#include <QListWidgetItem>

#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/LookChoice.h"
#include "Zentor/support/model/SupportModel.h"
#include "ZentorCore/api/GeneratedKeyPair.h"
#include "app/models/AppModelFixture.h"

#include <memory>
#include <string>

namespace zentor::test {

// A root model over fakes (see AppModelTest) plus the look choice the windows read.
class ShellTest : public AppModelTest {
protected:
    ShellTest() {
        lookDefaults = std::make_shared<ObservableDefaults>(std::make_shared<InMemoryDefaults>());
        look = std::make_unique<LookChoice>(lookDefaults);
    }

    ~ShellTest() override {
        // Sheets and windows go before the model they show.
        QApplication::closeAllWindows();
        for (QWidget* widget : QApplication::topLevelWidgets()) delete widget;
    }

    // A signed-in user with two accounts: one promoting two apps, one refused with 403.
    void storeCredentialsWithAccounts() {
        store->setStored(sampleCredentials());
        services.setAccounts({{11, std::string("Acme Ads")}, {22, std::string("Second Org")}, {33, std::nullopt}});
        services.setCampaigns(11, {{101, "900100"}, {102, "900100"}, {103, "5500"}});
        services.setCampaignAnswer(22, [] { return apiError(403, "forbidden"); });
        services.setCampaignAnswer(33, [] { return apiError(500, "Server fell over"); });
    }

    static std::string validKey() {
        static const std::string pem = GeneratedKeyPair::generate().privateKeyPEM;
        return pem;
    }

    std::shared_ptr<ObservableDefaults> lookDefaults;
    std::unique_ptr<LookChoice> look;
    // The window's support model: its state in memory, nothing sent unless a test says how.
    std::unique_ptr<SupportModel> support = std::make_unique<SupportModel>(SupportModelDependencies{});
};

}  // namespace zentor::test
