#pragma once

#include <QPointer>

#include "Zentor/revenuecat/model/RevenueCatConnection.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/platform/Sleeper.h"

#include <memory>
#include <string>

namespace zentor {

class RevenueCatAccess;
class RevenueCatCatalog;

// The campaigns' road to the RevenueCat model. What its parts know (the saved connection, an
// app's choice, the directory) is read on the main thread through their own operations; the
// numbers of a matched app are read on a worker with the target's own credential. Once the
// parts are gone it reports nothing connected, and a directory read ends with CancelledError.
class RevenueCatLiveConnection : public RevenueCatConnection {
public:
    // Made on the main thread.
    RevenueCatLiveConnection(RevenueCatAccess* access, RevenueCatCatalog* catalog,
                             std::shared_ptr<HTTPTransport> transport, std::string baseURL, Sleeper sleeper);

    void readState(const std::string& adamId, StateRead done) override;
    RevenueCatChoice choice(const std::string& adamId) override;
    void directory(DirectoryRead done) override;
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
    const QPointer<RevenueCatAccess> access_;
    const QPointer<RevenueCatCatalog> catalog_;
    const std::shared_ptr<HTTPTransport> transport_;
    const std::string baseURL_;
    const Sleeper sleeper_;
};

}  // namespace zentor
