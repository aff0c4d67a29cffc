#include "ClientTestSupport.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using test::ClientTest;
using test::expectAdsAPIError;

class AccountsTest : public ClientTest {};

TEST_F(AccountsTest, MeAndAclsAreUnscopedGets) {
    transport->respondJSON(200, R"({"result": {"userId": "17", "orgId": 99}})");
    transport->respondJSON(200, R"({"result": {"acls": []}, "pagination": null})");

    EXPECT_EQ(client.me(), (Me{17, 99}));
    EXPECT_TRUE(client.acls().empty());

    auto requests = transport->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, "https://ads.example.test/v1/me");
    EXPECT_EQ(requests[1].url, "https://ads.example.test/v1/acls");
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_FALSE(request.body.has_value());
        EXPECT_FALSE(request.headers.contains("X-AP-Context")) << "a client with an account must not send it here";
    }
}

TEST_F(AccountsTest, AclsKeepTheAnswersOrderAndWorkWithoutAnAccount) {
    transport->respondJSON(200, R"({"result": {"acls": [
        {"adAccount": {"id": 3, "name": "Three"}, "roles": ["Admin"]},
        {"adAccount": {"id": "1"}},
        {"adAccount": {"id": 3, "name": "Three"}, "roles": "not a list"}
    ]}})");

    auto acls = client.with(std::nullopt).acls();

    ASSERT_EQ(acls.size(), 3u);
    EXPECT_EQ(acls[0].adAccount.id, 3);
    EXPECT_EQ(acls[0].roles, (std::vector<std::string>{"Admin"}));
    EXPECT_EQ(acls[1].adAccount.id, 1);
    EXPECT_EQ(acls[2].adAccount.id, 3);
    EXPECT_FALSE(acls[2].roles.has_value());
}

TEST_F(AccountsTest, UnreadableAnswersAreDecodingErrors) {
    struct Case {
        const char* name;
        const char* body;
        bool me;
    };
    const std::vector<Case> cases{
        {"acls without result", R"({"data": {"acls": []}})", false},
        {"acl entry without account id", R"({"result": {"acls": [{"adAccount": {"name": "x"}}]}})", false},
        {"acl entry without account", R"({"result": {"acls": [{"roles": []}]}})", false},
        {"acls result of the wrong shape", R"({"result": []})", false},
        {"pagination that is not an object", R"({"result": {"acls": []}, "pagination": 5})", false},
        {"me that is not an object", R"({"result": "me"})", true},
        {"me not JSON", "Service Unavailable", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport->respondJSON(200, c.body);
        AdsAPIError error = expectAdsAPIError([&] {
            if (c.me) {
                client.me();
            } else {
                client.acls();
            }
        });
        EXPECT_EQ(error.kind(), AdsAPIError::Kind::decoding);
        EXPECT_EQ(error.description().rfind("Could not read API response: ", 0), 0u);
    }
}

}  // namespace
}  // namespace zentor
