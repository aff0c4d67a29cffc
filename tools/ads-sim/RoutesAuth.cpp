#include "ZentorCore/platform/Text.h"
#include "tools/ads-sim/Routes.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zentor::sim {

namespace {

// The OAuth error body: {"error": "invalid_client"} and the like, as Apple's token endpoint
// answers.
void sendOAuthError(httplib::Response& response, int status, const std::string& error) {
    sendJson(response, status, Json{{"error", error}});
}

}  // namespace

void addAuthRoutes(SimServer& server) {
    server.route("POST", "/auth/oauth2/token", SimServer::Scope::open,
                 [&server](const RequestContext&, const httplib::Request& request, httplib::Response& response) {
                     // The form may come as the body or, as Apple's examples show, in the query.
                     auto form = parseForm(request.body);
                     for (const auto& [name, value] : request.params) form.emplace(name, value);
                     auto field = [&](const char* name) -> std::optional<std::string> {
                         auto it = form.find(name);
                         return it == form.end() ? std::nullopt : std::optional(it->second);
                     };
                     auto grantType = field("grant_type");
                     auto clientId = field("client_id");
                     auto secret = field("client_secret");
                     auto scope = field("scope");
                     if (!grantType || !clientId || !secret || clientId->empty() || secret->empty())
                         return sendOAuthError(response, 400, "invalid_request");
                     if (*grantType != "client_credentials")
                         return sendOAuthError(response, 400, "unsupported_grant_type");
                     if (scope && *scope != "searchadsorg") return sendOAuthError(response, 400, "invalid_scope");
                     const auto now = std::chrono::system_clock::now();
                     const auto nowSeconds =
                         std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
                     const auto& key = server.publicKey();
                     const SimOptions& options = server.options();
                     std::optional<std::string> problem =
                         key ? clientSecretProblem(*secret, *clientId, *key,
                                                   {options.clientId, options.teamId, options.keyId}, nowSeconds)
                             : std::optional<std::string>("no public key was given to check client secrets with");
                     if (problem) {
                         response.set_header("X-Sim-Reason", *problem);
                         return sendOAuthError(response, 400, "invalid_client");
                     }
                     const int ttl = server.tokens().ttlSeconds();
                     sendJson(response, 200,
                              Json{{"access_token", server.tokens().issue(now)},
                                   {"token_type", "Bearer"},
                                   {"expires_in", ttl},
                                   {"scope", "searchadsorg"}});
                 });

    // The public App Store lookup: an app is found in the storefronts its campaigns target.
    server.route(
        "GET", "/lookup", SimServer::Scope::open,
        [&server](const RequestContext&, const httplib::Request& request, httplib::Response& response) {
            const std::string id = request.get_param_value("id");
            const std::string country = asciiUppercased(request.get_param_value("country"));
            if (!isAsciiDigits(id)) {
                sendJson(response, 400,
                         Json{{"errorMessage", "Invalid value(s) for key(s): [id]"},
                              {"queryParameters", {{"id", id}, {"country", request.get_param_value("country")}}}});
                return;
            }
            Json results = Json::array();
            std::shared_lock lock(server.dataMutex());
            if (const SimApp* app = server.account().app(id)) {
                auto countries = server.account().countriesOfApp(id);
                if (country.empty() || std::find(countries.begin(), countries.end(), country) != countries.end()) {
                    results.push_back(
                        Json{{"kind", "software"},
                             {"trackId", *lenientInt(Json(app->adamId))},
                             {"trackName", app->name},
                             {"bundleId", app->bundleId},
                             // A host that never resolves: the record looks
                             // like the App Store's, nothing is fetched.
                             {"artworkUrl100", "https://artwork.invalid/" + app->adamId + "/100x100bb.png"}});
                }
            }
            lock.unlock();
            const auto count = static_cast<std::int64_t>(results.size());
            sendJson(response, 200, Json{{"resultCount", count}, {"results", std::move(results)}});
        });
}

}  // namespace zentor::sim
