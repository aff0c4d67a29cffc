#include "ZentorCore/api/AppStoreLookup.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "helpers/LocalHttpServer.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zentor {
namespace {

using test::ScriptedTransport;

using test::answer;

const std::vector<std::string> storefronts = {"us", "gb", "de"};

std::string lookupURL(const std::string& country) {
    return "https://itunes.apple.com/lookup?id=123456&country=" + country;
}

// Per storefront: an answer, or nothing for a failed request.
using Script = std::map<std::string, std::optional<HTTPResponse>>;

// Answers every request from the script.
void follow(ScriptedTransport& transport, Script script) {
    transport.setFallback([script](const HTTPRequest& request) -> HTTPResponse {
        for (const auto& [country, response] : script) {
            if (request.url != lookupURL(country)) continue;
            if (!response) throw TransportError(TransportError::Kind::cannotConnect, "Could not connect.");
            return *response;
        }
        return answer(404, "");
    });
}

TEST(AppStoreLookup, TriesStorefrontsInOrderUntilOneNamesTheApp) {
    struct Case {
        std::string name;
        Script script;
        std::optional<std::string> found;
        std::size_t requests;
    };
    const std::string found = R"({"resultCount":1,"results":[{"bundleId":"com.example.app","trackId":123456}]})";
    const std::vector<Case> cases = {
        {"first storefront knows it", {{"us", answer(200, found)}}, "com.example.app", 1},
        {"empty results, then found",
         {{"us", answer(200, R"({"results":[]})")}, {"gb", answer(200, found)}},
         "com.example.app",
         2},
        {"no results member, then found",
         {{"us", answer(200, R"({"resultCount":0})")}, {"gb", answer(200, found)}},
         "com.example.app",
         2},
        {"a number as bundleId makes the answer unreadable",
         {{"us", answer(200, R"({"results":[{"bundleId":5},{"bundleId":"com.other"}]})")}, {"gb", answer(200, found)}},
         "com.example.app",
         2},
        {"network failure, then found", {{"us", std::nullopt}, {"gb", answer(200, found)}}, "com.example.app", 2},
        {"error status with a usable body", {{"us", answer(500, found)}}, "com.example.app", 1},
        {"second result has the id",
         {{"us", answer(200, R"({"results":[{"trackId":1},{"bundleId":"com.second"}]})")}},
         "com.second",
         1},
        {"an empty identifier counts", {{"us", answer(200, R"({"results":[{"bundleId":""}]})")}}, "", 1},
        {"not JSON anywhere",
         {{"us", answer(200, "<html>")}, {"gb", answer(200, "")}, {"de", answer(200, "[]")}},
         std::nullopt,
         3},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ScriptedTransport transport;
        follow(transport, testCase.script);
        EXPECT_EQ(AppStoreLookup::bundleId(transport, "123456", storefronts), testCase.found);
        auto requests = transport.requests();
        ASSERT_EQ(requests.size(), testCase.requests);
        for (std::size_t i = 0; i < requests.size(); ++i) {
            EXPECT_EQ(requests[i].url, lookupURL(storefronts[i]));
            EXPECT_EQ(requests[i].method, "GET");
            EXPECT_TRUE(requests[i].headers.empty());
            EXPECT_FALSE(requests[i].body.has_value());
        }
    }
}

TEST(AppStoreLookup, SendsNothingForNoStorefrontsAndSkipsAddressesThatCannotBeFormed) {
    ScriptedTransport transport;
    follow(transport, {{"gb", answer(200, R"({"results":[{"bundleId":"com.example.app"}]})")}});
    EXPECT_EQ(AppStoreLookup::bundleId(transport, "123456", {}), std::nullopt);
    EXPECT_EQ(transport.requestCount(), 0u);

    EXPECT_EQ(AppStoreLookup::bundleId(transport, "123456", {"u s", "\xC3\xBC", "gb"}), "com.example.app");
    ASSERT_EQ(transport.requestCount(), 1u);
    EXPECT_EQ(transport.requests()[0].url, lookupURL("gb"));
}

TEST(AppStoreLookup, StopsOnceCancelled) {
    ScriptedTransport transport;
    follow(transport, {{"gb", answer(200, R"({"results":[{"bundleId":"com.example.app"}]})")}});
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(
        AppStoreLookup::bundleId(transport, "123456", storefronts, AppStoreLookup::defaultBaseURL, stop.get_token()),
        std::nullopt);
    EXPECT_EQ(transport.requestCount(), 0u);
}

TEST(AppStoreLookup, WorksOverTheLiveTransport) {
    test::LocalHttpServer http;
    std::vector<std::string> seen;
    http.server().Get("/lookup", [&](const httplib::Request& request, httplib::Response& response) {
        seen.push_back(request.get_param_value("country"));
        if (request.get_param_value("id") == "42" && request.get_param_value("country") == "de") {
            response.set_content(R"({"resultCount":1,"results":[{"bundleId":"com.example.found"}]})",
                                 "text/javascript");
        } else {
            response.set_content(R"({"resultCount":0,"results":[]})", "text/javascript");
        }
    });
    http.start();
    curlGlobalInit();
    CurlTransport transport;
    EXPECT_EQ(AppStoreLookup::bundleId(transport, "42", {"us", "de", "fr"}, http.baseUrl()), "com.example.found");
    EXPECT_EQ(seen, (std::vector<std::string>{"us", "de"}));
}

}  // namespace
}  // namespace zentor
