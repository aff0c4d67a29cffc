#include "tools/ads-sim/Routes.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <shared_mutex>

namespace zentor::sim {

namespace {

constexpr std::int64_t maxQueryPage = 1000;

// The records of one ad account that a selector can see, as JSON. A "campaignId" EQUALS or
// IN condition narrows the candidates through the index first; every condition is then
// checked on the JSON.
using Candidates =
    std::function<std::vector<Json>(const SimAccount&, std::int64_t orgId, const std::vector<Condition>& conditions)>;
// What a query's filters must hold before it runs; on a refusal it answers and gives false.
using Requirement = bool (*)(const std::vector<Condition>& conditions, httplib::Response& response);

bool anyFilters(const std::vector<Condition>&, httplib::Response&) { return true; }

// Keywords and negative keywords scope a query to a campaign with EQUALS only.
bool campaignIdEqualsOnly(const std::vector<Condition>& conditions, httplib::Response& response) {
    const Condition* campaign = conditionOn(conditions, "campaignId");
    if (campaign && campaign->op != "EQUALS") {
        sendInvalidArgument(response, "INVALID_FIELD", "The campaignId field only supports EQUALS");
        return false;
    }
    return true;
}

bool keywordFilters(const std::vector<Condition>& conditions, httplib::Response& response) {
    if (!conditionOn(conditions, "adGroupId") && !conditionOn(conditions, "campaignId")) {
        sendInvalidArgument(response, "MISSING_REQUIRED_FILTER", "Either adGroupId or campaignId is required");
        return false;
    }
    return campaignIdEqualsOnly(conditions, response);
}

// A campaign's own negatives are asked with "adGroupId IS_NULL".
bool negativeKeywordFilters(const std::vector<Condition>& conditions, httplib::Response& response) {
    if (!conditionOn(conditions, "adGroupId")) {
        sendInvalidArgument(response, "MISSING_REQUIRED_FILTER", "The adGroupId field is always required");
        return false;
    }
    return campaignIdEqualsOnly(conditions, response);
}

void addQuery(SimServer& server, const std::string& path, Requirement requirement, Candidates candidates) {
    server.route("POST", path, SimServer::Scope::account,
                 [&server, requirement, candidates = std::move(candidates)](
                     const RequestContext& context, const httplib::Request& request, httplib::Response& response) {
                     auto body = jsonBody(request, response);
                     if (!body) return;
                     auto conditions = conditionsOf(*body, response);
                     if (!conditions || !requirement(*conditions, response)) return;
                     auto window = pageWindowOf(*body, maxQueryPage, response);
                     if (!window) return;
                     std::vector<Json> all;
                     {
                         std::shared_lock lock(server.dataMutex());
                         all = candidates(server.account(), context.orgId, *conditions);
                     }
                     std::vector<Json> matching;
                     for (Json& record : all)
                         if (matchesAll(record, *conditions)) matching.push_back(std::move(record));
                     sendJson(response, 200, pagedList(std::move(matching), *window));
                 });
}

std::vector<std::int64_t> campaignsInScope(const SimAccount& account, std::int64_t orgId,
                                           const std::vector<Condition>& conditions) {
    std::vector<std::int64_t> ids;
    if (auto wanted = idsOf(conditions, "campaignId")) {
        for (std::int64_t id : *wanted) {
            const SimCampaign* campaign = account.campaign(id);
            if (campaign && campaign->orgId == orgId) ids.push_back(id);
        }
    } else {
        for (const SimCampaign& campaign : account.campaigns)
            if (campaign.orgId == orgId) ids.push_back(campaign.id);
    }
    return ids;
}

}  // namespace

void addQueryRoutes(SimServer& server) {
    addQuery(server, "/campaigns/query", anyFilters,
             [](const SimAccount& account, std::int64_t orgId, const std::vector<Condition>&) {
                 std::vector<Json> out;
                 for (const SimCampaign& campaign : account.campaigns)
                     if (campaign.orgId == orgId) out.push_back(account.campaignJson(campaign));
                 return out;
             });

    addQuery(server, "/adgroups/query", anyFilters,
             [](const SimAccount& account, std::int64_t orgId, const std::vector<Condition>& conditions) {
                 std::vector<Json> out;
                 for (std::int64_t campaignId : campaignsInScope(account, orgId, conditions))
                     for (std::size_t index : account.adGroupsOfCampaign(campaignId))
                         out.push_back(account.adGroupJson(account.adGroups[index]));
                 return out;
             });

    addQuery(server, "/keywords/query", keywordFilters,
             [](const SimAccount& account, std::int64_t orgId, const std::vector<Condition>& conditions) {
                 std::vector<Json> out;
                 for (std::int64_t campaignId : campaignsInScope(account, orgId, conditions))
                     for (std::size_t index : account.keywordsOfCampaign(campaignId))
                         out.push_back(account.keywordJson(account.keywords[index]));
                 return out;
             });

    addQuery(server, "/negative-keywords/query", negativeKeywordFilters,
             [](const SimAccount& account, std::int64_t orgId, const std::vector<Condition>&) {
                 std::vector<Json> out;
                 for (const SimNegativeKeyword& keyword : account.negativeKeywords)
                     if (keyword.orgId == orgId) out.push_back(account.negativeKeywordJson(keyword));
                 return out;
             });
}

}  // namespace zentor::sim
