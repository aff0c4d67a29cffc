#pragma once

#include "ZentorCore/revenuecat/RevenueCatAttribution.h"
#include "ZentorCore/revenuecat/RevenueCatChoice.h"
#include "ZentorCore/revenuecat/RevenueCatDirectory.h"
#include "ZentorCore/revenuecat/RevenueCatTarget.h"

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace zentor {

// What the campaigns of an app read of the RevenueCat connection: whether one is there, the
// app's choice, the directory of projects and apps, and the numbers of a matched app. The
// first three are the connection's state and are asked on the main thread, their answers
// coming back there, so no worker ever waits for the main thread; the network ones block on a
// worker thread and throw CancelledError once `stop` is requested and the connection's
// errors otherwise.
class RevenueCatConnection {
public:
    using StateRead = std::function<void(bool connected, RevenueCatChoice choice)>;
    using DirectoryRead = std::function<void(std::optional<RevenueCatDirectory> directory, std::exception_ptr error)>;

    virtual ~RevenueCatConnection() = default;

    // Main thread. Whether any key or a sign-in is saved, and the app's choice; `done` runs on
    // the main thread, later.
    virtual void readState(const std::string& adamId, StateRead done) = 0;
    // Main thread. The app's choice now.
    virtual RevenueCatChoice choice(const std::string& adamId) = 0;
    // Main thread. The directory, or why there is none; `done` runs on the main thread, later.
    virtual void directory(DirectoryRead done) = 0;
    virtual RevenueCatAttribution attribution(const RevenueCatTarget& target, const std::string& start,
                                              const std::string& end, std::stop_token stop) = 0;
    virtual std::map<RevenueCatKeywordKey, AttributedMetrics> campaignKeywords(
        const RevenueCatTarget& target, const std::string& campaign, const std::string& start, const std::string& end,
        const std::vector<std::string>& splitAdGroups, std::stop_token stop) = 0;
    // The sentence and the details of an error that is not a RevenueCatError.
    virtual std::string message(const std::exception_ptr& error) = 0;
    virtual std::string details(const std::exception_ptr& error) = 0;
};

}  // namespace zentor
