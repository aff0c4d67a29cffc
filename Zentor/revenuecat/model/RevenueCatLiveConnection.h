#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include <QPointer>

#include "Zentor/revenuecat/model/RevenueCatConnection.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/platform/Sleeper.h"

namespace zentor {

class RevenueCatModel;

// The campaigns' road to the RevenueCat model. Called on worker threads: what the model
// knows (the saved connection, an app's choice, the directory) is asked of it on the main
// thread while the worker waits; the numbers of a matched app are read right here with the
// target's own credential. Once the model is gone or stopped it reports nothing connected
// and its waits end with CancelledError.
class RevenueCatLiveConnection : public RevenueCatConnection {
public:
    // Made on the main thread; `lifetime` is the model's: a stop request ends every wait.
    RevenueCatLiveConnection(RevenueCatModel* model, std::shared_ptr<HTTPTransport> transport, std::string baseURL,
                             Sleeper sleeper, std::stop_token lifetime);

    bool connected() override;
    RevenueCatChoice choice(const std::string& adamId) override;
    RevenueCatDirectory directory(std::stop_token stop) override;
    RevenueCatAttribution attribution(const RevenueCatTarget& target, const std::string& start, const std::string& end,
                                      std::stop_token stop) override;
    std::map<RevenueCatKeywordKey, AttributedMetrics> campaignKeywords(const RevenueCatTarget& target,
                                                                       const std::string& campaign,
                                                                       const std::string& start, const std::string& end,
                                                                       const std::vector<std::string>& splitAdGroups,
                                                                       std::stop_token stop) override;
    std::string message(const std::exception_ptr& error) override;
    std::string details(const std::exception_ptr& error) override;

private:
    const QPointer<RevenueCatModel> model_;
    const std::shared_ptr<HTTPTransport> transport_;
    const std::string baseURL_;
    const Sleeper sleeper_;
    const std::stop_token lifetime_;
};

}  // namespace zentor
