#include "ZentorCore/api/AdsAPIClient.h"

#include "ZentorCore/api/Queries.h"

namespace zentor {

namespace {
constexpr int entityPageSize = 1000;
}  // namespace

std::vector<Keyword> AdsAPIClient::keywords(std::int64_t campaignId, std::stop_token stop) const {
    JSONValue::Array filters{condition("campaignId", "EQUALS", campaignId)};
    return pagedQuery<Keyword>(
        "/keywords/query", entityPageSize,
        [&](std::int64_t offset, int pageSize) { return queryBody(offset, pageSize, filters); }, PageShape::list, stop);
}

std::vector<AdGroup> AdsAPIClient::adGroups(std::int64_t campaignId, std::stop_token stop) const {
    JSONValue::Array filters{condition("campaignId", "EQUALS", campaignId)};
    return pagedQuery<AdGroup>(
        "/adgroups/query", entityPageSize,
        [&](std::int64_t offset, int pageSize) { return queryBody(offset, pageSize, filters); }, PageShape::list, stop);
}

std::vector<Campaign> AdsAPIClient::campaigns(const std::optional<std::string>& forApp, std::stop_token stop) const {
    JSONValue::Array filters{condition("promotedObjectType", "EQUALS", "APPSTORE_APP")};
    // The app id goes as a string of digits, as Apple stores it.
    if (forApp) filters.push_back(condition("promotedObjectId", "EQUALS", *forApp));
    return pagedQuery<Campaign>(
        "/campaigns/query", entityPageSize,
        [&](std::int64_t offset, int pageSize) { return queryBody(offset, pageSize, filters); }, listPage<Campaign>,
        stop);
}

}  // namespace zentor
