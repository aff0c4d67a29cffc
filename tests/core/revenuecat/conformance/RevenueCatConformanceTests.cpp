// Every request the RevenueCat client sends, from RevenueCat's own addresses, beside the request
// RevenueCat's public documentation of its REST API v2 and OAuth describes. Each expected request
// is written out by hand from the page named in its row.
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/platform/PercentEncoding.h"
#include "ZentorCore/revenuecat/RevenueCatClient.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"
#include "ZentorCore/revenuecat/RevenueCatRateLimiter.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zentor {
namespace {

using test::ScriptedTransport;
using RcFields = std::map<std::string, std::string>;

// RevenueCat's addresses as built in, whatever the environment of the test run says.
ServiceEndpoints::RevenueCat rcBuiltIn() {
    return ServiceEndpoints::revenueCat([](const char*) -> std::optional<std::string> { return std::nullopt; });
}

// The decoded name=value pairs of a query or form; the documentation fixes no order.
RcFields rcPairsOf(const std::string& text, PlusSign plus) {
    RcFields fields;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = std::min(text.find('&', begin), text.size());
        const std::string pair = text.substr(begin, end - begin);
        const std::size_t equals = pair.find('=');
        fields[percentDecoded(pair.substr(0, equals), plus)] =
            equals == std::string::npos ? "" : percentDecoded(pair.substr(equals + 1), plus);
        begin = end + 1;
    }
    return fields;
}

struct RcDocumentedGet {
    const char* page;
    std::function<void(const RevenueCatClient&)> call;
    std::string path;  // after https://api.revenuecat.com
    RcFields query;
};

TEST(RevenueCatConformance, EveryAPIRequestHasItsDocumentedForm) {
    const std::vector<RcDocumentedGet> rows{
        {"api-v2 project: list projects; limit at most 100, next_page to go on",
         [](const RevenueCatClient& c) { c.projects(); },
         "/v2/projects",
         {{"limit", "100"}}},
        {"api-v2 app: list a project's apps; the bundle id is app_store.bundle_id",
         [](const RevenueCatClient& c) { c.apps("proj1ab2c3d4"); },
         "/v2/projects/proj1ab2c3d4/apps",
         {{"limit", "100"}}},
        {"api-v2 charts-and-metrics: chart data; resolution is an id from the chart options, realtime "
         "defaults to true; filters a JSON array of {name, values}, selectors a JSON object",
         [](const RevenueCatClient& c) {
             c.chart("proj1ab2c3d4", "revenue", "2025-01-01", "2025-01-31", std::string("country"),
                     {{"country", {"US"}}}, {}, std::nullopt, std::nullopt, {{"revenue_type", "proceeds"}});
         },
         "/v2/projects/proj1ab2c3d4/charts/revenue",
         {{"start_date", "2025-01-01"},
          {"end_date", "2025-01-31"},
          {"resolution", "0"},
          {"realtime", "true"},
          {"segment", "country"},
          {"limit_num_segments", "1000"},
          {"selectors", R"({"revenue_type":"proceeds"})"},
          {"filters", R"([{"name":"country","values":["US"]}])"}}},
        {"api-v2 charts-and-metrics: chart options, of the same realtime charts",
         [](const RevenueCatClient& c) { c.options("proj1ab2c3d4", "revenue"); },
         "/v2/projects/proj1ab2c3d4/charts/revenue/options",
         {{"realtime", "true"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        auto transport = std::make_shared<ScriptedTransport>();
        transport->setFallback([](const HTTPRequest&) {
            return ScriptedTransport::jsonResponse(200, R"({"object":"list","items":[],"next_page":null})");
        });
        RecordingSleeper sleeper;
        const auto client = RevenueCatClient::withAPIKey(
            "sk_conformance", transport, rcBuiltIn().apiBaseURL, 3,
            std::make_shared<RevenueCatRateLimiter>(25, 60, [] { return 0.0; }), sleeper.sleeper());
        try {
            row.call(client);
        } catch (const RevenueCatError&) {
            // An empty chart may not read as one; only the request matters here.
        }

        const auto requests = transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        const HTTPRequest& sent = requests[0];
        EXPECT_EQ(sent.method, "GET");
        const std::size_t mark = sent.url.find('?');
        EXPECT_EQ(sent.url.substr(0, mark), "https://api.revenuecat.com" + row.path);
        EXPECT_EQ(rcPairsOf(mark == std::string::npos ? "" : sent.url.substr(mark + 1), PlusSign::asIs), row.query);
        EXPECT_EQ(sent.headers, (RcFields{{"Authorization", "Bearer sk_conformance"}, {"Accept", "application/json"}}));
        EXPECT_FALSE(sent.body);
    }
}

// oauth-setup: the authorization request with PKCE (S256), and both grants posted as forms to
// the token endpoint by a public client that names itself with client_id.
TEST(RevenueCatConformance, OAuthRequestsHaveTheirDocumentedForm) {
    namespace OAuth = RevenueCatOAuth;
    const std::string authorize = OAuth::authorizeURL("client-1", "http://127.0.0.1:8123/callback",
                                                      {"charts_metrics:charts:read"}, "challenge-1", "state-1");
    const std::size_t mark = authorize.find('?');
    EXPECT_EQ(authorize.substr(0, mark), rcBuiltIn().authorizeURL);
    EXPECT_EQ(rcBuiltIn().authorizeURL, "https://api.revenuecat.com/oauth2/authorize");
    EXPECT_EQ(rcPairsOf(authorize.substr(mark + 1), PlusSign::asIs),
              (RcFields{{"response_type", "code"},
                        {"client_id", "client-1"},
                        {"redirect_uri", "http://127.0.0.1:8123/callback"},
                        {"scope", "charts_metrics:charts:read"},
                        {"code_challenge", "challenge-1"},
                        {"code_challenge_method", "S256"},
                        {"state", "state-1"}}));

    struct Grant {
        const char* name;
        std::function<void(HTTPTransport&)> call;
        RcFields form;
    };
    const std::string tokenURL = rcBuiltIn().tokenURL;
    const std::vector<Grant> grants{
        {"authorization code",
         [&](HTTPTransport& t) {
             OAuth::exchange("code-1", "verifier-1", "client-1", "http://127.0.0.1:8123/callback", t, tokenURL,
                             TimePoint{});
         },
         {{"grant_type", "authorization_code"},
          {"code", "code-1"},
          {"redirect_uri", "http://127.0.0.1:8123/callback"},
          {"client_id", "client-1"},
          {"code_verifier", "verifier-1"}}},
        {"refresh token",
         [&](HTTPTransport& t) { OAuth::refresh("refresh-1", "client-1", t, tokenURL, TimePoint{}); },
         {{"grant_type", "refresh_token"}, {"refresh_token", "refresh-1"}, {"client_id", "client-1"}}},
    };
    EXPECT_EQ(tokenURL, "https://api.revenuecat.com/oauth2/token");
    for (const auto& grant : grants) {
        SCOPED_TRACE(grant.name);
        ScriptedTransport transport;
        transport.setFallback([](const HTTPRequest&) {
            return ScriptedTransport::jsonResponse(
                200, R"({"access_token":"a","refresh_token":"r","expires_in":3600,"token_type":"Bearer"})");
        });
        grant.call(transport);
        ASSERT_EQ(transport.requestCount(), 1u);
        const HTTPRequest sent = transport.requests()[0];
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.url, "https://api.revenuecat.com/oauth2/token");
        EXPECT_EQ(sent.headers,
                  (RcFields{{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}}));
        EXPECT_EQ(rcPairsOf(toString(*sent.body), PlusSign::space), grant.form);
    }
}

}  // namespace
}  // namespace zentor
