#include "ZentorCore/api/Queries.h"
#include "ZentorCore/api/Reports.h"
#include "ZentorCore/platform/NumberText.h"

#include <algorithm>

namespace zentor {

namespace {

constexpr std::size_t campaignIdsPerBatch = 50;
constexpr int batchPageSize = 1000;
// Apple refuses some "IN" batches as a whole; those are loaded campaign by campaign.
constexpr int statusForSingleQueries = 400;

// Loads the records of many campaigns: one "IN" query per batch of ids, and for a batch Apple
// refuses with status 400 one single-campaign query per id, whose records without a campaign
// id get the id asked for.
template <typename Record, typename Single>
std::vector<Record> batchedQuery(const AdsAPIClient& client, std::string_view path,
                                 const std::vector<std::int64_t>& campaignIds, Single single, std::stop_token stop) {
    std::vector<Record> all;
    for (std::size_t start = 0; start < campaignIds.size(); start += campaignIdsPerBatch) {
        std::size_t end = std::min(campaignIds.size(), start + campaignIdsPerBatch);
        JSONValue::Array ids(campaignIds.begin() + static_cast<std::ptrdiff_t>(start),
                             campaignIds.begin() + static_cast<std::ptrdiff_t>(end));
        JSONValue::Array filters{condition("campaignId", "IN", std::move(ids))};
        std::vector<Record> batch;
        try {
            batch = client.pagedQuery<Record>(
                path, batchPageSize,
                [&](std::int64_t offset, int pageSize) { return queryBody(offset, pageSize, filters); },
                PageShape::list, stop);
        } catch (const AdsAPIError& error) {
            if (error.statusCode() != statusForSingleQueries) throw;
            batch.clear();
            for (std::size_t i = start; i < end; ++i) {
                for (Record& record : single(campaignIds[i])) {
                    if (!record.campaignId) record.campaignId = campaignIds[i];
                    batch.push_back(std::move(record));
                }
            }
        }
        all.insert(all.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    }
    return all;
}

}  // namespace

std::vector<AdGroup> AdsAPIClient::adGroups(const std::vector<std::int64_t>& campaignIds, std::stop_token stop) const {
    return batchedQuery<AdGroup>(
        *this, "/adgroups/query", campaignIds, [&](std::int64_t id) { return adGroups(id, stop); }, stop);
}

std::vector<Keyword> AdsAPIClient::keywords(const std::vector<std::int64_t>& campaignIds, std::stop_token stop) const {
    return batchedQuery<Keyword>(
        *this, "/keywords/query", campaignIds, [&](std::int64_t id) { return keywords(id, stop); }, stop);
}

std::vector<EntityReportRow> AdsAPIClient::campaignReport(const std::vector<std::int64_t>& campaignIds, TimePoint start,
                                                          TimePoint end, std::stop_token stop) const {
    JSONValue timeRange = reportTimeRange(start, end, "ORTZ");
    // Apple answers an apps report only for the campaigns its filter names, so the ids go out
    // in batches, each one "IN" filter; like the other reports, it wants the ids as strings.
    std::vector<EntityReportRow> all;
    for (std::size_t first = 0; first < campaignIds.size(); first += campaignIdsPerBatch) {
        std::size_t last = std::min(campaignIds.size(), first + campaignIdsPerBatch);
        JSONValue::Array ids;
        for (std::size_t i = first; i < last; ++i) ids.emplace_back(formatInt(campaignIds[i]));
        JSONValue::Array filters{condition("campaignId", "IN", std::move(ids))};
        auto batch = pagedQuery<EntityReportRow>(
            "/reports/apps/campaigns/query", batchPageSize,
            [&](std::int64_t offset, int pageSize) {
                return JSONValue(JSONValue::Object{
                    {"filters", filters},
                    {"timeRange", timeRange},
                    {"pagination", JSONValue::Object{{"offset", offset}, {"pageSize", pageSize}}},
                });
            },
            PageShape::reportRows, stop);
        all.insert(all.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    }
    return all;
}

std::vector<EntityReportRow> AdsAPIClient::adGroupReport(std::int64_t campaignId, TimePoint start, TimePoint end,
                                                         std::stop_token stop) const {
    JSONValue timeRange = reportTimeRange(start, end, "ORTZ");
    return pagedQuery<EntityReportRow>(
        "/reports/apps/adgroups/query", batchPageSize,
        [&](std::int64_t offset, int pageSize) { return reportBody(offset, pageSize, campaignId, timeRange, false); },
        PageShape::reportRows, stop);
}

}  // namespace zentor
