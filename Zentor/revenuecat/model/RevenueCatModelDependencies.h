#pragma once

#include "Zentor/revenuecat/model/RevenueCatSignInRunner.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/platform/Sleeper.h"
#include "ZentorCore/revenuecat/RevenueCatKeyStore.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthStore.h"

#include <memory>
#include <string>

class QThreadPool;

namespace zentor {

class UserDefaults;

// Everything the RevenueCat model reaches outside itself. The application passes live()
// values; tests pass fakes.
struct RevenueCatModelDependencies {
    // The keyring items of the API keys and of the sign-in's tokens (and the sign-in's client
    // id). Called off the main thread only.
    RevenueCatKeyStore keyStore;
    RevenueCatOAuthStore oauthStore;
    // Every RevenueCat request: directory builds, key checks, token refreshes, the code
    // exchange and the campaigns' attribution reads.
    std::shared_ptr<HTTPTransport> transport;
    std::string baseURL;   // RevenueCat's REST API v2
    std::string tokenURL;  // RevenueCat's token endpoint
    Sleeper sleeper = liveSleeper();
    // The clock of the token providers.
    Clock clock = systemClock();
    // "revenueCatMapping" is kept here; "appNames" and "appBundleIds" are read from here.
    // Null: in memory.
    std::shared_ptr<UserDefaults> defaults;
    // Where keychain and network work runs; the caller keeps it alive longer than the model.
    // Null: a pool of the model's own. Never the global pool.
    QThreadPool* pool = nullptr;
    // The browser sign-in. Null: the loopback listener, opening the browser through the
    // desktop.
    std::shared_ptr<RevenueCatSignInRunner> signIn;

    // The application's wiring: the keyring stores, RevenueCat's addresses for this run and
    // the system clock, over the given transport, defaults and pool.
    static RevenueCatModelDependencies live(std::shared_ptr<HTTPTransport> transport,
                                            std::shared_ptr<UserDefaults> defaults, QThreadPool* pool);
};

}  // namespace zentor
