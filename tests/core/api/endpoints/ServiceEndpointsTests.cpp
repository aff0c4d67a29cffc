#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/AppStoreLookup.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/api/TokenProvider.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

using Environment = std::map<std::string, std::string>;

ServiceEndpoints endpointsFor(const Environment& environment) {
    return ServiceEndpoints::current([&](const char* name) -> std::optional<std::string> {
        auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        return found->second;
    });
}

const ServiceEndpoints builtIn{std::string(AdsAPIClient::defaultBaseURL), TokenProvider::defaultTokenURL,
                               AppStoreLookup::defaultBaseURL};

TEST(ServiceEndpoints, WithoutOverridesApplesAddressesAreUsed) {
    EXPECT_EQ(endpointsFor({}), builtIn);
    EXPECT_EQ(builtIn.apiBaseURL, "https://api.ads.apple.com/v1");
    EXPECT_EQ(builtIn.tokenURL, "https://appleid.apple.com/auth/oauth2/token");
    EXPECT_EQ(builtIn.appStoreLookupURL, "https://itunes.apple.com");
}

TEST(ServiceEndpoints, EachVariableReplacesOnlyItsOwnAddress) {
    const ServiceEndpoints endpoints = endpointsFor({
        {"ZENTOR_API_BASE_URL", "http://127.0.0.1:8080/v1"},
        {"ZENTOR_TOKEN_URL", "http://localhost:8080/auth/oauth2/token"},
        {"ZENTOR_APPSTORE_LOOKUP_URL", "http://[::1]:8080"},
    });
    EXPECT_EQ(endpoints.apiBaseURL, "http://127.0.0.1:8080/v1");
    EXPECT_EQ(endpoints.tokenURL, "http://localhost:8080/auth/oauth2/token");
    EXPECT_EQ(endpoints.appStoreLookupURL, "http://[::1]:8080");

    EXPECT_EQ(endpointsFor({{"ZENTOR_TOKEN_URL", "https://auth.example.com/token"}}),
              (ServiceEndpoints{builtIn.apiBaseURL, "https://auth.example.com/token", builtIn.appStoreLookupURL}));
    EXPECT_EQ(endpointsFor({{"ZENTOR_APPSTORE_LOOKUP_URL", "http://127.0.0.1:9/"}}),
              (ServiceEndpoints{builtIn.apiBaseURL, builtIn.tokenURL, "http://127.0.0.1:9"}));
}

TEST(ServiceEndpoints, OnlyHttpsOrLoopbackHttpIsAccepted) {
    struct Case {
        const char* value;
        std::optional<std::string> accepted;  // nothing: the built-in address stays
    };
    const std::vector<Case> cases{
        // plain http to this machine
        {"http://127.0.0.1:4000/v1", "http://127.0.0.1:4000/v1"},
        {"http://127.255.3.9/v5", "http://127.255.3.9/v5"},
        {"http://localhost:4000", "http://localhost:4000"},
        {"HTTP://LocalHost:4000/v1", "HTTP://LocalHost:4000/v1"},
        {"http://[::1]:4000/v1", "http://[::1]:4000/v1"},
        {"http://[0:0:0:0:0:0:0:1]/v1", "http://[0:0:0:0:0:0:0:1]/v1"},
        {"http://127.0.0.1:4000/v1/", "http://127.0.0.1:4000/v1"},
        {"http://127.0.0.1:4000/", "http://127.0.0.1:4000"},
        // https anywhere
        {"https://api.example.com/v5", "https://api.example.com/v5"},
        {"https://10.0.0.2:8443", "https://10.0.0.2:8443"},
        // plain http elsewhere: never
        {"http://api.example.com/v1", std::nullopt},
        {"http://10.0.0.2:4000/v1", std::nullopt},
        {"http://128.0.0.1/v1", std::nullopt},
        {"http://[::2]/v1", std::nullopt},
        {"http://[::ffff:8.8.8.8]/v1", std::nullopt},
        {"http://localhost.example.com/v1", std::nullopt},
        {"http://127.0.0.1.example.com/v1", std::nullopt},
        {"http://127.0.0.1@example.com/v1", std::nullopt},
        {"http://user:pw@localhost/v1", std::nullopt},
        {"http://2130706433/v1", std::nullopt},
        // not an address
        {"", std::nullopt},
        {"127.0.0.1:4000", std::nullopt},
        {"ftp://127.0.0.1/v1", std::nullopt},
        {"file:///tmp/x", std::nullopt},
        {"http://", std::nullopt},
        {"http:///v1", std::nullopt},
        {"http://:4000/v1", std::nullopt},
        {"http://127.0.0.1:/v1", std::nullopt},
        {"http://127.0.0.1:0/v1", std::nullopt},
        {"http://127.0.0.1:65536/v1", std::nullopt},
        {"http://127.0.0.1:+80/v1", std::nullopt},
        {"http://127.0.0.1:80x/v1", std::nullopt},
        {"http://[::1/v1", std::nullopt},
        {"http://[::1]x/v1", std::nullopt},
        {"http://[127.0.0.1]/v1", std::nullopt},
        {"http://127.0.0.1/v1?x=1", std::nullopt},
        {"http://127.0.0.1/v1#top", std::nullopt},
        {"http://127.0.0.1/v 1", std::nullopt},
        {" http://127.0.0.1/v1", std::nullopt},
        {"http://127.0.0.1/v1\n", std::nullopt},
        {"http://bücher.example/v1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ServiceEndpoints::acceptedOverride(c.value, true), c.accepted);
        // Through the environment, a refused value leaves Apple's address in place.
        const ServiceEndpoints endpoints = endpointsFor({{"ZENTOR_API_BASE_URL", c.value}});
        EXPECT_EQ(endpoints.apiBaseURL, c.accepted.value_or(builtIn.apiBaseURL));
        EXPECT_EQ(endpoints.tokenURL, builtIn.tokenURL);
    }
}

TEST(ServiceEndpoints, TheTokenAddressIsKeptExactly) {
    // It is posted to as given; only the bases get paths appended.
    EXPECT_EQ(endpointsFor({{"ZENTOR_TOKEN_URL", "http://127.0.0.1:5/token/"}}).tokenURL, "http://127.0.0.1:5/token/");
    EXPECT_EQ(endpointsFor({{"ZENTOR_API_BASE_URL", "http://127.0.0.1:5/v1//"}}).apiBaseURL, "http://127.0.0.1:5/v1");
}

TEST(ServiceEndpoints, ReadsTheProcessEnvironmentByDefault) {
    ASSERT_EQ(setenv("ZENTOR_APPSTORE_LOOKUP_URL", "http://127.0.0.1:7777", 1), 0);
    ASSERT_EQ(setenv("ZENTOR_API_BASE_URL", "http://example.com/v1", 1), 0);
    const ServiceEndpoints endpoints = ServiceEndpoints::current();
    unsetenv("ZENTOR_APPSTORE_LOOKUP_URL");
    unsetenv("ZENTOR_API_BASE_URL");
    EXPECT_EQ(endpoints.appStoreLookupURL, "http://127.0.0.1:7777");
    EXPECT_EQ(endpoints.apiBaseURL, builtIn.apiBaseURL);
}

}  // namespace
}  // namespace zentor
