#include "ZentorCore/api/SecretRedaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zentor;

namespace {

// Shaped like the client secrets the token provider signs: header, claims, signature.
const std::string signedSecret =
    "eyJhbGciOiJFUzI1NiIsImtpZCI6IktFWTEyMyJ9.eyJzdWIiOiJTRUFSQ0hBRFMuY2xpZW50LTEifQ.MEUCIQD-x_9zQ2s";

}  // namespace

TEST(SecretRedaction, ReplacesJWTShapedTextAndKeepsTheRest) {
    struct Case {
        std::string name;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"echoed form",
         "grant_type=client_credentials&client_id=SEARCHADS.c1&client_secret=" + signedSecret + "&scope=searchadsorg",
         "grant_type=client_credentials&client_id=SEARCHADS.c1&client_secret=[redacted]&scope=searchadsorg"},
        {"echoed JSON", R"({"error":"invalid_client","client_assertion":")" + signedSecret + R"("})",
         R"({"error":"invalid_client","client_assertion":"[redacted]"})"},
        {"two tokens", signedSecret + " and " + signedSecret, "[redacted] and [redacted]"},
        {"at the end of a sentence", "Rejected " + signedSecret + ".", "Rejected [redacted]."},
        {"more than three parts", "t=eyJhbGciOiJSU0EifQ.a.b.c.d;", "t=[redacted];"},
        {"glued to other text", "x" + signedSecret, "x[redacted]"},
        {"empty signature part", "eyJh..", "eyJh.."},
        {"two parts only", "eyJhbGciOiJFUzI1NiJ9.eyJzdWIiOiJ4In0 cut", "eyJhbGciOiJFUzI1NiJ9.eyJzdWIiOiJ4In0 cut"},
        {"host names and versions", "appleid.apple.com answered 1.2.3 for app.vantiro.Vantiro",
         "appleid.apple.com answered 1.2.3 for app.vantiro.Vantiro"},
        {"other text", "caf\xC3\xA9 eyJ", "caf\xC3\xA9 eyJ"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(redactSecrets(c.text), c.expected);
    }
}

TEST(SecretRedaction, ReplacesTheSecretsHeldByValueWhateverTheirShape) {
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> held;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"opaque bearer token",
         "<p>Authorization: Bearer a8F/3k+Qz9==</p>",
         {"a8F/3k+Qz9=="},
         "<p>Authorization: Bearer [redacted]</p>"},
        {"key quoted twice",
         "Invalid key sk_live_123 (sk_live_123)",
         {"sk_live_123"},
         "Invalid key [redacted] ([redacted])"},
        {"one secret begins another", "old tok-1 new tok-12", {"tok-1", "tok-12"}, "old [redacted] new [redacted]"},
        {"held and signed together", "k=sk_x t=" + signedSecret, {"sk_x"}, "k=[redacted] t=[redacted]"},
        {"an empty secret is passed over", "nothing to hide", {""}, "nothing to hide"},
        {"a secret not in the text", "nothing to hide", {"sk_y"}, "nothing to hide"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(redactSecrets(c.text, c.held), c.expected);
    }
}
