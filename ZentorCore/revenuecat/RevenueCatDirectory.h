#pragma once

#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/platform/Sleeper.h"
#include "ZentorCore/revenuecat/RevenueCatChoice.h"
#include "ZentorCore/revenuecat/RevenueCatTarget.h"

#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace zentor {

// The outcome of matching one promoted app.
struct RevenueCatMatch {
    enum class Kind { target, needsChoice, disabled, notFound };
    Kind kind = Kind::notFound;
    std::optional<RevenueCatTarget> target;    // target
    std::string reason;                        // target: why this app, for the user
    std::vector<RevenueCatTarget> candidates;  // needsChoice, in directory order
    friend bool operator==(const RevenueCatMatch&, const RevenueCatMatch&) = default;
};

// A match without its reason; an ambiguity counts as not found.
struct RevenueCatResolution {
    enum class Kind { target, disabled, notFound };
    Kind kind = Kind::notFound;
    std::optional<RevenueCatTarget> target;
    friend bool operator==(const RevenueCatResolution&, const RevenueCatResolution&) = default;
};

// Every RevenueCat project and app the saved keys and the sign-in reach, and the matching of
// promoted App Store apps to them by bundle id, the user's choice and a name score.
struct RevenueCatDirectory {
    struct Entry {
        std::string apiKey;                                // the key, or the sign-in source's id
        std::optional<RevenueCatTokenSource> tokenSource;  // the sign-in's, for its entries
        RCProject project;
        std::vector<RCApp> apps;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    struct Failure {
        std::string projectId;
        std::optional<std::string> projectName;
        std::string message;  // the user sentence
        std::string details;
        friend bool operator==(const Failure&, const Failure&) = default;
    };

    std::vector<Entry> entries;  // in the order reached
    std::vector<Failure> failures;
    std::map<std::string, std::string> nameHints;  // lower-cased bundle id -> app name; the owner fills it

    // Reads projects and apps with the sign-in first, then each key, one request at a time.
    // Throws noKey without credentials, the first error when no credential lists projects.
    static RevenueCatDirectory build(const std::vector<std::string>& keys,
                                     const std::optional<RevenueCatTokenSource>& oauth,
                                     std::shared_ptr<HTTPTransport> transport, const std::string& baseURL,
                                     const Sleeper& sleeper, std::stop_token stop = {});

    std::size_t projectCount() const { return entries.size(); }
    std::size_t appCount() const;

    // Every App Store app, by name in the user's collation, then by project name.
    std::vector<RevenueCatTarget> appStoreApps() const;
    std::vector<RevenueCatTarget> candidates(const std::string& bundleId) const;
    std::optional<RevenueCatTarget> find(const std::string& bundleId) const;
    std::optional<RevenueCatTarget> find(const std::string& projectId, const std::string& appId) const;

    RevenueCatMatch match(const std::optional<std::string>& bundleId, const std::optional<std::string>& appName,
                          const RevenueCatChoice& choice) const;
    RevenueCatResolution resolve(const std::optional<std::string>& bundleId, const RevenueCatChoice& choice) const;

    // How well a candidate name fits an app name: 90 for the same letters and digits (also of
    // the title before a subtitle), 70 when one begins with the other, else 20 per shared
    // word of three or more characters; 0 without a candidate name.
    static int nameScore(const std::string& appName, const std::optional<std::string>& candidate);

    friend bool operator==(const RevenueCatDirectory&, const RevenueCatDirectory&) = default;
};

}  // namespace zentor
