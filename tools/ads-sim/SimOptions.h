#pragma once

#include "tools/ads-sim/Faults.h"
#include "tools/ads-sim/SimAccount.h"
#include "tools/common/OptionError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor::sim {

using tools::OptionError;

// Everything the simulator is started with.
struct SimOptions {
    int port = 0;  // 0: any free port
    std::uint64_t seed = 1;
    SimSizes sizes{};
    // P-256 public key (PEM) that client secrets must be signed with. Without it no client
    // secret is accepted, and only the fixed tokens below open the API.
    std::optional<std::string> publicKeyPEM;
    // When given, the client secret's claims must name exactly these.
    std::optional<std::string> clientId, teamId, keyId;
    int tokenTTLSeconds = 3600;
    // Bearer tokens accepted without the token endpoint (for clients with a fixed token).
    std::vector<std::string> fixedTokens;
    // Requests per 60-second window before the API answers 429 ("ratelimit-*" headers).
    int rateLimit = 100000;
    FaultOptions faults{};
    std::optional<std::string> logPath;
};

// Reads the arguments after the program name. Throws OptionError.
SimOptions parseOptions(const std::vector<std::string>& arguments);

// One line per option, for --help.
std::string usageText();

}  // namespace zentor::sim
