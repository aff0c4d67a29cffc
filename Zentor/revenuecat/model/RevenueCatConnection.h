#pragma once

#include <exception>
#include <map>
#include <stop_token>
#include <string>
#include <vector>

#include "ZentorCore/revenuecat/RevenueCatAttribution.h"
#include "ZentorCore/revenuecat/RevenueCatChoice.h"
#include "ZentorCore/revenuecat/RevenueCatDirectory.h"
#include "ZentorCore/revenuecat/RevenueCatTarget.h"

namespace zentor {

// What the campaigns of an app read of the RevenueCat connection: whether one is there, the
// app's choice, the directory of projects and apps, and the numbers of a matched app. Every
// call blocks and runs on a worker thread; the network ones throw CancelledError once `stop`
// is requested and the connection's errors otherwise.
class RevenueCatConnection {
public:
    virtual ~RevenueCatConnection() = default;

    // The saved keys and sign-in read: whether any key or a sign-in is there.
    virtual bool connected() = 0;
    virtual RevenueCatChoice choice(const std::string& adamId) = 0;
    virtual RevenueCatDirectory directory(std::stop_token stop) = 0;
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
