#include "Zentor/revenuecat/model/RevenueCatLiveConnection.h"

#include <QCoreApplication>

#include "Zentor/revenuecat/model/RevenueCatAccess.h"
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"
#include "Zentor/revenuecat/model/RevenueCatErrorText.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/revenuecat/RevenueCatClient.h"

#include <optional>

namespace zentor {

namespace {

// The campaigns model asks for the attribution of the whole project, keywords unscoped, and
// the three busiest campaigns at most.
constexpr int attributionCampaigns = 3;

}  // namespace

RevenueCatLiveConnection::RevenueCatLiveConnection(RevenueCatAccess* access, RevenueCatCatalog* catalog,
                                                   std::shared_ptr<HTTPTransport> transport, std::string baseURL,
                                                   Sleeper sleeper)
    : access_(access),
      catalog_(catalog),
      transport_(std::move(transport)),
      baseURL_(std::move(baseURL)),
      sleeper_(std::move(sleeper)) {}

void RevenueCatLiveConnection::readState(const std::string& adamId, StateRead done) {
    if (access_.isNull() || catalog_.isNull()) {
        // Answered later, as the model would, so that no caller sees its answer within the call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done] { done(false, RevenueCatChoice::none()); }, Qt::QueuedConnection);
        return;
    }
    access_->loadSaved([access = access_, catalog = catalog_, adamId, done] {
        if (access.isNull() || catalog.isNull()) return done(false, RevenueCatChoice::none());
        done(access->signedIn() || !access->keys().empty(), catalog->choice(adamId));
    });
}

RevenueCatChoice RevenueCatLiveConnection::choice(const std::string& adamId) {
    return catalog_.isNull() ? RevenueCatChoice::none() : catalog_->choice(adamId);
}

void RevenueCatLiveConnection::directory(DirectoryRead done) {
    if (access_.isNull()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done] { done(std::nullopt, std::make_exception_ptr(CancelledError())); },
            Qt::QueuedConnection);
        return;
    }
    access_->loadDirectory(
        [done](const RevenueCatAccess::DirectoryResult& result) { done(result.directory, result.error); });
}

RevenueCatAttribution RevenueCatLiveConnection::attribution(const RevenueCatTarget& target, const std::string& start,
                                                            const std::string& end, std::stop_token stop) {
    return RevenueCatClient::attribution(target, start, end, transport_, baseURL_, false, attributionCampaigns, true,
                                         sleeper_, stop);
}

std::map<RevenueCatKeywordKey, AttributedMetrics> RevenueCatLiveConnection::campaignKeywords(
    const RevenueCatTarget& target, const std::string& campaign, const std::string& start, const std::string& end,
    const std::vector<std::string>& splitAdGroups, std::stop_token stop) {
    return RevenueCatClient::campaignKeywords(target, campaign, start, end, splitAdGroups, transport_, baseURL_,
                                              nullptr, sleeper_, stop);
}

std::string RevenueCatLiveConnection::message(const std::exception_ptr& error) { return revenueCatErrorMessage(error); }

std::string RevenueCatLiveConnection::details(const std::exception_ptr& error) { return revenueCatErrorDetails(error); }

}  // namespace zentor
