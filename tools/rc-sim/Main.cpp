// rc-sim: a local RevenueCat stand-in for end-to-end runs.
//   rc-sim [--port N] [--seed N] [--api-key KEY]... [--client-id ID] [--token-seconds N]
//          [--deny-sign-in] [--429-rate R] [--retry-after S] [--log FILE]
#include <csignal>
#include <cstdio>
#include <string>

#include "ZentorCore/platform/NumberText.h"
#include "tools/rc-sim/RcSimServer.h"

namespace {
zentor::rcsim::RcSimServer* running = nullptr;
void stopOnSignal(int) {
    if (running) running->stop();
}
}  // namespace

int main(int argc, char** argv) {
    zentor::rcsim::RcSimOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        auto number = [&] {
            const auto value = zentor::parseInt(next());
            if (!value) {
                std::fprintf(stderr, "%s needs a whole number\n", arg.c_str());
                std::exit(2);
            }
            return *value;
        };
        if (arg == "--port") options.port = static_cast<int>(number());
        else if (arg == "--seed") options.seed = static_cast<std::uint64_t>(number());
        else if (arg == "--api-key") options.apiKeys.push_back(next());
        else if (arg == "--client-id") options.clientId = next();
        else if (arg == "--token-seconds") options.accessTokenSeconds = static_cast<int>(number());
        else if (arg == "--deny-sign-in") options.denySignIn = true;
        else if (arg == "--429-rate") options.faults.rate429 = zentor::parseDouble(next()).value_or(0);
        else if (arg == "--retry-after") options.faults.retryAfterSeconds = static_cast<int>(number());
        else if (arg == "--log") options.logPath = next();
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    zentor::rcsim::RcSimServer server(options);
    running = &server;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    server.listen();
    return 0;
}
