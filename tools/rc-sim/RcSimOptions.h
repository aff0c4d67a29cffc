#pragma once

#include "tools/ads-sim/Faults.h"
#include "tools/ads-sim/SimAccount.h"
#include "tools/common/OptionError.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentor::rcsim {

using tools::OptionError;

struct RcSimOptions {
    int port = 0;  // 0: any free port
    std::uint64_t seed = 1;
    sim::SimSizes sizes{};  // of the ads-sim account whose names the numbers carry
    // Projects without apps listed before the simulated one, and App Store apps that are not
    // ads-sim's listed before its apps: enough of either makes a list run over several pages.
    int otherProjects = 0;
    int otherApps = 0;
    std::vector<std::string> apiKeys;  // secret keys the API accepts
    std::string clientId = "vantiro-sim-client";
    int accessTokenSeconds = 3600;
    int chartsPerMinute = 25;            // per project, then 429 with "retry-after"
    bool denySignIn = false;             // the authorize page answers access_denied
    sim::FaultOptions faults{};          // the same faults as ads-sim, on the API paths
    std::optional<std::string> logPath;  // one line per request: number, method, path, status, fault
    // Seconds for the chart window and token expiry; the monotonic clock when empty. Tests
    // give a clock that moves with their recorded waits.
    std::function<double()> clock;
};

std::string usageText();

// Throws OptionError for an unknown option, a missing value or a value that is no number.
RcSimOptions parseOptions(const std::vector<std::string>& arguments);

}  // namespace zentor::rcsim
