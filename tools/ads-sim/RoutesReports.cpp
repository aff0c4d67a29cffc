#include "ZentorCore/platform/NumberText.h"
#include "tools/ads-sim/Routes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace zentor::sim {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr std::int64_t maxReportPage = 1000;
constexpr std::int64_t maxImpressionSharePage = 10000;
const std::vector<std::string> reportGranularities{"HOURLY", "DAILY", "WEEKLY", "MONTHLY"};

struct DayRange {
    sys_days start;
    sys_days end;
    std::optional<std::string> granularity;
    std::optional<std::string> timeZone;
};

// "timeRange" {"start", "end", "granularity"} (or Apple's top-level "startTime"/"endTime").
std::optional<DayRange> dayRangeOf(const Json& body, httplib::Response& response) {
    const Json* range = member(body, "timeRange");
    const Json& holder = range && range->is_object() ? *range : body;
    auto startText = decodePlainString(holder, range ? "start" : "startTime");
    auto endText = decodePlainString(holder, range ? "end" : "endTime");
    if (!startText || !endText) {
        sendError(response, 400, "INVALID_ATTRIBUTE_TYPE", "timeRange needs start and end days");
        return std::nullopt;
    }
    auto start = parseDay(*startText), end = parseDay(*endText);
    if (!start || !end) {
        sendError(response, 400, "INVALID_DATE_FORMAT", "days must be written yyyy-MM-dd");
        return std::nullopt;
    }
    if (*end < *start) {
        sendError(response, 400, "INVALID_DATE_RANGE", "the end day is before the start day");
        return std::nullopt;
    }
    DayRange out{*start, *end, decodePlainString(holder, "granularity"), decodePlainString(holder, "timeZone")};
    if (!out.granularity) out.granularity = decodePlainString(body, "granularity");
    if (!out.timeZone) out.timeZone = decodePlainString(body, "timeZone");
    return out;
}

// The campaigns a report's "campaignId" filter names (EQUALS or IN; ids as strings or numbers),
// each of which must belong to the ad account. Every apps report needs that filter.
std::optional<std::vector<const SimCampaign*>> reportCampaigns(const SimAccount& account, std::int64_t orgId,
                                                               const std::vector<Condition>& conditions,
                                                               httplib::Response& response) {
    const Condition* filter = conditionOn(conditions, "campaignId");
    if (!filter || (filter->op != "EQUALS" && filter->op != "IN")) {
        sendInvalidArgument(response, "MISSING_REQUIRED_FILTER",
                            "Every apps report request requires a campaignId filter");
        return std::nullopt;
    }
    std::vector<const SimCampaign*> campaigns;
    for (const Json& value : filter->values) {
        auto id = lenientInt(value);
        if (!id) {
            sendInvalidArgument(response, "INVALID_FIELD", "campaignId values must be campaign ids");
            return std::nullopt;
        }
        const SimCampaign* campaign = account.campaign(*id);
        if (!campaign || campaign->orgId != orgId) {
            sendError(response, 404, "NOT_FOUND", "Campaign " + formatInt(*id) + " not found");
            return std::nullopt;
        }
        if (std::find(campaigns.begin(), campaigns.end(), campaign) == campaigns.end()) campaigns.push_back(campaign);
    }
    return campaigns;
}

Json metricsJson(const SimMetrics& metrics, const std::string& currency) {
    return Json{{"impressions", metrics.impressions},
                {"taps", metrics.taps},
                {"tapInstalls", metrics.installs},
                {"totalInstalls", metrics.installs + metrics.taps / 20},
                {"localSpend", moneyJson(metrics.spendCents, currency)}};
}

bool wantsCountryRows(const Json& body) {
    const Json* groupBy = member(body, "groupBy");
    if (!groupBy || !groupBy->is_array()) return false;
    return std::any_of(groupBy->begin(), groupBy->end(), [](const Json& v) { return v == "countryOrRegion"; });
}

// The search terms a keyword matched: its own text, and for a broad keyword more of the app's
// terms that Apple found for it (two unless the sizes say otherwise).
std::vector<std::pair<std::string, std::string>> matchedTerms(const SimAccount& account, const SimKeyword& keyword) {
    std::vector<std::pair<std::string, std::string>> terms{{keyword.text, "TARGETED"}};
    if (keyword.matchType == "BROAD") {
        const SimCampaign* campaign = account.campaign(keyword.campaignId);
        const SimApp* app = campaign ? account.app(campaign->adamId) : nullptr;
        if (app && !app->searchTerms.empty()) {
            std::uint64_t h = account.hash({9, static_cast<std::uint64_t>(keyword.id)});
            for (std::uint64_t k = 0; k < static_cast<std::uint64_t>(account.autoTerms); ++k) {
                const std::string& term = app->searchTerms[(h + k * 7) % app->searchTerms.size()];
                if (term != keyword.text) terms.emplace_back(term, "AUTO");
            }
        }
    }
    return terms;
}

// Adds the campaign's rows to `rows`. Only the rows inside `window` are built; the others are
// counted as null placeholders, so a page of a large report costs one page of JSON.
void addSearchTermRows(const SimAccount& account, const SimCampaign& campaign, const DayRange& range, bool byCountry,
                       const PageWindow& window, std::vector<Json>& rows) {
    const std::string currency = account.currencyOf(campaign.orgId);
    for (std::size_t index : account.keywordsOfCampaign(campaign.id)) {
        const SimKeyword& keyword = account.keywords[index];
        if (keyword.deleted) continue;
        Json keywordRef{{"id", keyword.id},
                        {"text", keyword.text},
                        {"matchType", keyword.matchType},
                        {"adGroupId", keyword.adGroupId}};
        if (keyword.bidCents) keywordRef["bid"] = moneyJson(*keyword.bidCents, currency);
        for (const auto& [term, source] : matchedTerms(account, keyword)) {
            auto addRow = [&](const SimMetrics& metrics, const std::optional<std::string>& country) {
                if (metrics.impressions == 0) return;  // Apple leaves out terms without impressions
                const auto position = static_cast<std::int64_t>(rows.size());
                if (position < window.offset || position - window.offset >= window.size) {
                    rows.emplace_back();
                    return;
                }
                Json metadata{{"campaignId", campaign.id},
                              {"adGroupId", keyword.adGroupId},
                              {"searchTermText", term},
                              {"searchTermSource", source},
                              {"keyword", keywordRef}};
                if (country) metadata["countryOrRegion"] = *country;
                rows.push_back(
                    Json{{"metadata", std::move(metadata)}, {"totalMetrics", metricsJson(metrics, currency)}});
            };
            if (byCountry) {
                for (const std::string& country : campaign.countries)
                    addRow(account.searchTermMetrics(keyword, term, country, range.start, range.end), country);
            } else {
                SimMetrics total;
                for (const std::string& country : campaign.countries)
                    total += account.searchTermMetrics(keyword, term, country, range.start, range.end);
                addRow(total, std::nullopt);
            }
        }
    }
}

void addKeywordRows(const SimAccount& account, const SimCampaign& campaign, const DayRange& range,
                    std::vector<Json>& rows) {
    const std::string currency = account.currencyOf(campaign.orgId);
    for (std::size_t index : account.keywordsOfCampaign(campaign.id)) {
        const SimKeyword& keyword = account.keywords[index];
        if (keyword.deleted) continue;
        const SimAdGroup* group = account.adGroup(keyword.adGroupId);
        const std::int64_t bid = keyword.bidCents.value_or(group ? group->defaultBidCents : 100);
        const std::int64_t factor =
            80 + static_cast<std::int64_t>(account.hash({10, static_cast<std::uint64_t>(keyword.id)}) % 80);
        const double suggested = static_cast<double>(bid * factor / 100) / 100.0;
        rows.push_back(Json{
            {"metadata",
             {{"id", keyword.id},
              {"keywordId", keyword.id},
              {"text", keyword.text},
              {"keyword", keyword.text},
              {"matchType", keyword.matchType},
              {"keywordStatus", keyword.status},
              {"campaignId", keyword.campaignId},
              {"adGroupId", keyword.adGroupId}}},
            {"totalMetrics", metricsJson(account.keywordMetrics(keyword, range.start, range.end), currency)},
            {"insights", {{"bidRecommendation", {{"suggestedBidAmount", suggested}}}}},
        });
    }
}

// Sums of the keywords of every ad group of a campaign.
void addAdGroupRows(const SimAccount& account, const SimCampaign& campaign, const DayRange& range,
                    std::vector<Json>& rows) {
    const std::string currency = account.currencyOf(campaign.orgId);
    for (std::size_t groupIndex : account.adGroupsOfCampaign(campaign.id)) {
        const SimAdGroup& group = account.adGroups[groupIndex];
        SimMetrics total;
        for (std::size_t index : account.keywordsOfCampaign(campaign.id)) {
            const SimKeyword& keyword = account.keywords[index];
            if (keyword.adGroupId == group.id) total += account.keywordMetrics(keyword, range.start, range.end);
        }
        rows.push_back(Json{
            {"metadata",
             {{"id", group.id}, {"adGroupId", group.id}, {"adGroupName", group.name}, {"campaignId", campaign.id}}},
            {"totalMetrics", metricsJson(total, currency)}});
    }
}

// The sums of every keyword of a campaign.
void addCampaignRow(const SimAccount& account, const SimCampaign& campaign, const DayRange& range,
                    std::vector<Json>& rows) {
    SimMetrics total;
    for (std::size_t index : account.keywordsOfCampaign(campaign.id))
        total += account.keywordMetrics(account.keywords[index], range.start, range.end);
    rows.push_back(Json{{"metadata",
                         {{"id", campaign.id},
                          {"campaignId", campaign.id},
                          {"campaignName", campaign.name},
                          {"adamId", campaign.adamId}}},
                        {"totalMetrics", metricsJson(total, account.currencyOf(campaign.orgId))}});
}

// One row per period, country and search term of the app, periods in order. Only the rows
// of the page are built: the report may be far larger than any page.
Json impressionSharePage(const SimAccount& account, const SimApp& app, const std::vector<std::string>& countries,
                         const DayRange& range, bool weekly, bool firstSlot, const PageWindow& window) {
    std::vector<sys_days> periods;
    const sys_days from = std::max(range.start, account.firstDay);
    const sys_days to = std::min(range.end, account.lastDay);
    if (from <= to) {
        if (weekly) {
            // Weeks run Sunday to Saturday and are named by their Sunday.
            const std::chrono::weekday weekday{from};
            for (sys_days sunday = from - days{weekday.c_encoding()}; sunday <= to; sunday += days{7})
                periods.push_back(sunday);
        } else {
            for (sys_days day = from; day <= to; day += days{1}) periods.push_back(day);
        }
    }
    const std::int64_t terms = static_cast<std::int64_t>(app.searchTerms.size());
    const std::int64_t perPeriod = terms * static_cast<std::int64_t>(countries.size());
    const std::int64_t total = perPeriod * static_cast<std::int64_t>(periods.size());
    const std::uint64_t appHash = SimAccount::hashText(app.adamId);
    Json rows = Json::array();
    for (std::int64_t index = window.offset; index < std::min(total, window.offset + window.size); ++index) {
        const sys_days period = periods[static_cast<std::size_t>(index / perPeriod)];
        const std::string& country = countries[static_cast<std::size_t>(index % perPeriod / terms)];
        const std::string& term = app.searchTerms[static_cast<std::size_t>(index % terms)];
        const std::uint64_t termHash = SimAccount::hashText(term);
        const std::uint64_t h =
            account.hash({11, appHash, SimAccount::hashText(country), termHash,
                          static_cast<std::uint64_t>(period.time_since_epoch().count()), firstSlot ? 1u : 2u});
        const int low = static_cast<int>(h % 9);
        rows.push_back(
            Json{{weekly ? "week" : "day", dayText(period)},
                 {"appName", app.name},
                 {"promotedObjectId", app.adamId},
                 {"countryOrRegion", country},
                 {"searchTerm", term},
                 {"lowImpressionShare", low / 10.0},
                 {"highImpressionShare", (low + 1) / 10.0},
                 {"rank", static_cast<std::int64_t>(1 + (h >> 8) % (firstSlot ? 3 : 5))},
                 {"searchPopularity1to5", static_cast<std::int64_t>(1 + account.hash({12, appHash, termHash}) % 5)}});
    }
    return Json{{"result", {{"rows", std::move(rows)}}},
                {"pagination", {{"offset", window.offset}, {"pageSize", window.size}, {"totalCount", total}}}};
}

// The common frame of every report: body, conditions, page window and day range.
struct ReportRequest {
    Json body;
    std::vector<Condition> conditions;
    PageWindow window;
    DayRange range;
};

// `granularities`: the texts the report takes in its time range (absent is always allowed).
std::optional<ReportRequest> readReport(const httplib::Request& request, httplib::Response& response,
                                        std::int64_t maxPage, const std::vector<std::string>& granularities) {
    auto body = jsonBody(request, response);
    if (!body) return std::nullopt;
    auto conditions = conditionsOf(*body, response);
    if (!conditions) return std::nullopt;
    auto window = pageWindowOf(*body, maxPage, response);
    if (!window) return std::nullopt;
    auto range = dayRangeOf(*body, response);
    if (!range) return std::nullopt;
    if (range->granularity &&
        std::find(granularities.begin(), granularities.end(), *range->granularity) == granularities.end()) {
        sendError(response, 400, "INVALID_ATTRIBUTE_VALUE", "unknown granularity " + *range->granularity);
        return std::nullopt;
    }
    return ReportRequest{std::move(*body), std::move(*conditions), *window, *range};
}

// Adds one campaign's rows of a report to `rows`.
using CampaignRows = void (*)(const SimAccount&, const SimCampaign&, const ReportRequest&, std::vector<Json>& rows);

// An apps report over the campaigns its filter names. `timeZone`: the only one the report
// takes, when it is particular about it.
void addAppsReport(SimServer& server, const std::string& path, CampaignRows rows,
                   std::optional<std::string> timeZone = std::nullopt) {
    server.route("POST", path, SimServer::Scope::account,
                 [&server, rows, timeZone](const RequestContext& context, const httplib::Request& request,
                                           httplib::Response& response) {
                     auto report = readReport(request, response, maxReportPage, reportGranularities);
                     if (!report) return;
                     std::vector<Json> all;
                     {
                         std::shared_lock lock(server.dataMutex());
                         auto campaigns =
                             reportCampaigns(server.account(), context.orgId, report->conditions, response);
                         if (!campaigns) return;
                         if (timeZone && report->range.timeZone != timeZone) {
                             sendInvalidArgument(response, "INVALID_FIELD",
                                                 "This report requires the " + *timeZone + " timezone; " +
                                                     report->range.timeZone.value_or("none") + " isn't supported");
                             return;
                         }
                         for (const SimCampaign* campaign : *campaigns) rows(server.account(), *campaign, *report, all);
                     }
                     sendJson(response, 200, pagedRows(std::move(all), report->window));
                 });
}

}  // namespace

void addReportRoutes(SimServer& server) {
    // Search term reports take only the ORTZ timezone; UTC isn't supported.
    addAppsReport(
        server, "/reports/apps/searchterms/query",
        [](const SimAccount& account, const SimCampaign& campaign, const ReportRequest& report,
           std::vector<Json>& rows) {
            addSearchTermRows(account, campaign, report.range, wantsCountryRows(report.body), report.window, rows);
        },
        "ORTZ");
    addAppsReport(server, "/reports/apps/keywords/query",
                  [](const SimAccount& account, const SimCampaign& campaign, const ReportRequest& report,
                     std::vector<Json>& rows) { addKeywordRows(account, campaign, report.range, rows); });
    addAppsReport(server, "/reports/apps/adgroups/query",
                  [](const SimAccount& account, const SimCampaign& campaign, const ReportRequest& report,
                     std::vector<Json>& rows) { addAdGroupRows(account, campaign, report.range, rows); });
    addAppsReport(server, "/reports/apps/campaigns/query",
                  [](const SimAccount& account, const SimCampaign& campaign, const ReportRequest& report,
                     std::vector<Json>& rows) { addCampaignRow(account, campaign, report.range, rows); });

    server.route(
        "POST", "/insights/apps/impression-share/query", SimServer::Scope::account,
        [&server](const RequestContext& context, const httplib::Request& request, httplib::Response& response) {
            auto report = readReport(request, response, maxImpressionSharePage, {"DAILY", "WEEKLY_SUN_SAT"});
            if (!report) return;
            const std::string granularity = report->range.granularity.value_or("");
            if (granularity != "DAILY" && granularity != "WEEKLY_SUN_SAT") {
                sendError(response, 400, "INVALID_ATTRIBUTE_VALUE", "granularity must be DAILY or WEEKLY_SUN_SAT");
                return;
            }
            std::string type = "ALL_SLOTS";
            if (const Json* options = member(report->body, "options")) {
                auto given = decodePlainString(*options, "impressionShareReportType");
                if (given) type = *given;
            }
            if (type != "FIRST_SLOT" && type != "ALL_SLOTS") {
                sendError(response, 400, "INVALID_ATTRIBUTE_VALUE",
                          "impressionShareReportType must be FIRST_SLOT or ALL_SLOTS");
                return;
            }
            std::string adamId;
            for (const Condition& condition : report->conditions)
                if (condition.field == "promotedObjectId" || condition.field == "adamId")
                    adamId = lenientString(condition.values.front()).value_or("");
            std::optional<std::vector<std::string>> countries;
            for (const Condition& condition : report->conditions) {
                if (condition.field != "countryOrRegion") continue;
                countries.emplace();
                for (const Json& value : condition.values)
                    if (auto code = lenientString(value)) countries->push_back(*code);
            }
            Json page;
            {
                std::shared_lock lock(server.dataMutex());
                const SimAccount& account = server.account();
                const SimApp* app = account.app(adamId);
                if (!app || app->orgId != context.orgId) {
                    sendError(response, 400, "INVALID_ATTRIBUTE_VALUE",
                              adamId.empty() ? "a promotedObjectId condition is required" : "Unknown app " + adamId);
                    return;
                }
                std::vector<std::string> known = account.countriesOfApp(adamId);
                if (countries) {
                    std::erase_if(*countries, [&](const std::string& code) {
                        return std::find(known.begin(), known.end(), code) == known.end();
                    });
                }
                page = impressionSharePage(account, *app, countries.value_or(known), report->range,
                                           granularity == "WEEKLY_SUN_SAT", type == "FIRST_SLOT", report->window);
            }
            sendJson(response, 200, page);
        });
}

}  // namespace zentor::sim
