#pragma once

#include "ZentorCore/revenuecat/RevenueCatRecords.h"
#include "ZentorCore/revenuecat/RevenueCatTokenSource.h"

#include <optional>
#include <string>

namespace zentor {

// One RevenueCat app with the credential that reaches it and its project. `apiKey` is the
// key, or the sign-in source's id when `tokenSource` is present.
struct RevenueCatTarget {
    std::string apiKey;
    std::optional<RevenueCatTokenSource> tokenSource;  // only for apps reached through the sign-in
    RCProject project;
    RCApp app;

    // The source requests use: the sign-in's, else a fixed one of the key.
    RevenueCatTokenSource source() const { return tokenSource ? *tokenSource : RevenueCatTokenSource::fixed(apiKey); }

    friend bool operator==(const RevenueCatTarget&, const RevenueCatTarget&) = default;
};

}  // namespace zentor
