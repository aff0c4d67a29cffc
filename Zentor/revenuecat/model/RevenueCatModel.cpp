#include "Zentor/revenuecat/model/RevenueCatModel.h"

#include "Zentor/revenuecat/model/RevenueCatAccess.h"
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"
#include "Zentor/revenuecat/model/RevenueCatLiveConnection.h"
#include "Zentor/revenuecat/model/RevenueCatModelDependencies.h"
#include "ZentorCore/revenuecat/RevenueCatClient.h"

#include <utility>

namespace zentor {

RevenueCatModelDependencies RevenueCatModelDependencies::live(std::shared_ptr<HTTPTransport> transport,
                                                              std::shared_ptr<UserDefaults> defaults,
                                                              QThreadPool* pool) {
    RevenueCatModelDependencies deps;
    deps.transport = std::move(transport);
    deps.defaults = std::move(defaults);
    deps.pool = pool;
    return deps;
}

RevenueCatModel::RevenueCatModel(RevenueCatModelDependencies dependencies, QObject* parent) : QObject(parent) {
    if (dependencies.baseURL.empty()) dependencies.baseURL = RevenueCatClient::defaultBaseURL();
    std::shared_ptr<HTTPTransport> transport = dependencies.transport;
    std::string baseURL = dependencies.baseURL;
    Sleeper sleeper = dependencies.sleeper;
    catalog_ = new RevenueCatCatalog(dependencies.defaults, this);
    access_ = new RevenueCatAccess(std::move(dependencies), *catalog_, this);
    connection_ = std::make_shared<RevenueCatLiveConnection>(access_, catalog_, std::move(transport),
                                                             std::move(baseURL), std::move(sleeper));
}

RevenueCatModel::~RevenueCatModel() {
    // The connection part first: its completions still write into the catalog.
    delete access_;
}

}  // namespace zentor
