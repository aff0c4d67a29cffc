#include "tools/ads-sim/Routes.h"

#include <nlohmann/json.hpp>

namespace zentor::sim {

void addAccountRoutes(SimServer& server) {
    server.route(
        "GET", "/me", SimServer::Scope::user,
        [&server](const RequestContext&, const httplib::Request&, httplib::Response& response) {
            const SimAccount& account = server.account();  // the user and the orgs never change
            const std::int64_t firstOrg = account.orgs.front().id;
            sendJson(response, 200,
                     Json{{"result", {{"userId", account.userId}, {"parentOrgId", firstOrg}, {"orgId", firstOrg}}}});
        });

    server.route(
        "GET", "/acls", SimServer::Scope::user,
        [&server](const RequestContext&, const httplib::Request&, httplib::Response& response) {
            Json acls = Json::array();
            for (const SimOrg& org : server.account().orgs) {
                acls.push_back(Json{
                    {"adAccount", {{"id", org.id}, {"name", org.name}, {"orgId", org.id}, {"currency", org.currency}}},
                    {"roles", org.roles}});
            }
            sendJson(response, 200, Json{{"result", {{"acls", std::move(acls)}}}});
        });
}

}  // namespace zentor::sim
