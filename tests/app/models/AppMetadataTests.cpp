#include "Zentor/models/AppMetadata.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zentor::test {
namespace {

const std::vector<std::string> storefronts{"us", "gb", "de", "fr", "ca", "au"};

TEST(AppMetadata, ReadsTheFirstResultOfAnAnswer) {
    struct Case {
        const char* name;
        std::string body;
        std::optional<AppMetadata> expected;
    };
    const std::vector<Case> cases = {
        {"all fields, the small icon preferred",
         R"({"results":[{"trackName":"Alpha","artworkUrl100":"https://i.test/100.png","artworkUrl512":"https://i.test/512.png","bundleId":"com.a"}]})",
         AppMetadata{"Alpha", "https://i.test/100.png", std::string("com.a")}},
        {"only the large icon", R"({"results":[{"trackName":"Alpha","artworkUrl512":"https://i.test/512.png"}]})",
         AppMetadata{"Alpha", "https://i.test/512.png", std::nullopt}},
        {"an empty name is a name", R"({"results":[{"trackName":"","artworkUrl100":"https://i.test/1.png"}]})",
         AppMetadata{"", "https://i.test/1.png", std::nullopt}},
        {"other keys ignored",
         R"({"resultCount":1,"results":[{"trackName":"A","artworkUrl100":"https://i.test/1.png","price":0}]})",
         AppMetadata{"A", "https://i.test/1.png", std::nullopt}},
        {"first result without a name, even if a later one has one",
         R"({"results":[{"artworkUrl100":"https://i.test/1.png"},{"trackName":"B","artworkUrl100":"https://i.test/2.png"}]})",
         std::nullopt},
        {"no icon", R"({"results":[{"trackName":"A"}]})", std::nullopt},
        {"an invalid small icon is not replaced by the large one",
         R"({"results":[{"trackName":"A","artworkUrl100":"not a url","artworkUrl512":"https://i.test/512.png"}]})",
         std::nullopt},
        {"empty results", R"({"results":[]})", std::nullopt},
        {"no results key", R"({"errorMessage":"Invalid value"})", std::nullopt},
        {"a name that is not a text", R"({"results":[{"trackName":5,"artworkUrl100":"https://i.test/1.png"}]})",
         std::nullopt},
        {"not JSON", "<html>busy</html>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppMetadata::parse(toBytes(c.body)), c.expected);
    }
}

TEST(AppMetadata, TriesStorefrontsInOrderUntilOneAnswersUsefully) {
    ScriptedTransport transport;
    transport.respondJSON(200, R"({"results":[]})");
    transport.fail(TransportError::Kind::timedOut);
    transport.respondJSON(500, R"({"results":[{"trackName":"Drei","artworkUrl100":"https://i.test/3.png"}]})");
    const std::optional<AppMetadata> found = AppMetadata::lookup(transport, "123", storefronts, "https://store.test");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->name, "Drei");  // the name of the storefront that answered, whatever its status
    const std::vector<HTTPRequest> sent = transport.requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].url, "https://store.test/lookup?id=123&country=us");
    EXPECT_EQ(sent[1].url, "https://store.test/lookup?id=123&country=gb");
    EXPECT_EQ(sent[2].url, "https://store.test/lookup?id=123&country=de");
    EXPECT_EQ(sent[2].method, "GET");
    EXPECT_TRUE(sent[2].headers.empty());
    EXPECT_FALSE(sent[2].body.has_value());
}

TEST(AppMetadata, AnUnknownAppCostsExactlyOneRequestPerStorefront) {
    ScriptedTransport transport;
    transport.setFallback([](const HTTPRequest&) { return ScriptedTransport::jsonResponse(200, R"({"results":[]})"); });
    EXPECT_EQ(AppMetadata::lookup(transport, "999", storefronts, "https://store.test"), std::nullopt);
    EXPECT_EQ(transport.requestCount(), 6u);

    // An id that cannot form an address sends nothing at all.
    ScriptedTransport silent;
    EXPECT_EQ(AppMetadata::lookup(silent, "1 2", storefronts, "https://store.test"), std::nullopt);
    EXPECT_EQ(silent.requestCount(), 0u);
}

}  // namespace
}  // namespace zentor::test
