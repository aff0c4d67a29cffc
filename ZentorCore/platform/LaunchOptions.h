#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The value of an environment variable, nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// This process's environment.
EnvironmentLookup processEnvironment();

// This process's argument list as the system gives it: the executable's path first, then the
// arguments in order.
std::vector<std::string> processArguments();

// The switches a launch sets for the whole run. Nothing stores them: a later launch without
// them starts from the stored settings again.
struct LaunchOptions {
    // Hide Names starts switched on: "-zentorHideNames", alone or followed by anything but
    // no, false or 0 (any letter case).
    bool hideNames = false;
    // Test mode from the first moment: ZENTOR_DRYRUN is exactly "1".
    bool forceDryRun = false;

    bool operator==(const LaunchOptions&) const = default;

    static LaunchOptions read(const EnvironmentLookup& environment, const std::vector<std::string>& arguments);

    // Read from this process once, on first use from any thread; later changes of the
    // environment do not change it.
    static const LaunchOptions& current();
};

}  // namespace zentor
