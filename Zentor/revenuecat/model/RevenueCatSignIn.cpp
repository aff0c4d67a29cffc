#include "Zentor/revenuecat/model/RevenueCatSignIn.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QThreadPool>
#include <QWindow>

#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/revenuecat/model/RevenueCatSignInAttempt.h"
#include "ZentorCore/revenuecat/PKCE.h"
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"

namespace zentor {

namespace {

// The first shown window of the application comes to the front.
void raiseApplication() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible()) continue;
        window->raise();
        window->requestActivate();
        return;
    }
}

}  // namespace

RevenueCatSignIn::RevenueCatSignIn(Settings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
    if (!settings_.openURL) settings_.openURL = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    if (!settings_.bringToFront) settings_.bringToFront = raiseApplication;
    if (settings_.tokenURL.empty()) settings_.tokenURL = RevenueCatOAuth::tokenURL();
    if (settings_.pool == nullptr) {
        ownPool_ = std::make_unique<QThreadPool>();
        ownPool_->setMaxThreadCount(1);
        settings_.pool = ownPool_.get();
    }
}

// An attempt still running goes with its listener; its caller, going away too, hears nothing.
RevenueCatSignIn::~RevenueCatSignIn() {
    if (ownPool_) ownPool_->waitForDone();
}

std::uint16_t RevenueCatSignIn::port() const { return current_ && !current_->finished() ? current_->port() : 0; }

void RevenueCatSignIn::run(const std::string& clientId, std::shared_ptr<HTTPTransport> transport, Completion done) {
    // One attempt at a time: the one waiting ends as cancelled and its listener closes.
    if (current_) current_->finish(std::make_exception_ptr(RevenueCatOAuthError::cancelled()));

    RevenueCatSignInAttempt::Timing timing;
    timing.timeLimit = settings_.timeLimit;
    timing.connectionLimit = settings_.connectionLimit;
    timing.teardownDelay = settings_.teardownDelay;
    auto* attempt = new RevenueCatSignInAttempt(timing, this);
    current_ = attempt;
    const PKCE pkce = PKCE::generate();

    auto makeState = [](std::uint16_t port) { return RevenueCatOAuth::state(PKCE::randomState(), port); };
    auto open = [openURL = settings_.openURL, clientId, challenge = pkce.challenge](std::uint16_t port,
                                                                                    const std::string& state) {
        const std::string redirect = RevenueCatOAuth::redirectURI(port, false);
        const std::string address =
            RevenueCatOAuth::authorizeURL(clientId, redirect, RevenueCatOAuth::scopes(), challenge, state);
        if (!openURL(QUrl(QString::fromStdString(address), QUrl::StrictMode)))
            throw RevenueCatOAuthError::invalidCallback("the browser could not open");
    };

    QPointer<RevenueCatSignInAttempt> guard(attempt);
    auto end = [this, guard, done](RevenueCatSignInOutcome outcome) {
        // A newer attempt is never cleared by an older one that ends later.
        if (current_ == guard) current_ = nullptr;
        done(std::move(outcome));
    };
    attempt->run(std::move(makeState), std::move(open),
                 [this, end, clientId, transport = std::move(transport),
                  verifier = pkce.verifier](RevenueCatSignInAttempt::Outcome outcome) {
                     if (outcome.error) return end({std::nullopt, outcome.error});
                     settings_.bringToFront();
                     const RevenueCatSignInAttempt::Callback callback = *outcome.callback;
                     std::string code;
                     try {
                         code = RevenueCatOAuth::parseCallback(callback.url, callback.state);
                     } catch (...) {
                         return end({std::nullopt, std::current_exception()});
                     }
                     runThenApplyOnMainThread(
                         settings_.pool, this,
                         [code, verifier, clientId, transport, port = callback.port, tokenURL = settings_.tokenURL,
                          clock = settings_.clock] {
                             RevenueCatSignInOutcome exchanged;
                             try {
                                 exchanged.tokens = RevenueCatOAuth::exchange(code, verifier, clientId,
                                                                              RevenueCatOAuth::redirectURI(port, false),
                                                                              *transport, tokenURL, clock());
                             } catch (...) {
                                 exchanged.error = std::current_exception();
                             }
                             return exchanged;
                         },
                         end);
                 });
}

}  // namespace zentor
