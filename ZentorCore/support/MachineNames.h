#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace zentor {

// This user's login name from the user database, else $USER; empty without either.
std::string currentUserName();

// The user's login name (which the crash-report scrubber takes out) and the running system's
// name (the `os` of what is sent to support). Each is looked up on first use and kept: the
// lookups read the user database and os-release, so the first use belongs off the main thread.
// Safe to use from several threads at once.
class MachineNames {
public:
    using Lookup = std::function<std::string()>;

    // This user and this system (SystemName::current()).
    MachineNames();
    MachineNames(Lookup userName, Lookup systemName);

    std::string userName();
    std::string systemName();

private:
    std::mutex mutex_;
    Lookup userLookup_;
    Lookup systemLookup_;
    std::optional<std::string> userName_;
    std::optional<std::string> systemName_;
};

}  // namespace zentor
