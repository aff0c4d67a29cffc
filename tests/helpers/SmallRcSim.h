#pragma once

#include "tools/rc-sim/RcSimOptions.h"

#include <chrono>

// For suites that link rc_sim_lib: the small RevenueCat stand-in the end-to-end runs share.
namespace zentor::test {

inline constexpr const char* rcSimClientId = "vantiro-e2e-client";
inline constexpr const char* rcSimKey = "sk_e2e_key";
inline const std::chrono::sys_days rcSimLastDay =
    std::chrono::sys_days(std::chrono::year{2026} / std::chrono::March / 31);

// One app with three campaigns of two ad groups and six keywords, over 20 days, seed 7.
inline rcsim::RcSimOptions smallRcSimOptions() {
    rcsim::RcSimOptions options;
    options.seed = 7;
    options.sizes.apps = 1;
    options.sizes.campaigns = 3;
    options.sizes.adGroups = 2;
    options.sizes.keywords = 6;
    options.sizes.days = 20;
    options.apiKeys = {rcSimKey};
    options.clientId = rcSimClientId;
    return options;
}

}  // namespace zentor::test
