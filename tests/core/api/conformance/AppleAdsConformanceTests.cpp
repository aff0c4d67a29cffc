// Every request the Apple Ads client sends, from the default address, beside the request
// Apple's public documentation of the Platform API (v1) describes. Each expected request is
// written out by hand from the page named in its row, not taken from the client, so a change of
// host, path, header or body shape fails here first.
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/TokenProvider.h"
#include "ZentorCore/creation/LiveCampaignCreator.h"
#include "ZentorCore/platform/Days.h"
#include "core/api/credentials/TestKeys.h"
#include "helpers/FakeTokenProvider.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zentor {
namespace {

using Json = nlohmann::json;
using test::ScriptedTransport;

const std::string appleBase = "https://api.ads.apple.com/v1";

TimePoint appleDay(const char* text) { return *Days::parse(text); }

// A minimal successful answer of the endpoint, so that each call ends after one request.
HTTPResponse appleDocumentedAnswer(const HTTPRequest& request) {
    const std::string& url = request.url;
    if (url.ends_with("/me")) return ScriptedTransport::jsonResponse(200, R"({"result":{"userId":1,"orgId":2}})");
    if (url.ends_with("/acls")) return ScriptedTransport::jsonResponse(200, R"({"result":{"acls":[]}})");
    if (url.find("/reports/") != std::string::npos || url.find("/insights/") != std::string::npos)
        return ScriptedTransport::jsonResponse(200, R"({"result":{"rows":[]}})");
    if (url.ends_with("/campaigns") || url.ends_with("/adgroups"))
        return ScriptedTransport::jsonResponse(200, R"({"result":{"id":1,"name":"x","status":"PAUSED"}})");
    if (url.find("/bulk-") != std::string::npos) {
        Json results = Json::array();
        for (const auto& item : ScriptedTransport::bodyJSON(request)["items"])
            results.push_back({{"correlationId", item["correlationId"]}, {"success", true}, {"result", {{"id", 9}}}});
        return ScriptedTransport::jsonResponse(200, Json{{"result", results}}.dump());
    }
    return ScriptedTransport::jsonResponse(200, R"({"result":[],"pagination":{"totalCount":0}})");
}

struct AppleDocumentedRequest {
    const char* page;  // the documentation page the expectation is written from
    std::function<void(const AdsAPIClient&)> call;
    const char* method;
    std::string path;  // after the base address
    bool accountScoped;
    Json body;  // null: no body
};

Json appleFilter(const char* field, const char* op, Json value) {
    return {{"field", field}, {"operator", op}, {"value", std::move(value)}};
}

const Json appleListPage = {{"offset", 0}, {"pageSize", 1000}, {"fetchTotalCount", true}};
const Json appleReportPage = {{"offset", 0}, {"pageSize", 1000}};

TEST(AppleAdsConformance, EveryRequestHasItsDocumentedForm) {
    const std::vector<AppleDocumentedRequest> rows{
        {"access-overview, get-current-user-details: GET /v1/me needs no X-AP-Context",
         [](const AdsAPIClient& c) { c.me(); }, "GET", "/me", false, nullptr},
        {"access-overview, get-user-acls: the ad accounts of the caller; no X-AP-Context",
         [](const AdsAPIClient& c) { c.acls(); }, "GET", "/acls", false, nullptr},
        {"post-campaigns-query, queryrequest: filters, pagination with fetchTotalCount",
         [](const AdsAPIClient& c) { c.campaigns(std::string("123456789")); },
         "POST",
         "/campaigns/query",
         true,
         {{"filters",
           {appleFilter("promotedObjectType", "EQUALS", "APPSTORE_APP"),
            appleFilter("promotedObjectId", "EQUALS", "123456789")}},
          {"pagination", appleListPage}}},
        {"post-adgroups-query: filter by campaignId to scope results to a campaign",
         [](const AdsAPIClient& c) { c.adGroups(std::int64_t{555}); },
         "POST",
         "/adgroups/query",
         true,
         {{"filters", {appleFilter("campaignId", "EQUALS", 555)}}, {"pagination", appleListPage}}},
        {"post-keywords-query: campaignId only supports EQUALS",
         [](const AdsAPIClient& c) { c.keywords(std::int64_t{555}); },
         "POST",
         "/keywords/query",
         true,
         {{"filters", {appleFilter("campaignId", "EQUALS", 555)}}, {"pagination", appleListPage}}},
        {"post-negative-keywords-query: adGroupId always required; IS_NULL with campaignId EQUALS gives campaign "
         "negatives",
         [](const AdsAPIClient& c) { c.campaignNegativeKeywords(555); },
         "POST",
         "/negative-keywords/query",
         true,
         {{"filters", {appleFilter("campaignId", "EQUALS", 555), {{"field", "adGroupId"}, {"operator", "IS_NULL"}}}},
          {"pagination", appleListPage}}},
        {"post-negative-keywords-query: an ad group's negatives",
         [](const AdsAPIClient& c) { c.adGroupNegativeKeywords(555, 777); },
         "POST",
         "/negative-keywords/query",
         true,
         {{"filters", {appleFilter("adGroupId", "EQUALS", 777)}}, {"pagination", appleListPage}}},
        {"get-app-campaign-reports, appsreportingrequest: every apps report requires a campaignId filter",
         [](const AdsAPIClient& c) {
             c.campaignReport({555, 556}, appleDay("2025-01-01"), appleDay("2025-01-31"));
         },
         "POST",
         "/reports/apps/campaigns/query",
         true,
         {{"filters", {appleFilter("campaignId", "IN", {"555", "556"})}},
          {"timeRange", {{"start", "2025-01-01"}, {"end", "2025-01-31"}, {"timeZone", "ORTZ"}}},
          {"pagination", appleReportPage}}},
        {"get-app-ad-group-reports: campaignId filter, ORTZ time range",
         [](const AdsAPIClient& c) { c.adGroupReport(555, appleDay("2025-01-01"), appleDay("2025-01-31")); },
         "POST",
         "/reports/apps/adgroups/query",
         true,
         {{"filters", {appleFilter("campaignId", "EQUALS", "555")}},
          {"timeRange", {{"start", "2025-01-01"}, {"end", "2025-01-31"}, {"timeZone", "ORTZ"}}},
          {"pagination", appleReportPage}}},
        {"get-app-keyword-reports, keywordinsights: rows carry insights.bidRecommendation",
         [](const AdsAPIClient& c) {
             c.keywordReport(555, appleDay("2025-01-01"), appleDay("2025-01-31"), ReportGranularity::daily);
         },
         "POST",
         "/reports/apps/keywords/query",
         true,
         {{"filters", {appleFilter("campaignId", "EQUALS", "555")}},
          {"timeRange",
           {{"start", "2025-01-01"}, {"end", "2025-01-31"}, {"timeZone", "ORTZ"}, {"granularity", "DAILY"}}},
          {"pagination", appleReportPage}}},
        {"get-app-search-term-reports, reportingsearchterm: search term reports require the ORTZ timezone",
         [](const AdsAPIClient& c) { c.searchTermReport(555, appleDay("2025-01-01"), appleDay("2025-01-31")); },
         "POST",
         "/reports/apps/searchterms/query",
         true,
         {{"filters", {appleFilter("campaignId", "EQUALS", "555")}},
          {"timeRange", {{"start", "2025-01-01"}, {"end", "2025-01-31"}, {"timeZone", "ORTZ"}}},
          {"groupBy", {"countryOrRegion"}},
          {"pagination", appleReportPage}}},
        {"insights-endpoints, impressionsharequeryrequest, impressionshareoptions: UTC time range, DAILY",
         [](const AdsAPIClient& c) {
             c.impressionShare("123456789", {"US"}, appleDay("2025-01-01"), appleDay("2025-01-07"),
                               ImpressionShareGranularity::daily, ImpressionShareReportType::firstSlot);
         },
         "POST",
         "/insights/apps/impression-share/query",
         true,
         {{"filters",
           {appleFilter("promotedObjectId", "IN", {"123456789"}), appleFilter("countryOrRegion", "EQUALS", "US")}},
          {"timeRange",
           {{"start", "2025-01-01"}, {"end", "2025-01-07"}, {"timeZone", "UTC"}, {"granularity", "DAILY"}}},
          {"options", {{"impressionShareReportType", "FIRST_SLOT"}}},
          {"pagination", {{"offset", 0}, {"pageSize", 10000}}}}},
        {"post-keywords-bulk-update, bulk-operations-endpoints: items of correlationId and data {id, bid}",
         [](const AdsAPIClient& c) {
             c.bulkUpdateKeywordBids({{888, Money("3.00", "USD")}}, 100);
         },
         "POST",
         "/keywords/bulk-update",
         true,
         {{"allowPartialSuccess", true},
          {"items",
           {{{"correlationId", 0}, {"data", {{"id", 888}, {"bid", {{"amount", "3.00"}, {"currency", "USD"}}}}}}}}}},
        {"post-campaigns, campaigncreate: promotedObjectType and promotedObjectId are set at creation",
         [](const AdsAPIClient& c) {
             LiveCampaignCreator(c).createCampaign(
                 CampaignDraft{"123456789", "Brand", {"US"}, Money("50.00", "USD"), CreationStatus::paused, {}, {}},
                 ZonedCalendar{"UTC"}, appleDay("2025-01-01"));
         },
         "POST",
         "/campaigns",
         true,
         {{"name", "Brand"},
          {"adAccountId", 42},
          {"startTime", "2025-01-01T00:00:00.000"},
          {"status", "PAUSED"},
          {"billingEvent", "TAPS"},
          {"promotedObjectType", "APPSTORE_APP"},
          {"promotedObjectId", "123456789"},
          {"dailyBudget", {{"value", {{"amount", "50.00"}, {"currency", "USD"}}}}},
          {"targeting",
           {{"countryOrRegion", {{"include", {"US"}}}},
            {"supplyPlacement", {{"include", {"APPSTORE_SEARCH_RESULTS"}}}}}},
          {"bidStrategy", {{"bidStrategyType", "MANUAL_CPT"}, {"bidStrategyGoal", "TAP"}}}}},
        {"post-adgroups, adgroupcreate: pricingModel required; MANUAL_CPT pairs with TAP",
         [](const AdsAPIClient& c) {
             AdGroupDraft draft;
             draft.campaignId = 555;
             draft.name = "Main";
             draft.defaultBid = Money("1.50", "USD");
             LiveCampaignCreator(c).createAdGroup(draft, ZonedCalendar{"UTC"}, appleDay("2025-01-01"));
         },
         "POST",
         "/adgroups",
         true,
         {{"name", "Main"},
          {"campaignId", 555},
          {"pricingModel", "CPT"},
          {"status", "PAUSED"},
          {"startTime", "2025-01-01T00:00:00.000"},
          {"automatedKeywordsOptIn", false},
          {"bidStrategy",
           {{"bidStrategyType", "MANUAL_CPT"},
            {"bidStrategyGoal", "TAP"},
            {"bid", {{"amount", "1.50"}, {"currency", "USD"}}}}}}},
        {"post-keywords-bulk-create: adGroupId and text required per item, bid optional",
         [](const AdsAPIClient& c) {
             LiveCampaignCreator(c).addKeywords(777, {{"chess", KeywordMatchType::exact, Money("0.75", "USD")}});
         },
         "POST",
         "/keywords/bulk-create",
         true,
         {{"allowPartialSuccess", true},
          {"items",
           {{{"correlationId", 0},
             {"data",
              {{"adGroupId", 777},
               {"text", "chess"},
               {"matchType", "EXACT"},
               {"bid", {{"amount", "0.75"}, {"currency", "USD"}}}}}}}}}},
        {"post-negative-keywords-bulk-create: campaign-level negatives name their campaign",
         [](const AdsAPIClient& c) {
             LiveCampaignCreator(c).addNegativeKeywords(NegativeKeywordScope::campaign(555),
                                                        {{"free", KeywordMatchType::broad}});
         },
         "POST",
         "/negative-keywords/bulk-create",
         true,
         {{"allowPartialSuccess", true},
          {"items",
           {{{"correlationId", 0},
             {"data", {{"text", "free"}, {"matchType", "BROAD"}, {"status", "ENABLED"}, {"campaignId", 555}}}}}}}},
    };

    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        auto transport = std::make_shared<ScriptedTransport>();
        transport->setFallback(appleDocumentedAnswer);
        RecordingSleeper sleeper;
        const AdsAPIClient client(transport, std::make_shared<test::FakeTokenProvider>(), 42,
                                  std::string(AdsAPIClient::defaultBaseURL), sleeper.sleeper());

        row.call(client);

        const auto requests = transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        const HTTPRequest& sent = requests[0];
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(sent.url, appleBase + row.path);
        std::map<std::string, std::string> headers{{"Authorization", "Bearer token-1"}, {"Accept", "application/json"}};
        if (!row.body.is_null()) headers["Content-Type"] = "application/json";
        if (row.accountScoped) headers["X-AP-Context"] = "adAccountId=42";
        EXPECT_EQ(sent.headers, headers);
        EXPECT_EQ(ScriptedTransport::bodyJSON(sent), row.body);
    }
}

// implementing-oauth-for-the-apple-ads-platform-api: a client-credentials grant posted as a form
// to Apple's token endpoint with a signed client secret.
TEST(AppleAdsConformance, TheTokenRequestIsTheDocumentedClientCredentialsGrant) {
    ScriptedTransport transport;
    transport.setFallback([](const HTTPRequest&) {
        return ScriptedTransport::jsonResponse(200, R"({"access_token":"t","expires_in":3600,"token_type":"Bearer"})");
    });
    TokenProvider provider(
        Credentials{"SEARCHADS.client-1", "SEARCHADS.team-1", "KEY123", testkeys::p256Sec1, std::nullopt}, transport);
    provider.accessToken();

    ASSERT_EQ(transport.requestCount(), 1u);
    const HTTPRequest sent = transport.requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, "https://appleid.apple.com/auth/oauth2/token");
    EXPECT_EQ(sent.headers, (std::map<std::string, std::string>{{"Content-Type", "application/x-www-form-urlencoded"},
                                                                {"Accept", "application/json"}}));
    std::vector<std::string> names;
    std::map<std::string, std::string> fields;
    const std::string form = toString(*sent.body);
    for (std::size_t begin = 0; begin < form.size();) {
        const std::size_t end = std::min(form.find('&', begin), form.size());
        const std::string pair = form.substr(begin, end - begin);
        const std::size_t equals = pair.find('=');
        names.push_back(pair.substr(0, equals));
        fields[pair.substr(0, equals)] = pair.substr(equals + 1);
        begin = end + 1;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"grant_type", "client_id", "client_secret", "scope"}));
    EXPECT_EQ(fields["grant_type"], "client_credentials");
    EXPECT_EQ(fields["client_id"], "SEARCHADS.client-1");
    EXPECT_EQ(fields["scope"], "searchadsorg");
    EXPECT_EQ(std::count(fields["client_secret"].begin(), fields["client_secret"].end(), '.'), 2);
}

}  // namespace
}  // namespace zentor
