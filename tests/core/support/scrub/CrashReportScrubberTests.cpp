#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/support/CrashReportScrubber.h"

#include <gtest/gtest.h>

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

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
            // Any other key holding the name as a whole word loses it too; "jojo" is another word.
            {R"({"name":"jo","name2":"jo","name3":"jojo"})", R"({"name":"user","name2":"user","name3":"jojo"})"},
            {R"({"name":"joanna"})", R"({"name":"joanna"})"},
        },
        "/nowhere", "jo");
    expectScrubbed({{"/tmp/j/x j", "/tmp/j/x j"}}, "/nowhere", "j");
    // A name with pattern characters matches only itself.
    expectScrubbed({{"/tmp/a.b/x a+b axb", "/tmp/user/x a+b axb"}}, "/nowhere", "a.b");
}

// What a report may hold that lets someone reach or act as the user. Each line must go while
// the backtrace around it survives whole: mangled symbols, offsets, addresses and paths.
TEST(CrashReportScrubberPrivateData, EachCaseGoesWhileTheBacktraceStays) {
    const std::string backtrace =
        "/usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6(_ZN7QWidget5eventEP6QEventAndAVeryLongTail123+0x2f) "
        "[0x7f3a9c2b1e4d]\n"
        "./vantiro(_ZN6zentor18CrashReportScanner4findERKNSt10filesystem7__cxx114pathE+0x1c) [0x55d0c3a1b2c4]\n"
        "/opt/vantiro/lib/libzentorcore.so(+0x1a2b3c) [0x00007f3a9c2b1e4d0000000000000000]\n"
        "zentor::KeychainCredentialStore::load() const\n"
        "Binary Images:\n"
        "0x000055d0c3a00000 build-id 3f2a9c1e5b7d4a6c8e0f1a2b3c4d5e6f70819203 /opt/vantiro/bin/vantiro\n";
    struct Case {
        std::string secret;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"reply to jane.doe+vantiro@mail.example.co.uk now", "reply to <removed> now"},
        {"/home/jane/.local/state/app", "~/.local/state/app"},
        {"/home/bob/src/x and \\/home\\/bob\\/y", "/home/user/src/x and \\/home\\/user\\/y"},
        {"signed in as janed on janed-laptop", "signed in as user on user-laptop"},
        {"token eyJhbGciOiJFUzI1NiJ9.eyJzdWIiOiIxMjMifQ.c2lnbmF0dXJl end", "token <removed> end"},
        {"Authorization: Bearer abc.def-ghi_jkl", "Authorization: <removed>"},
        {"sent Bearer abc.def-ghi_jkl", "sent Bearer <removed>"},
        {"-----BEGIN EC PRIVATE KEY-----\nMHcCAQEEIB\n-----END EC PRIVATE KEY-----", "<removed>"},
        {R"({"apiKey" : "k-1\"2", "client_secret":"s"})", R"({"apiKey" : "<removed>", "client_secret":"<removed>"})"},
        // A value runs over the words after it, up to the next name and separator.
        {"X-Api-Key: abc123 and password=hunter2&next=1", "X-Api-Key: <removed> password=<removed>&next=1"},
        {"password = correct horse battery", "password = <removed>"},
        {"password: correct horse battery\nnext line", "password: <removed>\nnext line"},
        {"access_token: ya29", "access_token: <removed>"},
        // Padded base64 ends in "=" without being a name: the value still runs to the line's end.
        {"token: abc123 def456=", "token: <removed>"},
        {"token: abc123 def456= ghi789==", "token: <removed>"},
        {"api_key=abc123= next=1", "api_key=<removed> next=1"},
        {"secret = abc next = 1 key=def== and=2", "secret = <removed> next = 1 key=<removed> and=2"},
        // An authorization header goes whole, whatever its scheme and however its value reads.
        {"Authorization: Basic YWxpY2U6aHVudGVyMg==", "Authorization: <removed>"},
        {R"(Proxy-Authorization: Digest username="alice", realm="x@example.org", nonce="dcd98b", response="6629fa")",
         "Proxy-Authorization: <removed>"},
        {"authorization: AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/iam/aws4_request, "
         "SignedHeaders=host, Signature=5d672d79",
         "authorization: <removed>"},
        {"id 4f1c2b9e8d7a6f5e4d3c2b1a0f9e8d7c here", "id <removed> here"},
        {"blob QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0NTY3== here", "blob <removed> here"},
        // Standard base64 holds "/": the key goes whole, not as pieces too short to judge.
        {"blob QUJDREVGR0hJSktM/TU5PUFFSU1RV+VldYWVo0/NTY3OAo= here", "blob <removed> here"},
        {"reply to jane.doe%40mail.example.com now", "reply to <removed> now"},
        {"mailto:Jane%2BDoe%40example.org?subject=x", "mailto:<removed>?subject=x"},
    };
    for (const auto& c : cases) {
        const std::string scrubbed = Scrubber::scrub(backtrace + c.secret + "\n" + backtrace, "/home/jane", "janed");
        EXPECT_EQ(scrubbed, backtrace + c.expected + "\n" + backtrace) << c.secret;
    }
    // A block that the length limit cut short goes to the end of the text.
    EXPECT_EQ(Scrubber::scrub(backtrace + "cut -----BEGIN PRIVATE KEY-----\nMIGHAgEAMBMG", "/home/jane", "janed"),
              backtrace + "cut <removed>");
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

    // The cut beside an emoji: one ending exactly at the limit stays; a family joined by
    // zero-width joiners across the limit goes whole.
    const std::string endsAtLimit = std::string(199998, 'a') + "\U0001F600" + "b";
    EXPECT_EQ(Scrubber::scrub(endsAtLimit, "/nowhere", ""), std::string(199998, 'a') + "\U0001F600");
    const std::string family = std::string(199995, 'a') + "\U0001F468\u200D\U0001F469\u200D\U0001F467" + "b";
    EXPECT_EQ(Scrubber::scrub(family, "/nowhere", ""), std::string(199995, 'a'));
}

TEST(CrashReportScrubberStop, AStoppedScrubGivesNothing) {
    std::stop_source stop;
    EXPECT_EQ(Scrubber::scrub("/home/jane/x", "/home/jane", "jane", stop.get_token()), "~/x");
    stop.request_stop();
    EXPECT_EQ(Scrubber::scrub("/home/jane/x", "/home/jane", "jane", stop.get_token()), std::nullopt);
}

TEST(CrashReportScrubberFileName, OnlyTheUserAndAddressesGoSoThatNamesStayApart) {
    const std::vector<ScrubCase> cases = {
        {"Vantiro-2026-06-15-110000-alice-4242.crash", "Vantiro-2026-06-15-110000-user-4242.crash"},
        {"Vantiro-2026-06-15-110000-1234567.crash", "Vantiro-2026-06-15-110000-1234567.crash"},
        // An address takes the characters around it that an address may hold.
        {"report-alice%40example.org-7.crash", "<removed>"},
        {"malice-1.crash", "malice-1.crash"},
    };
    for (const auto& c : cases) EXPECT_EQ(Scrubber::scrubFileName(c.input, "alice"), c.expected) << c.input;
}

TEST(CrashReportScrubberJSONValue, OnlyTextValuesChange) {
    EXPECT_EQ(Scrubber::replaceJSONValue(R"({"k" :"a\\" , "k":{"x":1}, "k":2})", "k", "R"),
              R"({"k" :"R" , "k":{"x":1}, "k":2})");
    EXPECT_EQ(Scrubber::replaceJSONValue(R"({"name":"a.b","name":"axb"})", "name", "$1", std::string_view("a.b")),
              R"({"name":"$1","name":"axb"})");
}

}  // namespace
}  // namespace zentor
