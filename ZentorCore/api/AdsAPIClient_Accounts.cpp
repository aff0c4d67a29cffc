#include "ZentorCore/api/AdsAPIClient.h"

#include "ZentorCore/api/AnswerDecoding.h"

#include <nlohmann/json.hpp>

namespace zentor {

// Both calls ask about the API user, not an ad account: they run before an account is
// chosen and never send the account header.

Me AdsAPIClient::me(std::stop_token stop) const {
    Bytes body = request("GET", "/me", std::nullopt, false, true, stop);
    return decode(body, [](const Json& json) { return Envelope<Me>::fromJson(json, Me::fromJson).result; });
}

std::vector<ACLEntry> AdsAPIClient::acls(std::stop_token stop) const {
    Bytes body = request("GET", "/acls", std::nullopt, false, true, stop);
    return decode(
        body, [](const Json& json) { return Envelope<ACLResult>::fromJson(json, ACLResult::fromJson).result.acls; });
}

}  // namespace zentor
