#pragma once

#include <QThreadPool>
#include <QUrl>

#include "Zentor/revenuecat/model/RevenueCatSignIn.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "helpers/RedirectingBrowser.h"
#include "helpers/ScopedEnv.h"
#include "helpers/SmallRcSim.h"
#include "tools/rc-sim/RcSimServer.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zentor::test {

// rc-sim started for one test with RevenueCat's addresses pointed at it, and a browser of the
// test's that follows the sign-in's redirects to the loopback listener. End it after the work
// that may still open the browser: it waits for the browser and stops rc-sim.
class RcSimSession {
public:
    RcSimSession() : sim(std::make_unique<rcsim::RcSimServer>(smallRcSimOptions(), rcSimLastDay)) {
        sim->start();
        host_.emplace(ServiceEndpoints::revenueCatVariable, sim->baseUrl());
        page_.emplace(ServiceEndpoints::revenueCatRedirectVariable, sim->callbackPageURL());
    }
    ~RcSimSession() {
        for (std::thread& browser : browsers_) browser.join();
        sim->stop();
    }

    // A sign-in that opens the test's browser and runs its code exchange on `pool`.
    RevenueCatSignIn::Settings signInSettings(QThreadPool* pool) {
        RevenueCatSignIn::Settings settings;
        settings.openURL = [this](const QUrl& url) {
            browsers_.emplace_back([this, address = url.toString().toStdString()] { browserStatus = browse(address); });
            return true;
        };
        settings.bringToFront = [] {};
        settings.pool = pool;
        return settings;
    }

    std::unique_ptr<rcsim::RcSimServer> sim;
    // The status of the browser's last answer (200: the callback page).
    std::atomic<int> browserStatus{0};

private:
    std::optional<ScopedEnv> host_;
    std::optional<ScopedEnv> page_;
    std::vector<std::thread> browsers_;
};

}  // namespace zentor::test
