#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include "Zentor/revenuecat/model/RevenueCatSignInRunner.h"
#include "ZentorCore/platform/Clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QThreadPool;

namespace zentor {

class RevenueCatSignInAttempt;

// RevenueCat's browser sign-in: OAuth 2 with PKCE, the answer caught by a one-shot HTTP
// listener on 127.0.0.1 at a port the system picks. The browser is sent to RevenueCat's
// authorize page, whose redirect is the maker's web page; that page sends the browser on to
// the listener with RevenueCat's query, the port travelling inside the state. The listener
// takes only a GET of the callback path that carries this attempt's state; anything else is
// answered with an error page and the attempt waits on. After the accepted callback, the time
// limit or a newer attempt, the listener closes and takes nothing more. The code is then
// exchanged for tokens on the worker pool.
//
// Lives on the main thread; one attempt runs at a time.
class RevenueCatSignIn : public QObject, public RevenueCatSignInRunner {
    Q_OBJECT

public:
    struct Settings {
        // Opens an address in the browser; false when it could not. Null: the desktop's.
        std::function<bool(const QUrl&)> openURL;
        // Brings the application to the front once the browser came back. Null: the active
        // window is raised.
        std::function<void()> bringToFront;
        // How long an attempt waits for the browser, how long one connection may stay open,
        // and how long the kept connections live on after the outcome.
        std::chrono::milliseconds timeLimit{std::chrono::seconds(300)};
        std::chrono::milliseconds connectionLimit{std::chrono::seconds(10)};
        std::chrono::milliseconds teardownDelay{std::chrono::seconds(1)};
        // The token endpoint of the code exchange. Empty: RevenueCat's for this run.
        std::string tokenURL;
        Clock clock = systemClock();
        // Where the code exchange runs; the caller keeps it alive longer. Null: a pool of its own.
        QThreadPool* pool = nullptr;
    };

    explicit RevenueCatSignIn(Settings settings, QObject* parent = nullptr);
    ~RevenueCatSignIn() override;

    void run(const std::string& clientId, std::shared_ptr<HTTPTransport> transport, Completion done) override;

    // The port the running attempt listens on; 0 while none is listening.
    std::uint16_t port() const;

private:
    Settings settings_;
    std::unique_ptr<QThreadPool> ownPool_;
    QPointer<RevenueCatSignInAttempt> current_;
};

}  // namespace zentor
