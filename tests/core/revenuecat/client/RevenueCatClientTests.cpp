#include "ZentorCore/revenuecat/RevenueCatClient.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using test::ScriptedTransport;

struct ClientFixture {
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    RecordingSleeper sleeper;
    RevenueCatClient client(int maxRetries = 3) const {
        return RevenueCatClient::withAPIKey("sk_test_key", transport, "https://rc.test/v2", maxRetries, nullptr,
                                            const_cast<RecordingSleeper&>(sleeper).sleeper());
    }
};

RevenueCatError::Kind failureKind(const std::function<void()>& call) {
    try {
        call();
    } catch (const RevenueCatError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no RevenueCatError";
    return RevenueCatError::Kind::segmentUnavailable;
}

TEST(RevenueCatClientPipeline, SendsABearerGETAndReturnsTheBody) {
    ClientFixture f;
    f.transport->respondJSON(200, R"({"items":[{"id":"p1","name":"One"},{"id":"p2","name":3},{"name":"no id"}]})");
    EXPECT_EQ(f.client().projects(), (std::vector<RCProject>{{"p1", "One"}, {"p2", std::nullopt}}));
    const auto request = f.transport->requests().at(0);
    EXPECT_EQ(request.url, "https://rc.test/v2/projects?limit=100");
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.headers, (std::map<std::string, std::string>{{"Accept", "application/json"},
                                                                   {"Authorization", "Bearer sk_test_key"}}));
}

TEST(RevenueCatClientPipeline, WaitsOutRateLimitsWithTheComputedOrGivenWait) {
    struct Case {
        std::vector<std::optional<std::string>> retryAfter;
        std::vector<double> waits;
    };
    const Case cases[] = {
        {{std::nullopt, std::nullopt, std::nullopt}, {4, 8, 16}},
        {{"120", "-5", "2.5"}, {65, 0, 2.5}},
        {{"Wed, 21 Oct 2015 07:28:00 GMT", "inf", "nan"}, {4, 8, 16}},
    };
    for (const auto& c : cases) {
        ClientFixture f;
        for (const auto& value : c.retryAfter) {
            std::map<std::string, std::string> headers;
            if (value) headers["retry-after"] = *value;
            f.transport->respond(429, "", headers);
        }
        f.transport->respondJSON(200, R"({"items":[]})");
        EXPECT_TRUE(f.client().projects().empty());
        EXPECT_EQ(f.sleeper.waits(), c.waits);
        EXPECT_EQ(f.transport->requestCount(), 4u);
    }
}

TEST(RevenueCatClientPipeline, GivesUpAfterMaxRetries) {
    ClientFixture f;
    f.transport->repeat(4, test::answer(429, ""));
    EXPECT_EQ(failureKind([&] { f.client().projects(); }), RevenueCatError::Kind::rateLimited);
    EXPECT_EQ(f.sleeper.waits().size(), 3u);

    ClientFixture none;
    none.transport->respond(429);
    EXPECT_EQ(failureKind([&] { none.client(0).projects(); }), RevenueCatError::Kind::rateLimited);
    EXPECT_TRUE(none.sleeper.waits().empty());
}

TEST(RevenueCatClientPipeline, MapsStatusesToErrors) {
    ClientFixture f;
    f.transport->respondJSON(403, R"({"message":"Forbidden"})");
    try {
        f.client().projects();
        FAIL();
    } catch (const RevenueCatError& error) {
        EXPECT_EQ(error, RevenueCatError::unauthorized(403, "Forbidden"));
        EXPECT_EQ(error.technicalDetails(), "HTTP 403: Forbidden");
    }
    f.transport->respond(401, "<html>");
    f.transport->respond(404, "");
    f.transport->respondJSON(200, "[1");
    EXPECT_EQ(failureKind([&] { f.client().projects(); }), RevenueCatError::Kind::unauthorized);
    EXPECT_EQ(failureKind([&] { f.client().apps("p1"); }), RevenueCatError::Kind::api);
    EXPECT_EQ(failureKind([&] { f.client().projects(); }), RevenueCatError::Kind::decoding);
}

TEST(RevenueCatClientPipeline, RefusalsNeverShowTheKeyTheyQuote) {
    ClientFixture f;
    f.transport->respondJSON(401, R"({"message":"Invalid API key: sk_test_key"})");
    f.transport->respondJSON(500, R"({"message":"sk_test_key failed"})");
    for (const char* expected : {"HTTP 401: Invalid API key: [redacted]", "HTTP 500: [redacted] failed"}) {
        try {
            f.client().projects();
            ADD_FAILURE() << "no error";
        } catch (const RevenueCatError& error) {
            EXPECT_EQ(error.technicalDetails(), expected);
        }
    }
}

TEST(RevenueCatClientPipeline, FetchesTheCredentialForEveryAttempt) {
    ClientFixture f;
    int calls = 0;
    RevenueCatTokenSource source{"oauth", [&](std::stop_token) { return "access-" + std::to_string(++calls); }};
    RevenueCatClient client(source, f.transport, "https://rc.test/v2", 3, nullptr, f.sleeper.sleeper());
    f.transport->respond(429).respondJSON(200, "{}");
    client.projects();
    EXPECT_EQ(f.transport->requests().at(1).headers.at("Authorization"), "Bearer access-2");

    RevenueCatTokenSource failing{"oauth", [](std::stop_token) -> std::string { throw Error("signed out"); }};
    RevenueCatClient failingClient(failing, f.transport, "https://rc.test/v2", 3, nullptr, f.sleeper.sleeper());
    EXPECT_THROW(failingClient.projects(), Error);
    EXPECT_EQ(f.transport->requestCount(), 2u);
}

TEST(RevenueCatClientLists, FollowsNextPageLinksToTheEndOfTheList) {
    ClientFixture f;
    f.transport
        ->respondJSON(200, R"({"object":"list","items":[{"id":"a1"}],
            "next_page":"/v2/projects/proj%201/apps?limit=100&starting_after=a1","url":"/v2/projects/proj%201/apps"})")
        .respondJSON(200, R"({"object":"list","items":[{"id":"a2"}],
            "next_page":"/v2/projects/proj%201/apps?starting_after=a%2B2"})")
        .respondJSON(200, R"({"object":"list","items":[{"id":"a3","app_store":{"bundle_id":"com.late"}}],
            "next_page":null})");

    const auto apps = f.client().apps("proj 1");

    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[2].bundleId, "com.late");
    const auto requests = f.transport->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].url, "https://rc.test/v2/projects/proj%201/apps?limit=100&starting_after=a1");
    EXPECT_EQ(requests[2].url, "https://rc.test/v2/projects/proj%201/apps?starting_after=a%2B2");
    EXPECT_EQ(requests[2].headers.at("Authorization"), "Bearer sk_test_key");
}

TEST(RevenueCatClientLists, RefusesNextPageLinksThatLeadElsewhereOrRepeat) {
    // The key goes with every request, so a link to another host or path is never followed.
    const char* links[] = {
        "https://elsewhere.test/v2/projects?starting_after=p1",
        "//elsewhere.test/v2/projects?starting_after=p1",
        "/v2/projects/p1/apps?starting_after=p1",
        "/v2/projects",
    };
    for (const char* link : links) {
        SCOPED_TRACE(link);
        ClientFixture f;
        f.transport->respondDocument(200, {{"items", {{{"id", "p1"}}}}, {"next_page", link}});
        EXPECT_EQ(failureKind([&] { f.client().projects(); }), RevenueCatError::Kind::decoding);
        EXPECT_EQ(f.transport->requestCount(), 1u);
    }
    ClientFixture f;
    for (int i = 0; i < 3; ++i)
        f.transport->respondJSON(200, R"({"items":[{"id":"p1"}],"next_page":"/v2/projects?starting_after=p1"})");
    EXPECT_EQ(failureKind([&] { f.client().projects(); }), RevenueCatError::Kind::decoding);
    EXPECT_EQ(f.transport->requestCount(), 2u);
}

TEST(RevenueCatClientLists, ReadsAppsAndTheirBundleIds) {
    ClientFixture f;
    f.transport->respondJSON(200, R"({"items":[
        {"id":"a1","name":"A","type":"app_store","app_store":{"bundle_id":"com.a"},"bundle_id":"com.b"},
        {"id":"a2","app_store":{},"apple":{"bundle_id":"com.c"},"bundle_id":"com.b"},
        {"id":"a3","app_store":"text","apple":{"bundle_id":"com.c"}},
        {"id":"a4","bundle_id":5}]})");
    const auto apps = f.client().apps("proj 1");
    ASSERT_EQ(apps.size(), 4u);
    EXPECT_EQ(apps[0], (RCApp{"a1", "A", "app_store", "com.a"}));
    EXPECT_EQ(apps[1].bundleId, "com.b");
    EXPECT_EQ(apps[2].bundleId, "com.c");
    EXPECT_FALSE(apps[3].bundleId);
    EXPECT_EQ(f.transport->requests().at(0).url, "https://rc.test/v2/projects/proj%201/apps?limit=100");

    f.transport->respondJSON(200, R"({"items":[{"id":"p"}, 5]})");
    EXPECT_TRUE(f.client().projects().empty());
}

TEST(RevenueCatClientLists, RefusesPathsThatLeaveTheAPI) {
    ClientFixture f;
    EXPECT_EQ(failureKind([&] { f.client().apps(".."); }), RevenueCatError::Kind::decoding);
    EXPECT_EQ(failureKind([&] { f.client().apps(""); }), RevenueCatError::Kind::decoding);
    EXPECT_EQ(f.transport->requestCount(), 0u);
    f.transport->respondJSON(200, "{}");
    f.client().apps("a/../b");
    EXPECT_EQ(f.transport->requests().at(0).url, "https://rc.test/v2/projects/a%2F..%2Fb/apps?limit=100");
}

TEST(RevenueCatClientFindApp, SearchesKeysProjectsAndAppsInOrder) {
    ClientFixture f;
    EXPECT_EQ(failureKind([&] {
                  RevenueCatClient::findApp("com.x", {}, {}, f.transport, "https://rc.test/v2", f.sleeper.sleeper());
              }),
              RevenueCatError::Kind::noKey);

    // Key A: listing fails; key B: no match. The first failure wins over appNotFound.
    f.transport->respond(500).respondJSON(200, R"({"items":[{"id":"p"}]})").respondJSON(200, R"({"items":[]})");
    EXPECT_EQ(failureKind([&] {
                  RevenueCatClient::findApp("com.x", {"sk_a", "sk_b"}, {}, f.transport, "https://rc.test/v2",
                                            f.sleeper.sleeper());
              }),
              RevenueCatError::Kind::api);

    f.transport->respondJSON(200, R"({"items":[{"id":"p"}]})")
        .respondJSON(200, R"({"items":[{"id":"x","app_store":{"bundle_id":"com.Y"}}]})");
    EXPECT_EQ(failureKind([&] {
                  RevenueCatClient::findApp("com.x", {"sk_a"}, {}, f.transport, "https://rc.test/v2",
                                            f.sleeper.sleeper());
              }),
              RevenueCatError::Kind::appNotFound);

    f.transport->respondJSON(200, R"({"items":[{"id":"p"}]})")
        .respondJSON(200, R"({"items":[{"id":"x","app_store":{"bundle_id":"com.Y"}}]})");
    std::map<std::string, RevenueCatTokenSource> sources{
        {"oauth", {"oauth", [](std::stop_token) { return std::string("t"); }}}};
    const auto found =
        RevenueCatClient::findApp("COM.y", {"oauth"}, sources, f.transport, "https://rc.test/v2", f.sleeper.sleeper());
    EXPECT_EQ(found.app.id, "x");
    EXPECT_EQ(found.project.id, "p");
    EXPECT_EQ(found.client.tokenSource().id, "oauth");
}

}  // namespace
}  // namespace zentor
