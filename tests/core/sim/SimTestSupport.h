#pragma once

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/JSONText.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Sleeper.h"
#include "helpers/FakeTokenProvider.h"
#include "tools/ads-sim/SimServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace zentor::test {

// The last active day of every simulated account in these tests, so reports are the same
// on every run.
inline constexpr std::chrono::sys_days simLastDay{std::chrono::year{2026} / 3 / 31};

inline TimePoint simDay(int year, unsigned month, unsigned day) {
    return std::chrono::sys_days{std::chrono::year{year} / month / day};
}

// Checks that `response` is Apple's error answer: `status` and {"error": {"code", "message",
// "details": [...]}} with `code` and, when given, one detail with `detailCode`.
inline void expectAPIError(const HTTPResponse& response, int status, const std::string& code,
                           const std::optional<std::string>& detailCode = std::nullopt) {
    EXPECT_EQ(response.status, status);
    const Json body = parseJSON(response.body);
    ASSERT_TRUE(body.contains("error")) << toString(response.body);
    const Json& error = body["error"];
    EXPECT_EQ(error.value("code", ""), code);
    EXPECT_FALSE(error.value("message", "").empty());
    ASSERT_TRUE(error.contains("details") && error["details"].is_array()) << toString(response.body);
    if (detailCode) {
        ASSERT_EQ(error["details"].size(), 1u);
        EXPECT_EQ(error["details"][0].value("code", ""), *detailCode);
    }
}

// A simulator on a free port of 127.0.0.1 plus a live client for it, authenticated with the
// fake provider's first token ("token-1"), which the simulator accepts as a fixed token.
class SimFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { curlGlobalInit(); }

    void startSim(sim::SimOptions options) {
        options.port = 0;
        options.fixedTokens.push_back("token-1");
        sim_ = std::make_unique<sim::SimServer>(std::move(options), simLastDay);
        sim_->start();
    }

    std::int64_t firstOrg() const { return sim_->account().orgs.front().id; }

    AdsAPIClient client(std::optional<std::int64_t> account) {
        return AdsAPIClient(transport_, tokens_, account, sim_->baseUrl() + "/v1", sleeper_.sleeper());
    }

    // One raw request, for what the client does not show (headers, paging blocks, errors).
    HTTPResponse post(const std::string& path, const std::string& body, std::optional<std::int64_t> org,
                      const std::string& token = "token-1") {
        HTTPRequest request{sim_->baseUrl() + path, "POST", {{"Content-Type", "application/json"}}, toBytes(body)};
        if (!token.empty()) request.headers["Authorization"] = "Bearer " + token;
        if (org) request.headers["X-AP-Context"] = "adAccountId=" + formatInt(*org);
        return transport_->send(request);
    }
    HTTPResponse get(const std::string& path, const std::string& token = "token-1") {
        HTTPRequest request{sim_->baseUrl() + path, "GET", {}, std::nullopt};
        if (!token.empty()) request.headers["Authorization"] = "Bearer " + token;
        return transport_->send(request);
    }

    std::unique_ptr<sim::SimServer> sim_;
    std::shared_ptr<CurlTransport> transport_ = std::make_shared<CurlTransport>();
    std::shared_ptr<FakeTokenProvider> tokens_ = std::make_shared<FakeTokenProvider>();
    RecordingSleeper sleeper_;
};

}  // namespace zentor::test
