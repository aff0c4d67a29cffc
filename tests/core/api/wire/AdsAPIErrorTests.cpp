#include "ZentorCore/api/AdsAPIError.h"

#include <gtest/gtest.h>

using namespace zentor;

namespace {

const std::string forbiddenPrefix =
    "This account has no API access (a Basic account? or the API user lacks a role on it). Apple said: ";

}  // namespace

TEST(AdsAPIError, Descriptions) {
    struct Case {
        AdsAPIError error;
        std::string description;
    };
    std::vector<Case> cases{
        {AdsAPIError::api(400, "INVALID_REQUEST", "bad bid"), "Apple Ads API error 400 INVALID_REQUEST: bad bid"},
        {AdsAPIError::api(500, std::nullopt, "oops"), "Apple Ads API error 500: oops"},
        {AdsAPIError::api(404, std::nullopt, std::nullopt), "Apple Ads API error 404"},
        {AdsAPIError::api(400, std::nullopt, std::nullopt,
                          {APIErrorDetail{"E1", "m", std::nullopt}, APIErrorDetail{std::nullopt, "x", std::nullopt}}),
         "Apple Ads API error 400\n  - E1: m\n  - ?: x"},
        {AdsAPIError::api(400, "C", std::nullopt, {APIErrorDetail{"E2", std::nullopt, std::nullopt}}),
         "Apple Ads API error 400 C\n  - E2: "},
        {AdsAPIError::api(403, "NO_ROLE", "no role"), forbiddenPrefix + "no role"},
        {AdsAPIError::api(403, "NO_ROLE", std::nullopt), forbiddenPrefix + "NO_ROLE"},
        {AdsAPIError::api(403, std::nullopt, std::nullopt), forbiddenPrefix + "FORBIDDEN"},
        {AdsAPIError::decoding("bad path /x"), "Could not read API response: bad path /x"},
        {AdsAPIError::missingAdAccount(),
         "No ad account selected (pass --account or set adAccountId in credentials.json)."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.description(), c.description);
        EXPECT_STREQ(c.error.what(), c.description.c_str());
    }
}

TEST(AdsAPIError, StatusCodeOnlyForAPIErrors) {
    EXPECT_EQ(AdsAPIError::api(429, std::nullopt, std::nullopt).statusCode(), 429);
    EXPECT_EQ(AdsAPIError::decoding("x").statusCode(), std::nullopt);
    EXPECT_EQ(AdsAPIError::missingAdAccount().statusCode(), std::nullopt);
}

TEST(AdsAPIError, TooManyItems) {
    struct Case {
        const char* name;
        AdsAPIError error;
        bool expected;
    };
    std::vector<Case> cases{
        {"message on 400", AdsAPIError::api(400, std::nullopt, "Too many keywords in request"), true},
        {"same message on 500", AdsAPIError::api(500, std::nullopt, "Too many keywords in request"), false},
        {"detail code only",
         AdsAPIError::api(400, std::nullopt, std::nullopt,
                          {APIErrorDetail{"MAXIMUM_EXCEEDED", std::nullopt, std::nullopt}}),
         true},
        {"exceeds", AdsAPIError::api(400, std::nullopt, "exceeds the limit"), true},
        {"limit reached", AdsAPIError::api(400, std::nullopt, "limit reached"), false},
        {"code with underscore", AdsAPIError::api(200, "TOO_MANY_ITEMS", std::nullopt), true},
        {"bulk 200 without marker", AdsAPIError::api(200, "INVALID", "bad"), false},
        {"decoding", AdsAPIError::decoding("too many"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error.isTooManyItems(), c.expected);
    }
}

TEST(AdsAPIError, FromAppleErrorBody) {
    AdsAPIError error = AdsAPIError::fromResponse(
        400,
        toBytes(
            R"({"error": {"code": "INVALID_REQUEST", "message": "bad bid", "details": [{"code": "E1", "message": "m"}]}})"));
    EXPECT_EQ(error.kind(), AdsAPIError::Kind::api);
    EXPECT_EQ(error.code(), "INVALID_REQUEST");
    EXPECT_EQ(error.message(), "bad bid");
    ASSERT_EQ(error.details().size(), 1u);
    EXPECT_EQ(error.description(), "Apple Ads API error 400 INVALID_REQUEST: bad bid\n  - E1: m");
}

TEST(AdsAPIError, ADeeplyNestedDetailInfoIsDroppedNotFatal) {
    // A detail's free-form "info" nested far deeper than any real answer is read tolerantly:
    // the error keeps its code, message and detail, without the info, and the process lives.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    AdsAPIError error = AdsAPIError::fromResponse(
        400, toBytes(R"({"error": {"code": "INVALID_REQUEST", "message": "bad", "details": [{"code": "E1", "info": )" +
                     deep + "}]}}"));
    EXPECT_EQ(error.code(), "INVALID_REQUEST");
    EXPECT_EQ(error.message(), "bad");
    ASSERT_EQ(error.details().size(), 1u);
    EXPECT_EQ(error.details()[0].code, "E1");
    EXPECT_FALSE(error.details()[0].info);

    const std::string shallow = std::string(100, '[') + std::string(100, ']');
    AdsAPIError kept =
        AdsAPIError::fromResponse(400, toBytes(R"({"error": {"details": [{"info": )" + shallow + "}]}}"));
    ASSERT_EQ(kept.details().size(), 1u);
    EXPECT_TRUE(kept.details()[0].info);
}

TEST(AdsAPIError, FromTextBodies) {
    std::string page = "<html>" + std::string(10000, 'x') + "</html>";
    AdsAPIError html = AdsAPIError::fromResponse(502, toBytes(page));
    EXPECT_EQ(html.message(), page.substr(0, 300));
    EXPECT_EQ(html.description(), "Apple Ads API error 502: " + page.substr(0, 300));

    EXPECT_EQ(AdsAPIError::fromResponse(404, {}).description(), "Apple Ads API error 404");

    std::string jsonWithoutError = R"({"result": null, "note": ")" + std::string(400, 'y') + "\"}";
    EXPECT_EQ(AdsAPIError::fromResponse(500, toBytes(jsonWithoutError)).message(), jsonWithoutError.substr(0, 300));

    AdsAPIError binary = AdsAPIError::fromResponse(500, Bytes{0xff, 0xfe, 0x00});
    EXPECT_FALSE(binary.message());
    EXPECT_FALSE(binary.code());
    EXPECT_EQ(binary.description(), "Apple Ads API error 500");
}

TEST(AdsAPIError, TextBodyIsCutAtWholeCharacters) {
    // Each flag is one user-perceived character made of two code points (8 bytes).
    std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
    std::string body;
    for (int i = 0; i < 301; ++i) body += flag;
    std::string expected;
    for (int i = 0; i < 300; ++i) expected += flag;
    EXPECT_EQ(AdsAPIError::fromResponse(500, toBytes(body)).message(), expected);
}

// A server that echoes the request may quote a signed secret in any text of its error object
// or its plain body; none of it reaches the error, everything else does.
TEST(AdsAPIError, SignedSecretsInTheBodyAreRedacted) {
    const std::string secret = "eyJhbGciOiJFUzI1NiJ9.eyJzdWIiOiJjMSJ9.MEUCIQDsig_-nature";

    AdsAPIError envelope =
        AdsAPIError::fromResponse(401, toBytes(R"({"error": {"code": "UNAUTHORIZED", "message": "bad secret )" +
                                               secret + R"(", "details": [{"code": ")" + secret +
                                               R"(", "message": "client_assertion=)" + secret + R"( refused"}]}})"));
    EXPECT_EQ(envelope.message(), "bad secret [redacted]");
    ASSERT_EQ(envelope.details().size(), 1u);
    EXPECT_EQ(envelope.details()[0].code, "[redacted]");
    EXPECT_EQ(envelope.details()[0].message, "client_assertion=[redacted] refused");
    EXPECT_EQ(envelope.description(),
              "Apple Ads API error 401 UNAUTHORIZED: bad secret [redacted]\n  - [redacted]: "
              "client_assertion=[redacted] refused");

    // Redacted before the cut at 300 characters, so the text after the secret still fits.
    const std::string form = "client_secret=" + secret + "&" + std::string(250, 'x') + "&scope=searchadsorg";
    AdsAPIError text = AdsAPIError::fromResponse(400, toBytes(form));
    EXPECT_EQ(text.message(), "client_secret=[redacted]&" + std::string(250, 'x') + "&scope=searchadsorg");
    EXPECT_EQ(text.description().find("eyJ"), std::string::npos);
}
