#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/support/CrashReportScrubber.h"

namespace zentor {
namespace {

namespace Scrubber = CrashReportScrubber;

struct ScrubCase {
    std::string input;
    std::string expected;
};

void expectScrubbed(const std::vector<ScrubCase>& cases, const std::string& home, const std::string& user) {
    for (const auto& c : cases) EXPECT_EQ(Scrubber::scrub(c.input, home, user), c.expected) << c.input;
}

TEST(CrashReportScrubberSteps, IdentifiersAndHeaders) {
    expectScrubbed(
        {
            {R"({"crashReporterKey" : "ABC-1", "hostName":"mac.local", "userID": 501})",
             R"({"crashReporterKey" : "<removed>", "hostName":"<removed>", "userID": 501})"},
            {R"({"sysctl":"a \"quoted\" value","other":"x"})", R"({"sysctl":"<removed>","other":"x"})"},
            {R"({"userName":"Jane Doe","owner" :  "x"})", R"({"userName":"user","owner" :  "user"})"},
            {"Hostname: janes-box\nSleep/Wake UUID: 1234\nAnonymous UUID:  X\nOS Version: 12",
             "Hostname:   <removed>\nSleep/Wake UUID:   <removed>\nAnonymous UUID:   <removed>\nOS Version: 12"},
        },
        "/nowhere", "");
}

TEST(CrashReportScrubberSteps, HomeAndUserFolders) {
    expectScrubbed(
        {
            {"/Users/jane/Library/x", "~/Library/x"},
            {"/Users/janet/x", "/Users/user/x"},
            {"at /Users/jane", "at ~"},
            {R"("path":"\/Users\/jane\/Library\/x")", R"("path":"~\/Library\/x")"},
            {R"("path":"\/Users\/bob\/x")", R"("path":"\/Users\/user\/x")"},
        },
        "/Users/jane/", "x");
    expectScrubbed(
        {
            {"/home/jane/.local/state/x.crash", "~/.local/state/x.crash"},
            {"/home/janet/src and /home/bob", "/home/user/src and /home/user"},
            {R"("\/home\/jane\/a" "\/home\/bob\/b")", R"("~\/a" "\/home\/user\/b")"},
        },
        "/home/jane", "x");
}

TEST(CrashReportScrubberSteps, UserName) {
    expectScrubbed(
        {
            {"/tmp/jo/x", "/tmp/user/x"},
            {R"({"name":"jo","name2":"jo"})", R"({"name":"user","name2":"user"})"},
            {R"({"name":"joanna"})", R"({"name":"joanna"})"},
            {"built by jo, not jojo", "built by user, not jojo"},
        },
        "/nowhere", "jo");
    expectScrubbed({{"/tmp/j/x j", "/tmp/j/x j"}}, "/nowhere", "j");
    // A name with pattern characters matches only itself.
    expectScrubbed({{"/tmp/a.b/x a+b axb", "/tmp/user/x a+b axb"}}, "/nowhere", "a.b");
}

TEST(CrashReportScrubberSecrets, EachIsGoneWhileTheBacktraceStays) {
    const std::string backtrace =
        "3   libzentor.so   0x00007f3a2b1c4d5e _ZN6zentor23KeychainCredentialStore4loadEv + 0x1c\n"
        "4   vantiro        0x000055555555a000 zentor::TokenProvider::token() const + 12\n"
        "5   libQt6Core.so.6 0x00007f00 QKeyEvent::key() (/usr/lib/x86_64-linux-gnu/libQt6Core.so.6)\n";
    const std::string jwt = "eyJhbGciOiJFUzI1NiJ9.eyJzdWIiOiJhYmMifQ.c2lnbmF0dXJlLWJ5dGVz";
    struct Case {
        std::string secretText;
        std::string mustBeGone;
    };
    const std::vector<Case> cases = {
        {"mail jane.doe+ads@example.co.uk now", "jane.doe+ads@example.co.uk"},
        {"token " + jwt, jwt},
        {"Authorization: Bearer abc.DEF-123_x", "abc.DEF-123_x"},
        {"sent bearer zyx987 along", "zyx987"},
        {"-----BEGIN EC PRIVATE KEY-----\nMHcCAQEEIB1\n-----END EC PRIVATE KEY-----", "MHcCAQEEIB1"},
        {"-----BEGIN PRIVATE KEY-----\nMIGHAgEAMBMG", "MIGHAgEAMBMG"},
        {R"({"access_token":"at-42","clientSecret" : "s\"x","apiKey":"k9"})", "at-42"},
        {R"({"clientSecret" : "s\"x"})", R"(s\"x)"},
        {R"({"apiKey":"k9"})", "k9"},
        {"password=hunter2", "hunter2"},
        {"X-Api-Key: 0123abcd", "0123abcd"},
        {"refresh_token = r-77", "r-77"},
        {"id 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08 end",
         "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"},
        {"blob QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0MjQy==", "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0MjQy"},
    };
    for (const auto& c : cases) {
        const std::string scrubbed = Scrubber::scrub(backtrace + c.secretText + "\n", "/home/jane", "jane");
        EXPECT_EQ(scrubbed.find(c.mustBeGone), std::string::npos) << scrubbed;
        EXPECT_NE(scrubbed.find("<removed>"), std::string::npos) << scrubbed;
        EXPECT_EQ(scrubbed.substr(0, backtrace.size()), backtrace) << scrubbed;
    }
}

TEST(CrashReportScrubberLength, CutAtACharacterBoundaryWithinTheLimit) {
    // Under the limit nothing changes; counted in UTF-16 code units.
    const std::string fits = std::string(199998, 'a') + "\U0001F600";
    EXPECT_EQ(Scrubber::scrub(fits, "/nowhere", ""), fits);

    const std::string over = std::string(200001, 'a');
    EXPECT_EQ(Scrubber::scrub(over, "/nowhere", "").size(), 200000u);

    // An emoji across the limit goes whole; one with a skin tone is not split either.
    const std::string across = std::string(199999, 'a') + "\U0001F600" + "b";
    EXPECT_EQ(Scrubber::scrub(across, "/nowhere", ""), std::string(199999, 'a'));
    const std::string toned = std::string(199997, 'a') + "\U0001F44B\U0001F3FD" + "b";
    const std::string cut = Scrubber::scrub(toned, "/nowhere", "");
    EXPECT_EQ(cut, std::string(199997, 'a'));
    EXPECT_TRUE(isValidUTF8(cut));
}

TEST(CrashReportScrubberJSONValue, OnlyTextValuesChange) {
    EXPECT_EQ(Scrubber::replaceJSONValue(R"({"k" :"a\\" , "k":{"x":1}, "k":2})", "k", "R"),
              R"({"k" :"R" , "k":{"x":1}, "k":2})");
    EXPECT_EQ(Scrubber::replaceJSONValue(R"({"name":"a.b","name":"axb"})", "name", "$1", std::string_view("a.b")),
              R"({"name":"$1","name":"axb"})");
}

}  // namespace
}  // namespace zentor
