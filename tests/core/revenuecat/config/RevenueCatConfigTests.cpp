#include "ZentorCore/revenuecat/RevenueCatConfig.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "helpers/ScopedEnv.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace zentor {
namespace {

std::vector<std::string> keysOfDocument(const std::string& json) {
    return RevenueCatConfig::parse(toBytes(json)).apiKeys;
}

RevenueCatError::Kind configFailureOf(const std::string& json) {
    try {
        RevenueCatConfig::parse(toBytes(json));
    } catch (const RevenueCatError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "parse did not fail";
    return RevenueCatError::Kind::segmentUnavailable;
}

TEST(RevenueCatConfigShapes, ReadsEveryShapeInDocumentOrder) {
    struct Case {
        const char* json;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {R"({"keys":[{"apiKey":"sk_a"},{"apiKey":"sk_b"}]})", {"sk_a", "sk_b"}},
        {R"({"keys":[{"apiKey":"sk_a"},{"apiKey":"sk_a"}]})", {"sk_a", "sk_a"}},
        {R"({"keys":["sk_t",{"api_key":"sk_u"},{"key":"sk_k"}]})", {"sk_t", "sk_u", "sk_k"}},
        {R"({"keys":"sk_text","apiKey":"sk_top"})", {"sk_top"}},
        {R"({"api_key":"sk_snake"})", {"sk_snake"}},
        {R"(["sk_one"," \n"])", {"sk_one"}},
        {R"({"keys":[{"apiKey":{"key":"sk_inner"}}]})", {"sk_inner"}},
        {R"(["  sk_spaced key  "])", {"sk_spaced key"}},
        // Copied from a web page: no-break space, ideographic space, line and paragraph separators.
        {R"(["\u00a0sk_web\u3000", "sk_line\u2028", "\u2029\u00a0"])", {"sk_web", "sk_line"}},
        {R"({"keys":[["sk_nested"],{"apiKey":"sk_x"}, 5, null, true]})", {"sk_x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(keysOfDocument(c.json), c.keys) << c.json;
}

TEST(RevenueCatConfigShapes, FailsWithConfigOrNoKey) {
    EXPECT_EQ(configFailureOf("not json"), RevenueCatError::Kind::config);
    EXPECT_EQ(configFailureOf(R"("sk_bare")"), RevenueCatError::Kind::config);
    EXPECT_EQ(configFailureOf("12"), RevenueCatError::Kind::config);
    EXPECT_EQ(configFailureOf(R"({"key":"sk_top_level_key"})"), RevenueCatError::Kind::noKey);
    EXPECT_EQ(configFailureOf("[]"), RevenueCatError::Kind::noKey);
    EXPECT_EQ(configFailureOf(R"(["  ", "\n"])"), RevenueCatError::Kind::noKey);
    try {
        RevenueCatConfig::parse(toBytes("{oops"));
    } catch (const RevenueCatError& error) {
        EXPECT_EQ(error.description(), "revenuecat.json is not valid JSON.");
    }
}

TEST(RevenueCatConfigFile, LoadsFromTheConfigurationFolder) {
    TempDir dir;
    ScopedEnv env("ZENTOR_CONFIG_DIR", dir.path().string());
    EXPECT_EQ(RevenueCatConfig::defaultURL(), dir.path() / "revenuecat.json");
    try {
        RevenueCatConfig::load(RevenueCatConfig::defaultURL());
        ADD_FAILURE() << "a missing file must fail";
    } catch (const RevenueCatError& error) {
        EXPECT_EQ(error.kind(), RevenueCatError::Kind::noKey);
    }
    std::ofstream(dir.path() / "revenuecat.json") << R"({"keys":[{"apiKey":"sk_file"}]})";
    EXPECT_EQ(RevenueCatConfig::load(RevenueCatConfig::defaultURL()).apiKeys, std::vector<std::string>{"sk_file"});
}

TEST(RevenueCatErrorTexts, NameTheApplicationNotItsCodeName) {
    const std::vector<RevenueCatError> errors = {
        RevenueCatError::config("x"),
        RevenueCatError::unauthorized(403, "Forbidden"),
        RevenueCatError::api(500, "x"),
        RevenueCatError::decoding("x"),
        RevenueCatError::appNotFound("com.x"),
        RevenueCatError::segmentUnavailable("x"),
        RevenueCatError::noKey(),
        RevenueCatError::rateLimited(),
        RevenueCatError::attributionNotSetUp(),
    };
    for (const RevenueCatError& error : errors) {
        EXPECT_EQ(error.description().find("Zentor"), std::string::npos) << error.description();
    }
    EXPECT_EQ(RevenueCatError::decoding("x").description(),
              "RevenueCat sent an answer Vantiro could not read. Try again later.");
}

TEST(RevenueCatErrorTexts, SentencesAndDetails) {
    const auto forbidden = RevenueCatError::unauthorized(403, "Forbidden");
    EXPECT_EQ(forbidden.technicalDetails(), "HTTP 403: Forbidden");
    EXPECT_NE(forbidden.description().find("RevenueCat refused Vantiro's access."), std::string::npos);
    EXPECT_EQ(RevenueCatError::unauthorized(401, std::nullopt).technicalDetails(), "HTTP 401");
    EXPECT_EQ(RevenueCatError::api(404, std::nullopt).description(),
              "RevenueCat could not find this project or app. Check the mapping in Settings > RevenueCat.");
    EXPECT_EQ(RevenueCatError::api(418, std::nullopt).description(),
              "RevenueCat could not provide this data right now.");
    EXPECT_EQ(RevenueCatError::api(503, std::nullopt).description(),
              "RevenueCat is having problems right now. Try again in a few minutes.");
    EXPECT_EQ(RevenueCatError::api(400, "x").description(),
              "RevenueCat does not offer this Apple Ads breakdown for this project right now.");
    EXPECT_EQ(RevenueCatError::decoding("not JSON").technicalDetails(), "not JSON");
    EXPECT_EQ(RevenueCatError::appNotFound("com.x").description(),
              "No RevenueCat project has an App Store app with bundle id com.x.");
    EXPECT_EQ(RevenueCatError::noKey().description(),
              "No RevenueCat key found. Create a v2 secret API key (RevenueCat > Project settings > API keys > + New "
              "secret API key, v2, with read permission on charts & metrics) and save it as "
              "{\"keys\":[{\"apiKey\":\"sk_...\"}]} in ~/.config/zentor/revenuecat.json (mode 600).");
    EXPECT_EQ(RevenueCatError::rateLimited().technicalDetails(), RevenueCatError::rateLimited().description());
    EXPECT_EQ(RevenueCatError::segmentUnavailable("kw").description(), "RevenueCat does not offer this breakdown: kw");
}

}  // namespace
}  // namespace zentor
