#include "Zentor/revenuecat/model/RevenueCatSignIn.h"

#include <QThreadPool>

#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"

namespace zentor {

RevenueCatSignIn::RevenueCatSignIn(Settings settings, QObject* parent) : QObject(parent), settings_(std::move(settings)) {
    if (settings_.pool == nullptr) {
        ownPool_ = std::make_unique<QThreadPool>();
        ownPool_->setMaxThreadCount(1);
        settings_.pool = ownPool_.get();
    }
}

RevenueCatSignIn::~RevenueCatSignIn() {
    if (ownPool_) ownPool_->waitForDone();
}

void RevenueCatSignIn::run(const std::string&, std::shared_ptr<HTTPTransport>, Completion done) {
    // The loopback listener follows in the next change.
    done({std::nullopt,
          std::make_exception_ptr(RevenueCatOAuthError::invalidCallback("could not start the local listener: "))});
}

std::uint16_t RevenueCatSignIn::port() const { return 0; }

}  // namespace zentor
