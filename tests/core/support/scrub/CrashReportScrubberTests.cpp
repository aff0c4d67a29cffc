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
            {R"({"name":"jo","name2":"jo"})", R"({"name":"user","name2":"jo"})"},
            {R"({"name":"joanna"})", R"({"name":"joanna"})"},
        },
        "/nowhere", "jo");
    expectScrubbed({{"/tmp/j/x j", "/tmp/j/x j"}}, "/nowhere", "j");
    // A name with pattern characters matches only itself.
    expectScrubbed({{"/tmp/a.b/x a+b axb", "/tmp/user/x a+b axb"}}, "/nowhere", "a.b");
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
