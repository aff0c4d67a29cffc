#include "tools/rc-sim/RcSimOptions.h"

#include "ZentorCore/platform/NumberText.h"

namespace zentor::rcsim {

std::string usageText() {
    return "usage: rc-sim [--port N] [--seed N] [--api-key KEY]... [--client-id ID] [--token-seconds N]\n"
           "              [--deny-sign-in] [--429-rate R] [--retry-after S] [--log FILE]\n"
           "              [--other-projects N] [--other-apps N]\n"
           "  --port N           port on 127.0.0.1 (0, the default, picks a free one)\n"
           "  --seed N           the ads-sim account whose names the numbers carry\n"
           "  --api-key KEY      a secret key the API accepts (repeatable)\n"
           "  --client-id ID     the OAuth client id\n"
           "  --token-seconds N  lifetime of an access token\n"
           "  --deny-sign-in     the authorize page answers access_denied\n"
           "  --429-rate R       share of API requests answered 429\n"
           "  --retry-after S    the retry-after of those answers\n"
           "  --log FILE         one line per request\n"
           "  --other-projects N projects without apps listed before the simulated one\n"
           "  --other-apps N     apps of the simulated project listed before ads-sim's apps\n";
}

RcSimOptions parseOptions(const std::vector<std::string>& arguments) {
    RcSimOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= arguments.size()) throw OptionError(arg + " needs a value");
            return arguments[++i];
        };
        auto number = [&] {
            const auto value = parseInt(next());
            if (!value) throw OptionError(arg + " needs a whole number");
            return *value;
        };
        if (arg == "--port")
            options.port = static_cast<int>(number());
        else if (arg == "--seed")
            options.seed = static_cast<std::uint64_t>(number());
        else if (arg == "--api-key")
            options.apiKeys.push_back(next());
        else if (arg == "--client-id")
            options.clientId = next();
        else if (arg == "--token-seconds")
            options.accessTokenSeconds = static_cast<int>(number());
        else if (arg == "--deny-sign-in")
            options.denySignIn = true;
        else if (arg == "--429-rate") {
            const auto rate = parseDouble(next());
            if (!rate) throw OptionError(arg + " needs a number");
            options.faults.rate429 = *rate;
        } else if (arg == "--retry-after")
            options.faults.retryAfterSeconds = static_cast<int>(number());
        else if (arg == "--log")
            options.logPath = next();
        else if (arg == "--other-projects")
            options.otherProjects = static_cast<int>(number());
        else if (arg == "--other-apps")
            options.otherApps = static_cast<int>(number());
        else
            throw OptionError("unknown option " + arg);
    }
    return options;
}

}  // namespace zentor::rcsim
