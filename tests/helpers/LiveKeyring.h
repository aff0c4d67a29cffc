#pragma once

#include "ZentorCore/platform/Crypto.h"
#include "ZentorCore/platform/Hex.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

// Suites on a real Secret Service: scripts/test runs them inside a private D-Bus session with
// its own unlocked gnome-keyring and sets ZENTOR_TEST_KEYRING=1; runs that point the session
// bus at nothing set ZENTOR_TEST_NO_SECRET_SERVICE=1 instead.
namespace zentor::test {

inline bool envIs(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set != nullptr && std::string(set) == value;
}

inline bool noSecretServiceRun() { return envIs("ZENTOR_TEST_NO_SECRET_SERVICE", "1"); }

// Why a suite on the private keyring cannot run here; nothing when it can.
inline std::optional<std::string> liveKeyringSkipReason() {
    if (noSecretServiceRun()) return "this run has no Secret Service";
    if (!envIs("ZENTOR_TEST_KEYRING", "1"))
        return "needs the private keyring that scripts/test starts (ZENTOR_TEST_KEYRING=1)";
    return std::nullopt;
}

// A keyring service or account name no other test (or run) uses.
inline std::string freshKeyringName(const std::string& prefix) {
    return prefix + std::to_string(::getpid()) + "-" + hexText(randomBytes(6));
}

}  // namespace zentor::test
