/*
 * Checks requestHeadProgress, which judges the bytes received so far as a head that needs more,
 * one that has ended, or one that can never become valid. A listener can therefore call it again
 * as bytes arrive, and a malformed verdict may come well before the blank line.
 */
#include "ZentorCore/revenuecat/LoopbackRequestHead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentor {
namespace {

TEST(LoopbackRequestHead, TellsAWholeHeadFromAPartOneAndFromOneThatCannotBe) {
    using enum RequestHeadProgress;
    struct Case {
        const char* name;
        std::string received;
        RequestHeadProgress progress;
    };
    const std::string line = "GET /revenuecat/callback?state=s.1 HTTP/1.1\r\n";
    // The cases with a NUL inside pass their length, 11 and 17 bytes, because a std::string made
    // from a plain literal would end at the first NUL. A lone CR at the end is still incomplete,
    // but the same CR followed by X is malformed. A tab in a header value is allowed.
    const std::vector<Case> cases = {
        {"nothing yet", "", incomplete},
        {"the request line only", line, incomplete},
        {"a header without its line end", line + "Host: 127.0.0.1:1", incomplete},
        {"a CR whose LF is still on its way", line + "Host: 127.0.0.1:1\r\n\r", incomplete},
        {"ended by a blank line", line + "Host: 127.0.0.1:1\r\nUser-Agent: a\tb\r\n\r\n", complete},
        {"a body after the blank line is not looked at", line + "\r\n\xff\x16\n", complete},
        {"line ends of LF alone", "GET / HTTP/1.1\nHost: 127.0.0.1:1\n\n", malformed},
        {"one bare LF among CR LF", line + "Host: 127.0.0.1:1\n\r\n", malformed},
        {"a CR without its LF", line + "Host: 127.0.0.1:1\rX", malformed},
        {"a TLS client hello", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), malformed},
        {"UTF-8 in the request line", "GET /caf\xc3\xa9 HTTP/1.1\r\n", malformed},
        {"a NUL byte", std::string("GET /\0 HTTP/1.1\r\n", 17), malformed},
        {"DEL", "GET /\x7f HTTP/1.1\r\n", malformed},
    };
    for (const Case& c : cases) EXPECT_EQ(requestHeadProgress(c.received), c.progress) << c.name;
}

}  // namespace
}  // namespace zentor
