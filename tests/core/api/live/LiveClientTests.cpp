// The client over the real libcurl transport against a local HTTP server: proves that the
// pipeline's headers, bodies, retry waits and paging survive a real HTTP exchange.

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "helpers/FakeTokenProvider.h"
#include "helpers/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zentor {
namespace {

using Json = nlohmann::json;
using test::LocalHttpServer;

// What the server saw of one request.
struct Seen {
    std::string method;
    std::string path;
    std::string body;
    httplib::Headers headers;

    std::string header(const std::string& name) const {
        auto it = headers.find(name);  // httplib compares header names ignoring case
        return it == headers.end() ? std::string("<none>") : it->second;
    }
};

class LiveClientTest : public ::testing::Test {
protected:
    void SetUp() override { curlGlobalInit(); }

    // Serves every GET and POST under /v1 with `answer`, recording each request first.
    void serve(std::function<void(const httplib::Request&, httplib::Response&, int index)> answer) {
        auto handler = [this, answer](const httplib::Request& req, httplib::Response& res) {
            int index = 0;
            {
                std::lock_guard lock(mutex_);
                index = static_cast<int>(seen_.size());
                seen_.push_back({req.method, req.path, req.body, req.headers});
            }
            answer(req, res, index);
        };
        http_.server().Get("/v1/.*", handler);
        http_.server().Post("/v1/.*", handler);
        http_.start();
    }

    AdsAPIClient client(std::optional<std::int64_t> account = 42) {
        return AdsAPIClient(transport_, tokens_, account, http_.baseUrl() + "/v1", sleeper_.sleeper());
    }

    std::vector<Seen> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    LocalHttpServer http_;
    std::shared_ptr<CurlTransport> transport_ = std::make_shared<CurlTransport>();
    std::shared_ptr<test::FakeTokenProvider> tokens_ = std::make_shared<test::FakeTokenProvider>();
    RecordingSleeper sleeper_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
};

TEST_F(LiveClientTest, HeadersAndBodyArrive) {
    serve([](const httplib::Request& req, httplib::Response& res, int) {
        if (req.path == "/v1/me") {
            res.set_content(R"({"result": {"userId": 5, "orgId": 6}})", "application/json");
        } else {
            res.set_content(R"({"result": [{"id": 1, "text": "maps", "matchType": "EXACT"}]})", "application/json");
        }
    });

    EXPECT_EQ(client().me(), (Me{5, 6}));
    auto keywords = client().keywords(77);

    ASSERT_EQ(keywords.size(), 1u);
    EXPECT_EQ(keywords[0].text, "maps");
    auto requests = seen();
    ASSERT_EQ(requests.size(), 2u);

    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/v1/me");
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer token-1");
    EXPECT_EQ(requests[0].header("Accept"), "application/json");
    EXPECT_EQ(requests[0].header("X-AP-Context"), "<none>");
    EXPECT_EQ(requests[0].body, "");

    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].path, "/v1/keywords/query");
    EXPECT_EQ(requests[1].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[1].header("X-AP-Context"), "adAccountId=42");
    Json body = Json::parse(requests[1].body);
    EXPECT_EQ(body["filters"][0], (Json{{"field", "campaignId"}, {"operator", "EQUALS"}, {"value", 77}}));
    EXPECT_EQ(body["pagination"], (Json{{"offset", 0}, {"pageSize", 1000}, {"fetchTotalCount", true}}));
}

TEST_F(LiveClientTest, TooManyRequestsWithRetryAfterIsRetriedAndRateLimitPauses) {
    serve([](const httplib::Request&, httplib::Response& res, int index) {
        if (index == 0) {
            res.status = 429;
            res.set_header("Retry-After", "7");
            res.set_content(R"({"error": {"message": "slow down"}})", "application/json");
            return;
        }
        res.set_header("RateLimit-Remaining", "0");
        res.set_header("RateLimit-Reset", "3");
        res.set_content(R"({"result": {"acls": [{"adAccount": {"id": 9, "name": "Nine"}}]}})", "application/json");
    });

    auto acls = client(std::nullopt).acls();

    ASSERT_EQ(acls.size(), 1u);
    EXPECT_EQ(acls[0].adAccount.name, "Nine");
    EXPECT_EQ(seen().size(), 2u);
    EXPECT_EQ(sleeper_.waits(), (std::vector<double>{7, 3}));
}

TEST_F(LiveClientTest, PagedQueryFollowsTheTotalCount) {
    serve([](const httplib::Request& req, httplib::Response& res, int) {
        Json body = Json::parse(req.body);
        std::int64_t offset = body["pagination"]["offset"];
        Json rows = Json::array();
        std::int64_t count = offset == 0 ? 1000 : 234;
        for (std::int64_t i = 0; i < count; ++i) rows.push_back({{"id", offset + i + 1}, {"name", "group"}});
        res.set_content(Json{{"result", rows}, {"pagination", {{"offset", offset}, {"totalCount", 1234}}}}.dump(),
                        "application/json");
    });

    auto groups = client().adGroups(5);

    ASSERT_EQ(groups.size(), 1234u);
    EXPECT_EQ(groups.front().id, 1);
    EXPECT_EQ(groups.back().id, 1234);
    auto requests = seen();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(Json::parse(requests[1].body)["pagination"]["offset"], 1000);
}

TEST_F(LiveClientTest, RefusedConnectionIsRetriedOnReadsOnly) {
    // Take a free port, then close it again so nothing listens there.
    std::string deadBase;
    {
        LocalHttpServer closed;
        closed.start();
        deadBase = closed.baseUrl();
    }
    AdsAPIClient dead(transport_, tokens_, 42, deadBase + "/v1", sleeper_.sleeper());

    try {
        dead.campaigns(std::nullopt);
        ADD_FAILURE() << "expected a TransportError";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.kind, TransportError::Kind::cannotConnect);
    }
    EXPECT_EQ(sleeper_.waits(), (std::vector<double>{1, 2, 4, 8}));

    EXPECT_THROW(dead.request("POST", "/campaigns", JSONValue::Object{}, true, false), TransportError);
    EXPECT_EQ(sleeper_.waits().size(), 4u) << "a creation is never sent again";
}

}  // namespace
}  // namespace zentor
