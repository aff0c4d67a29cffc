#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/support/SupportClient.h"
#include "tools/support-sim/SupportSimServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zentor {
namespace {

using supportsim::AnswerFault;
using supportsim::ScheduledAnswer;
using supportsim::SupportSimOptions;
using supportsim::SupportSimServer;

const SupportEnvelope liveEnvelope{"1.2", "34", "Debian GNU/Linux 12", "INSTALL-1"};

SupportSimOptions answeringAlways(ScheduledAnswer answer) {
    SupportSimOptions options;
    options.always = answer;
    return options;
}

SupportSimOptions answeringAt(std::int64_t number, ScheduledAnswer answer) {
    SupportSimOptions options;
    // Requests are numbered from 1, so a key of 2 affects the second request and leaves the others
    // with the normal answer.
    options.scheduled[number] = answer;
    return options;
}

// A started stand-in and a client over the live transport.
struct LiveSupport {
    explicit LiveSupport(SupportSimOptions options = {}, double timeout = 10.0, bool finalSlash = false)
        : server(std::move(options)) {
        // The global set-up of curl comes before the transport is made. It runs for each instance,
        // so the code relies on repeated calls being allowed.
        curlGlobalInit();
        server.start();
        client = std::make_unique<SupportClient>(server.baseUrl() + (finalSlash ? "/" : ""),
                                                 std::make_shared<CurlTransport>(), timeout);
    }
    // Declared before the client, so the client is destroyed first and does not outlive the server
    // it talks to.
    SupportSimServer server;
    std::unique_ptr<SupportClient> client;
};

TEST(SupportClientLive, FeedbackReachesTheServiceAsCompactSortedJSON) {
    // The base URL ends in a slash here, yet the recorded path below must be /feedback with a
    // single one.
    LiveSupport live({}, 10.0, /*finalSlash=*/true);
    EXPECT_EQ(live.client->sendFeedback("  It works / mostly \n", " me@example.com ", liveEnvelope),
              SupportSendResult::sent("feedback-1"));

    const auto requests = live.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/feedback");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].header("content-type"), "application/json") << "names compare without regard to case";
    // A header that was not sent reads as empty text.
    EXPECT_EQ(requests[0].header("X-Not-Sent"), "");
    EXPECT_EQ(requests[0].body, R"({"appVersion":"1.2","build":"34","email":"me@example.com","installId":"INSTALL-1",)"
                                R"("message":"It works / mostly","os":"Debian GNU/Linux 12"})");
    EXPECT_EQ(requests[0].status, 200);
}

TEST(SupportClientLive, ACrashReportSeenBeforeIsADuplicate) {
    LiveSupport live;
    // A date without a time of day stands for midnight UTC, which appears in the body below as
    // 2026-03-05T00:00:00Z.
    const auto crashedAt = Days::parse("2026-03-05");
    ASSERT_TRUE(crashedAt);
    EXPECT_EQ(live.client->sendCrash("report", std::string("a.crash"), *crashedAt, liveEnvelope),
              SupportSendResult::sent("crash-1"));
    EXPECT_EQ(live.client->sendCrash("report", std::string("a.crash"), *crashedAt, liveEnvelope),
              SupportSendResult::duplicate());
    // Without an id every report is new.
    EXPECT_EQ(live.client->sendCrash("report", std::nullopt, std::nullopt, liveEnvelope),
              SupportSendResult::sent("crash-2"));
    EXPECT_EQ(live.client->sendCrash("report", std::nullopt, std::nullopt, liveEnvelope),
              SupportSendResult::sent("crash-3"));

    const auto requests = live.server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].body,
              R"({"appVersion":"1.2","build":"34","crashedAt":"2026-03-05T00:00:00Z","installId":"INSTALL-1",)"
              R"("os":"Debian GNU/Linux 12","report":"report","reportId":"a.crash"})");
    // Without an id the key itself is missing; it is not sent as null or as empty text.
    EXPECT_EQ(requests[2].body.find("reportId"), std::string::npos);
}

TEST(SupportClientLive, EveryAnswerOfTheTableOverTheWire) {
    struct Case {
        ScheduledAnswer answer;
        SupportSendResult expected;
    };
    // The second value is the status to answer with for serverError, 503 here; the other faults in
    // this table carry 0.
    const std::vector<Case> cases = {
        {{AnswerFault::tooMany, 0}, SupportSendResult::rateLimited()},
        {{AnswerFault::serverError, 503}, SupportSendResult::failed("The server answered 503.")},
        {{AnswerFault::created, 0}, SupportSendResult::failed("The server answered 201.")},
        {{AnswerFault::malformed, 0}, SupportSendResult::failed("Unexpected answer from the server.")},
    };
    for (const auto& c : cases) {
        // Each case starts its own server, so the two requests counted below belong to this case
        // alone.
        LiveSupport live(answeringAlways(c.answer));
        EXPECT_EQ(live.client->sendFeedback("hello", "me@example.com", liveEnvelope), c.expected);
        EXPECT_EQ(live.client->sendCrash("report", std::string("b.crash"), std::nullopt, liveEnvelope), c.expected);
        EXPECT_EQ(live.server.requests().size(), 2u);
    }
}

TEST(SupportClientLive, OnlyTheNthRequestIsAnsweredWrongly) {
    LiveSupport live(answeringAt(2, {AnswerFault::tooMany, 0}));
    EXPECT_EQ(live.client->sendFeedback("one", "me@example.com", liveEnvelope), SupportSendResult::sent("feedback-1"));
    EXPECT_EQ(live.client->sendFeedback("two", "me@example.com", liveEnvelope), SupportSendResult::rateLimited());
    // The refused request took no feedback number, so the third one gets feedback-2. The server
    // still records it, which is why three requests are listed below.
    EXPECT_EQ(live.client->sendFeedback("three", "me@example.com", liveEnvelope),
              SupportSendResult::sent("feedback-2"));
    const auto requests = live.server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].status, 429);
}

TEST(SupportClientLive, TheStandInAnsweringLate) {
    // Later than the client waits: the time-out decides, though the request arrived.
    {
        LiveSupport live(answeringAlways({AnswerFault::late, 60000}), /*timeout=*/0.2);
        EXPECT_EQ(live.client->sendFeedback("hello", "me@example.com", liveEnvelope),
                  SupportSendResult::failed("Could not reach the server."));
        // The client has already given up at this point. The server is stopped before its record
        // is read, and the request must be listed there although its sender got no answer.
        live.server.stop();
        EXPECT_EQ(live.server.requests().size(), 1u);
    }
    // Late, but within the time-out: the answer counts.
    {
        LiveSupport live(answeringAlways({AnswerFault::late, 50}), /*timeout=*/30.0);
        EXPECT_EQ(live.client->sendFeedback("hello", "me@example.com", liveEnvelope),
                  SupportSendResult::sent("feedback-1"));
    }
}

TEST(SupportSimAnswers, ABodyThatIsNotUTF8JSONIsRefused) {
    SupportSimServer server;
    server.start();
    curlGlobalInit();
    CurlTransport transport;
    // Each body is wrong in its own way: no JSON at all, a byte ff that cannot occur in UTF-8,
    // valid JSON that is an array and not an object, and nothing. They go straight through the
    // transport because the client builds its own JSON.
    for (const std::string& body :
         {std::string("not json"), std::string("{\"message\":\"\xff\"}"), std::string("[1]"), std::string()}) {
        HTTPRequest request;
        request.url = server.baseUrl() + "/feedback";
        request.method = "POST";
        request.headers = {{"Content-Type", "application/json"}};
        request.body = toBytes(body);
        EXPECT_EQ(transport.send(request).status, 400) << body;
    }
    // Refused requests are recorded too, so all four are counted.
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST(SupportSimAnswers, OptionsNameTheAnswers) {
    using supportsim::parseAnswerFault;
    EXPECT_EQ(parseAnswerFault("late=250"), (ScheduledAnswer{AnswerFault::late, 250}));
    EXPECT_EQ(parseAnswerFault("429"), (ScheduledAnswer{AnswerFault::tooMany, 0}));
    // Without a number, 5xx stands for 500; a number after the equals sign replaces it, as 502
    // does in the next check.
    EXPECT_EQ(parseAnswerFault("5xx"), (ScheduledAnswer{AnswerFault::serverError, 500}));
    EXPECT_EQ(parseAnswerFault("5xx=502"), (ScheduledAnswer{AnswerFault::serverError, 502}));
    EXPECT_EQ(parseAnswerFault("201"), (ScheduledAnswer{AnswerFault::created, 0}));
    EXPECT_EQ(parseAnswerFault("malformed"), (ScheduledAnswer{AnswerFault::malformed, 0}));
    // late needs a value, 404 is not a 5xx status, 429 takes no value, and unknown or empty names
    // are refused. The parser reports this with an empty result, while parseOptions below throws.
    for (const char* refused : {"late", "5xx=404", "429=1", "drop", ""})
        EXPECT_FALSE(parseAnswerFault(refused)) << refused;

    // The text after --at is a request number, a colon and a fault, so 3:5xx=503 makes the third
    // request fail with 503.
    const auto options = supportsim::parseOptions({"--port", "0", "--always", "late=10", "--at", "3:5xx=503"});
    EXPECT_EQ(options.always, (ScheduledAnswer{AnswerFault::late, 10}));
    EXPECT_EQ(options.scheduled.at(3), (ScheduledAnswer{AnswerFault::serverError, 503}));
    // Numbering starts at 1, so request 0 is an error, as are an option without its value and an
    // unknown option; none of them is silently ignored.
    EXPECT_THROW(supportsim::parseOptions({"--at", "0:429"}), supportsim::OptionError);
    EXPECT_THROW(supportsim::parseOptions({"--always"}), supportsim::OptionError);
    EXPECT_THROW(supportsim::parseOptions({"--colour", "red"}), supportsim::OptionError);
}

}  // namespace
}  // namespace zentor
