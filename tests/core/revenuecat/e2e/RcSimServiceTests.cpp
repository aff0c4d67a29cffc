#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/JSONText.h"
#include "ZentorCore/revenuecat/RevenueCatClient.h"
#include "helpers/SmallRcSim.h"
#include "tools/rc-sim/RcSimServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

// rc-sim answers as RevenueCat's REST API v2 documents: lists in pages, resolutions by id,
// errors in RevenueCat's error object.
namespace zentor {
namespace {

class RcSimService : public ::testing::Test {
protected:
    static void SetUpTestSuite() { curlGlobalInit(); }

    void start(int otherProjects, int otherApps) {
        rcsim::RcSimOptions options = test::smallRcSimOptions();
        options.otherProjects = otherProjects;
        options.otherApps = otherApps;
        options.clock = [] { return 0.0; };  // the chart limit's minute never passes
        sim_ = std::make_unique<rcsim::RcSimServer>(options, test::rcSimLastDay);
        sim_->start();
    }

    HTTPResponse get(const std::string& pathAndQuery, const std::string& key = test::rcSimKey) {
        return transport_->send(
            HTTPRequest{sim_->baseUrl() + pathAndQuery, "GET", {{"Authorization", "Bearer " + key}}, std::nullopt});
    }

    std::string base() const { return sim_->baseUrl() + "/v2"; }

    std::unique_ptr<rcsim::RcSimServer> sim_;
    std::shared_ptr<CurlTransport> transport_ = std::make_shared<CurlTransport>();
};

// Checks RevenueCat's error object: the status, "object": "error", the type, a message, whether
// it is retryable (with "backoff_ms" then), its documentation link and the parameter at fault.
void expectRevenueCatError(const HTTPResponse& response, int status, const std::string& type,
                           const std::optional<std::string>& param = std::nullopt) {
    EXPECT_EQ(response.status, status);
    const Json body = parseJSON(response.body);
    EXPECT_EQ(body.value("object", ""), "error");
    EXPECT_EQ(body.value("type", ""), type);
    EXPECT_FALSE(body.value("message", "").empty());
    const bool retryable = type == "rate_limit_error" || type == "server_error";
    EXPECT_EQ(body.value("retryable", !retryable), retryable);
    EXPECT_EQ(body.contains("backoff_ms"), retryable);
    EXPECT_EQ(body.value("doc_url", "").rfind("https://errors.rev.cat/", 0), 0u);
    if (param) {
        EXPECT_EQ(body.value("param", ""), *param);
    }
}

TEST_F(RcSimService, ListsComeInPagesLinkedByNextPage) {
    start(130, 0);  // 131 projects, the simulated one last
    struct Case {
        std::string query;
        std::size_t items;
        std::optional<std::string> firstId;
        std::optional<std::string> nextPage;
    };
    for (const Case& c : std::vector<Case>{
             {"", 20, "proj_other_1", "/v2/projects?starting_after=proj_other_20"},
             {"?limit=100", 100, "proj_other_1", "/v2/projects?starting_after=proj_other_100&limit=100"},
             {"?limit=500", 100, "proj_other_1", "/v2/projects?starting_after=proj_other_100&limit=100"},
             {"?limit=0", 1, "proj_other_1", "/v2/projects?starting_after=proj_other_1&limit=1"},
             {"?limit=100&starting_after=proj_other_100", 31, "proj_other_101", std::nullopt},
             {"?starting_after=proj_other_125", 6, "proj_other_126", std::nullopt},
             {"?starting_after=proj_sim", 0, std::nullopt, std::nullopt},
         }) {
        SCOPED_TRACE(c.query);
        const HTTPResponse response = get("/v2/projects" + c.query);
        ASSERT_EQ(response.status, 200);
        const Json page = parseJSON(response.body);
        EXPECT_EQ(page["object"], "list");
        EXPECT_EQ(page["url"], "/v2/projects");
        ASSERT_EQ(page["items"].size(), c.items);
        if (c.firstId) {
            EXPECT_EQ(page["items"][0]["id"], *c.firstId);
        }
        if (c.nextPage) {
            EXPECT_EQ(page["next_page"], *c.nextPage);
        } else {
            EXPECT_TRUE(page["next_page"].is_null());
        }
    }
    expectRevenueCatError(get("/v2/projects?limit=many"), 400, "parameter_error", "limit");
    expectRevenueCatError(get("/v2/projects?starting_after=proj_gone"), 400, "parameter_error", "starting_after");

    const auto projects =
        RevenueCatClient::withAPIKey(test::rcSimKey, transport_, base(), 3, nullptr, [](double, std::stop_token) {
        }).projects();
    ASSERT_EQ(projects.size(), 131u);
    EXPECT_EQ(projects.back().id, rcsim::RcSimServer::projectId);
}

TEST_F(RcSimService, AnAppOnALaterPageOfALaterProjectIsFound) {
    start(120, 250);
    const auto& simApp = sim_->account().apps.front();
    const std::int64_t before = sim_->requestCount();
    const auto found = RevenueCatClient::findApp(simApp.bundleId, {test::rcSimKey}, {}, transport_, base(),
                                                 [](double, std::stop_token) {});
    EXPECT_EQ(found.project.id, rcsim::RcSimServer::projectId);
    EXPECT_EQ(found.app.id, "app_" + simApp.adamId);
    EXPECT_EQ(found.app.bundleId, simApp.bundleId);
    // The 121 projects in two pages of at most 100, the other projects' empty app lists, then
    // the simulated project's 252 apps in three pages.
    EXPECT_EQ(sim_->requestCount() - before, 2 + 120 + 3);
}

TEST_F(RcSimService, ChartsTakeAResolutionIdFromTheirOptions) {
    start(0, 0);
    const HTTPResponse options = get("/v2/projects/proj_sim/charts/revenue/options?realtime=true");
    ASSERT_EQ(options.status, 200);
    const Json resolutions = parseJSON(options.body)["resolutions"];
    EXPECT_EQ(resolutions, Json::parse(R"([{"id":"0","display_name":"day"},{"id":"1","display_name":"week"},
                                           {"id":"2","display_name":"month"}])"));

    const std::string chart =
        "/v2/projects/proj_sim/charts/trials_new?start_date=2026-03-01&end_date=2026-03-31"
        "&segment=apple_search_ads_campaign&realtime=true";
    struct Case {
        std::string resolution;  // the query item, if any
        bool accepted;
    };
    for (const Case& c : std::vector<Case>{{"&resolution=0", true},
                                           {"&resolution=2", true},
                                           {"", true},
                                           {"&resolution=day", false},
                                           {"&resolution=3", false}}) {
        SCOPED_TRACE(c.resolution);
        const HTTPResponse response = get(chart + c.resolution);
        if (c.accepted) {
            EXPECT_EQ(response.status, 200);
        } else {
            expectRevenueCatError(response, 400, "parameter_error", "resolution");
        }
    }
}

TEST_F(RcSimService, ErrorsAreRevenueCatsErrorObject) {
    start(0, 0);
    expectRevenueCatError(get("/v2/projects", "sk_wrong"), 401, "authentication_error");
    expectRevenueCatError(get("/v2/projects/proj_gone/apps"), 404, "resource_missing");
    expectRevenueCatError(get("/v2/projects/proj_sim/charts/revenue?start_date=2026-03-01&end_date=2026-03-31"
                              "&resolution=0&segment=country_of_origin"),
                          400, "parameter_error", "segment");
    // Past the charts' limit of 25 a minute: a retryable error with its wait in milliseconds.
    HTTPResponse response;
    for (int i = 0; i < 26; ++i)
        response =
            get("/v2/projects/proj_sim/charts/trials_new?start_date=2026-03-01&end_date=2026-03-02"
                "&resolution=0&segment=apple_search_ads_campaign");
    expectRevenueCatError(response, 429, "rate_limit_error");
    const auto retryAfter = response.header("retry-after");
    ASSERT_TRUE(retryAfter.has_value());
    EXPECT_EQ(parseJSON(response.body)["backoff_ms"].get<std::int64_t>(), std::stoll(*retryAfter) * 1000);
}

TEST(RcSimOptions, TakeHowManyOtherProjectsAndAppsToList) {
    const auto options = rcsim::parseOptions({"--other-projects", "130", "--other-apps", "250"});
    EXPECT_EQ(options.otherProjects, 130);
    EXPECT_EQ(options.otherApps, 250);
    EXPECT_THROW(rcsim::parseOptions({"--other-apps", "many"}), rcsim::OptionError);
    EXPECT_THROW(rcsim::parseOptions({"--other-projects"}), rcsim::OptionError);
}

}  // namespace
}  // namespace zentor
