#include "tools/ads-sim/SimOptions.h"

#include "ZentorCore/platform/NumberText.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace zentor::sim {

namespace {

std::int64_t intValue(const std::string& option, const std::string& text, std::int64_t low, std::int64_t high) {
    auto value = parseInt(text);
    if (!value || *value < low || *value > high)
        throw OptionError(option + " takes a whole number from " + formatInt(low) + " to " + formatInt(high) +
                          ", not \"" + text + "\"");
    return *value;
}

double probability(const std::string& option, const std::string& text) {
    auto value = parseDouble(text);
    if (!value || !(*value >= 0.0 && *value <= 1.0))
        throw OptionError(option + " takes a probability from 0 to 1, not \"" + text + "\"");
    return *value;
}

std::string readWholeFile(const std::string& option, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw OptionError(option + ": cannot read " + path);
    std::ostringstream contents;
    contents << in.rdbuf();  // text only, no numbers
    return contents.str();
}

}  // namespace

std::string usageText() {
    return "usage: ads-sim --port N --seed S [options]\n"
           "  --port N                 port on 127.0.0.1 (0 picks a free one)\n"
           "  --seed S                 seed of the generated account\n"
           "  --public-key FILE        P-256 public key (PEM) that client secrets must be signed with\n"
           "  --client-id ID --team-id ID --key-id ID   claims a client secret must carry\n"
           "  --token-ttl SECONDS      lifetime of issued access tokens (3600)\n"
           "  --token TEXT             a bearer token accepted without the token endpoint (repeatable)\n"
           "  --accounts N --apps N --campaigns N --adgroups N --keywords N --search-terms N --days N\n"
           "                           sizes: apps per account, campaigns per app, ad groups per campaign,\n"
           "                           keywords per ad group, search terms per app, days with activity\n"
           "  --auto-terms N           other search terms matched to each broad keyword (2)\n"
           "  --rate-limit N           requests per minute before 429 (100000)\n"
           "  --latency-ms MS          delay of every API answer (at most 60000)\n"
           "  --rate-429 P             share of API answers that are 429 (with retry-after)\n"
           "  --retry-after SECONDS    retry-after of those answers (1)\n"
           "  --rate-5xx P             share of API answers that are 500, 502 or 503\n"
           "  --drop-rate P            share of API answers whose connection closes mid-body\n"
           "  --malformed-rate P       share of API answers whose body is cut short\n"
           "  --revoke-token-after N   after N requests every issued token is revoked (401)\n"
           "  --fault-at N:KIND        request N meets KIND: latency=MS, 429, 5xx[=STATUS], drop,\n"
           "                           malformed, revoke (repeatable)\n"
           "  --log FILE               one line per request with its start and end times\n";
}

SimOptions parseOptions(const std::vector<std::string>& arguments) {
    SimOptions options;
    bool havePort = false, haveSeed = false;
    using Setter = std::function<void(const std::string& option, const std::string& value)>;
    const std::map<std::string, Setter> setters{
        {"--port",
         [&](auto& o, auto& v) {
             options.port = static_cast<int>(intValue(o, v, 0, 65535));
             havePort = true;
         }},
        {"--seed",
         [&](auto& o, auto& v) {
             options.seed = static_cast<std::uint64_t>(intValue(o, v, 0, INT64_MAX));
             haveSeed = true;
         }},
        {"--public-key", [&](auto& o, auto& v) { options.publicKeyPEM = readWholeFile(o, v); }},
        {"--client-id", [&](auto&, auto& v) { options.clientId = v; }},
        {"--team-id", [&](auto&, auto& v) { options.teamId = v; }},
        {"--key-id", [&](auto&, auto& v) { options.keyId = v; }},
        {"--token-ttl",
         [&](auto& o, auto& v) { options.tokenTTLSeconds = static_cast<int>(intValue(o, v, 1, 86400 * 30)); }},
        {"--token",
         [&](auto& o, auto& v) {
             if (v.empty()) throw OptionError(o + " needs a non-empty token");
             options.fixedTokens.push_back(v);
         }},
        {"--accounts", [&](auto& o, auto& v) { options.sizes.accounts = static_cast<int>(intValue(o, v, 1, 100)); }},
        {"--apps", [&](auto& o, auto& v) { options.sizes.apps = static_cast<int>(intValue(o, v, 1, 100)); }},
        {"--campaigns", [&](auto& o, auto& v) { options.sizes.campaigns = static_cast<int>(intValue(o, v, 0, 1000)); }},
        {"--adgroups", [&](auto& o, auto& v) { options.sizes.adGroups = static_cast<int>(intValue(o, v, 0, 1000)); }},
        {"--keywords", [&](auto& o, auto& v) { options.sizes.keywords = static_cast<int>(intValue(o, v, 0, 10000)); }},
        {"--search-terms",
         [&](auto& o, auto& v) { options.sizes.searchTerms = static_cast<int>(intValue(o, v, 1, 100000)); }},
        {"--days", [&](auto& o, auto& v) { options.sizes.days = static_cast<int>(intValue(o, v, 1, 1000)); }},
        {"--auto-terms", [&](auto& o, auto& v) { options.sizes.autoTerms = static_cast<int>(intValue(o, v, 0, 100)); }},
        {"--rate-limit", [&](auto& o, auto& v) { options.rateLimit = static_cast<int>(intValue(o, v, 1, 100000000)); }},
        {"--latency-ms",
         [&](auto& o, auto& v) { options.faults.latencyMs = static_cast<int>(intValue(o, v, 0, 60000)); }},
        {"--rate-429", [&](auto& o, auto& v) { options.faults.rate429 = probability(o, v); }},
        {"--retry-after",
         [&](auto& o, auto& v) { options.faults.retryAfterSeconds = static_cast<int>(intValue(o, v, 0, 3600)); }},
        {"--rate-5xx", [&](auto& o, auto& v) { options.faults.rate5xx = probability(o, v); }},
        {"--drop-rate", [&](auto& o, auto& v) { options.faults.dropRate = probability(o, v); }},
        {"--malformed-rate", [&](auto& o, auto& v) { options.faults.malformedRate = probability(o, v); }},
        {"--revoke-token-after",
         [&](auto& o, auto& v) { options.faults.revokeTokenAfter = intValue(o, v, 1, INT64_MAX - 1); }},
        {"--fault-at",
         [&](auto& o, auto& v) {
             auto fault = parseScheduledFault(v);
             if (!fault)
                 throw OptionError(
                     o + " takes N:KIND (latency=MS, 429, 5xx[=STATUS], drop, malformed, revoke), not \"" + v + "\"");
             options.faults.scheduled[fault->first] = fault->second;
         }},
        {"--log", [&](auto&, auto& v) { options.logPath = v; }},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        auto setter = setters.find(option);
        if (setter == setters.end()) throw OptionError("unknown option \"" + option + "\"");
        if (i + 1 >= arguments.size()) throw OptionError(option + " needs a value");
        setter->second(option, arguments[++i]);
    }
    if (!havePort) throw OptionError("--port is required (0 picks a free port)");
    if (!haveSeed) throw OptionError("--seed is required");
    const SimSizes& s = options.sizes;
    const std::int64_t keywords = std::int64_t{s.accounts} * s.apps * s.campaigns * s.adGroups * s.keywords;
    // Reports are computed whole per request, so a campaign's keywords are bounded too.
    if (keywords > 2000000) throw OptionError("the sizes ask for more than 2,000,000 keywords");
    if (std::int64_t{s.adGroups} * s.keywords > 100000)
        throw OptionError("the sizes ask for more than 100,000 keywords per campaign");
    return options;
}

}  // namespace zentor::sim
