/*
 * Follows the support client from the request it builds to the result it returns. Request and
 * answer tests script a transport, send feedback or a crash report, and compare the recorded
 * request or the SupportSendResult. The race tests control both sides of a call, the transport and
 * the sleeper that serves as its time-out, so that a chosen side finishes first and the other can
 * be seen to stop. Two of them use the curl transport against a local HTTP server. The rules for
 * reply addresses and the base URL are checked directly on SupportConfig.
 */
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/support/SupportClient.h"
#include "ZentorCore/support/SupportConfig.h"
#include "helpers/AlternateSignalStack.h"
#include "helpers/LocalHttpServer.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

using test::ScriptedTransport;

const SupportEnvelope supportEnvelope{"1.2", "7", "Debian GNU/Linux 12", "INSTALL-1"};

// A sleeper whose time-out never comes on its own: it waits until the race stops it and
// remembers that it was stopped.
struct StoppableSleeper {
    // Held by shared pointer because the returned sleeper captures its own copy of the pointer.
    // The flag therefore outlives a temporary StoppableSleeper, as in clientOver, and a test can
    // still read it after the call.
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
    Sleeper sleeper() const {
        return [stopped = stopped](double, std::stop_token stop) {
            std::mutex mutex;
            std::condition_variable_any wake;
            std::unique_lock lock(mutex);
            // The predicate is never true, so only the stop token can end the wait; a stop
            // requested beforehand ends it at once. The _any variant is needed because
            // std::condition_variable has no wait that takes a token.
            wake.wait(lock, stop, [] { return false; });
            stopped->store(true);
            throw CancelledError();
        };
    }
};

// A sleeper whose time-out has already passed.
Sleeper expiredSleeper() {
    // Returning normally means that the time has run out, whereas a stopped sleeper throws
    // CancelledError.
    return [](double, std::stop_token) {};
}

// A transport that never answers on its own: it waits for its stop and remembers it.
class SilentTransport : public HTTPTransport {
public:
    HTTPResponse send(const HTTPRequest&, std::stop_token stop) override {
        // Counted before the wait, so a test can tell a transfer that began and was stopped from
        // one that never began.
        ++sends;
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        wake.wait(lock, stop, [] { return false; });
        stopped = true;
        throw CancelledError();
    }
    // Both members are atomic because the race may run send on a thread other than the one that
    // reads them.
    std::atomic<int> sends{0};
    std::atomic<bool> stopped{false};
};

SupportClient clientOver(std::shared_ptr<HTTPTransport> transport,
                         std::string base = "https://support.example.com/v1") {
    // The sleeper here never expires by itself, so the ten seconds have no effect and tests using
    // this helper do not depend on timing.
    return SupportClient(std::move(base), std::move(transport), 10.0, StoppableSleeper().sleeper());
}

// A request without a body reads as empty text, so a comparison fails with a readable difference
// instead of touching an empty optional.
std::string bodyText(const HTTPRequest& request) { return request.body ? toString(*request.body) : std::string(); }

TEST(SupportClientRequest, FeedbackIsPostedAsCompactSortedJSONWithOneHeader) {
    // Both spellings of the base must lead to the same URL; the final slash must not produce
    // /v1//feedback.
    for (const std::string base : {"https://support.example.com/v1", "https://support.example.com/v1/"}) {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->respond(200, R"({"ok":true,"id":"F-1"})");
        const auto result =
            clientOver(transport, base).sendFeedback("  It lost /tmp/a \"b\"\n", " me@example.org ", supportEnvelope);
        EXPECT_EQ(result, SupportSendResult::sent("F-1"));
        ASSERT_EQ(transport->requestCount(), 1u);
        const HTTPRequest request = transport->requests().front();
        EXPECT_EQ(request.url, "https://support.example.com/v1/feedback") << base;
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.headers, (std::map<std::string, std::string>{{"Content-Type", "application/json"}}));
        // Comparing the raw text pins the form as well as the content: sorted keys, no spaces
        // between tokens, message and address trimmed, inner quotes escaped and slashes left
        // unescaped.
        EXPECT_EQ(bodyText(request),
                  R"({"appVersion":"1.2","build":"7","email":"me@example.org","installId":"INSTALL-1",)"
                  R"("message":"It lost /tmp/a \"b\"","os":"Debian GNU/Linux 12"})");
    }
}

TEST(SupportClientRequest, CrashBodyLeavesOutAbsentIdAndDate) {
    auto transport = std::make_shared<ScriptedTransport>();
    transport->respond(200, R"({"ok":true})").respond(200, R"({"ok":true})");
    const SupportClient client = clientOver(transport, "http://127.0.0.1:9/");
    // An empty report is still sent, unlike an empty feedback message. An accepted answer without
    // an id gives a sent result with empty text.
    EXPECT_EQ(client.sendCrash("", std::nullopt, std::nullopt, supportEnvelope), SupportSendResult::sent(""));
    // The time is 09:30:00.750 UTC and the body below has 09:30:00Z, so the fraction is dropped
    // and not rounded up to the next second.
    const TimePoint crashedAt = std::chrono::sys_days(std::chrono::year(2025) / 3 / 1) + std::chrono::hours(9) +
                                std::chrono::minutes(30) + std::chrono::milliseconds(750);
    client.sendCrash("Thread 0 /usr/bin/x", "a.crash", crashedAt, supportEnvelope);

    const auto requests = transport->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, "http://127.0.0.1:9/crash");
    EXPECT_EQ(bodyText(requests[0]),
              R"({"appVersion":"1.2","build":"7","installId":"INSTALL-1","os":"Debian GNU/Linux 12","report":""})");
    EXPECT_EQ(bodyText(requests[1]),
              R"({"appVersion":"1.2","build":"7","crashedAt":"2025-03-01T09:30:00Z","installId":"INSTALL-1",)"
              R"("os":"Debian GNU/Linux 12","report":"Thread 0 /usr/bin/x","reportId":"a.crash"})");
    // Reading the body back must give an equal payload, so a key that was left out has to return
    // as nullopt and not as empty text.
    EXPECT_EQ(CrashPayload::fromJson(ScriptedTransport::bodyJSON(requests[0])),
              CrashPayload("", std::nullopt, std::nullopt, supportEnvelope));
    EXPECT_EQ(FeedbackPayload::fromJson(FeedbackPayload("m", "e@x.io", supportEnvelope).toJson()),
              FeedbackPayload("m", "e@x.io", supportEnvelope));
}

TEST(SupportClientRequest, MessagesAndReportsAreCutByCharacters) {
    auto transport = std::make_shared<ScriptedTransport>();
    transport->respond(200, R"({"ok":true})").respond(200, R"({"ok":true})");
    const SupportClient client = clientOver(transport);

    // A waving hand with a skin tone is two code points and one character.
    std::string message;
    // One character more than the 4000 that are kept. A cut after 4000 code points would leave
    // only 2000 hands, and a cut by bytes fewer still.
    for (int i = 0; i < 4001; ++i) message += "\U0001F44B\U0001F3FD";
    client.sendFeedback(message, "me@example.org", supportEnvelope);
    const std::string sent = ScriptedTransport::bodyJSON(transport->requests()[0])["message"];
    EXPECT_EQ(graphemeCount(sent), 4000u);
    // One hand takes 8 bytes, as 32008 / 4001 = 8, so the expected text is the first 8 * 4000 =
    // 32000 bytes. This shows that the start is kept and that the cut does not split a character.
    EXPECT_EQ(sent, message.substr(0, message.size() / 4001 * 4000));

    // With one-byte letters, bytes and characters agree, so size() is enough here: 200001 go in
    // and 200000 remain.
    client.sendCrash(std::string(200001, 'x'), std::nullopt, std::nullopt, supportEnvelope);
    const std::string report = ScriptedTransport::bodyJSON(transport->requests()[1])["report"];
    EXPECT_EQ(report.size(), 200000u);
}

TEST(SupportClientRequest, EmptyMessageOrRefusedAddressSendsNothing) {
    struct Case {
        std::string message, email, expected;
    };
    const std::string badAddress = "Please enter a valid e-mail address so we can reply.";
    // The message is checked before the address: with both empty, the complaint is about the
    // message. White space alone counts as empty.
    const std::vector<Case> cases = {
        {" \n\t ", "me@example.org", "The message is empty."},
        {"", "", "The message is empty."},
        {"Hello", "", badAddress},
        {"Hello", "me.example.org", badAddress},
        {"Hello", "me@example", badAddress},
        {"Hello", "me @example.org", badAddress},
    };
    for (const auto& c : cases) {
        // No answer is scripted, because a refused call must return before it reaches the
        // transport.
        auto transport = std::make_shared<ScriptedTransport>();
        EXPECT_EQ(clientOver(transport).sendFeedback(c.message, c.email, supportEnvelope),
                  SupportSendResult::failed(c.expected))
            << c.message << " / " << c.email;
        EXPECT_EQ(transport->requestCount(), 0u);
    }
}

TEST(SupportReplyAddress, AcceptsTrimmedAddressesOfTheRightShape) {
    const std::string local64(64, 'a');
    // The domain letters fill what is left of the limit: 64 + 1 + 185 + 4 = 254. This is the
    // longest accepted length, and the same address with one more letter is refused below.
    const std::string at254 = local64 + "@" + std::string(254 - 64 - 1 - 4, 'b') + ".org";
    ASSERT_EQ(at254.size(), 254u);
    // An accepted address needs text before a single @ and, after it, a full stop with text on
    // both sides. In a@... the middle full stop is the separator and the outer two count as text,
    // while me@.org has nothing before its only one. A no-break space is refused like a plain one.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"  me@example.org \n", "me@example.org"},
        {"first.last@mail.example.co", "first.last@mail.example.co"},
        {"jörg@exämple.de", "jörg@exämple.de"},
        {"a@b.c", "a@b.c"},
        {"a@...", "a@..."},  // full stops are allowed inside the runs
        {at254, at254},
        {at254 + "g", std::nullopt},
        {"", std::nullopt},
        {"me", std::nullopt},
        {"@example.org", std::nullopt},
        {"me@", std::nullopt},
        {"me@example.", std::nullopt},
        {"me@.org", std::nullopt},
        {"me@@example.org", std::nullopt},
        {"me@ex@ample.org", std::nullopt},
        {"m e@example.org", std::nullopt},
        {"me@exam\u00A0ple.org", std::nullopt},
        {"<me@example.org>", std::nullopt},
        {"me,you@example.org", std::nullopt},
        {"\"me\"@example.org", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(SupportConfig::normalizedReplyEmail(text), expected) << text;
}

TEST(SupportClientAnswer, StatusAndBodyDecideTheResult) {
    const std::string unexpected = "Unexpected answer from the server.";
    struct Case {
        int status;
        std::string body;
        SupportSendResult expected;
    };
    // Status 429 decides whatever the body says, and other codes than 200 fail even with a good
    // body, as 201 shows. For 200, duplicate outranks ok, so duplicate true with ok false is still
    // a duplicate. The ok value must be the JSON true, not "true" or 1, and an id that is not
    // text, such as 42, is treated as absent.
    const std::vector<Case> cases = {
        {429, "", SupportSendResult::rateLimited()},
        {429, R"({"ok":true})", SupportSendResult::rateLimited()},
        {200, R"({"ok":true})", SupportSendResult::sent("")},
        {200, R"({"ok": true, "id": 42})", SupportSendResult::sent("")},
        {200, R"({"ok": true, "id": "R-9"})", SupportSendResult::sent("R-9")},
        {200, R"({"duplicate": true, "ok": true})", SupportSendResult::duplicate()},
        {200, R"({"duplicate": true, "ok": false})", SupportSendResult::duplicate()},
        {200, R"({"duplicate": false, "ok": false})", SupportSendResult::failed(unexpected)},
        {200, R"({"ok": "true"})", SupportSendResult::failed(unexpected)},
        {200, R"({"ok": 1})", SupportSendResult::failed(unexpected)},
        {200, R"([{"ok": true}])", SupportSendResult::failed(unexpected)},
        {200, "", SupportSendResult::failed(unexpected)},
        {200, "<html>", SupportSendResult::failed(unexpected)},
        {201, R"({"ok":true})", SupportSendResult::failed("The server answered 201.")},
        {500, "", SupportSendResult::failed("The server answered 500.")},
    };
    for (const auto& c : cases) {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->respond(c.status, c.body);
        EXPECT_EQ(clientOver(transport).sendCrash("r", std::nullopt, std::nullopt, supportEnvelope), c.expected)
            << c.status << " " << c.body;
    }
}

TEST(SupportClientAnswer, TransportFailureIsUnreachable) {
    auto transport = std::make_shared<ScriptedTransport>();
    // The transport's error must come back as a failed result; it must not escape from
    // sendFeedback as an exception.
    transport->fail(TransportError::Kind::cannotConnect);
    EXPECT_EQ(clientOver(transport).sendFeedback("Hi", "me@example.org", supportEnvelope),
              SupportSendResult::failed("Could not reach the server."));
}

TEST(SupportClientRace, TimeOutFirstStopsTheTransfer) {
    auto transport = std::make_shared<SilentTransport>();
    // This transport waits for a stop and gives no answer, so the call can return only if the
    // expired time-out also stops the transfer.
    const SupportClient client("https://support.example.com", transport, 10.0, expiredSleeper());
    EXPECT_EQ(client.sendFeedback("Hi", "me@example.org", supportEnvelope),
              SupportSendResult::failed("Could not reach the server."));
    // The transfer was started exactly once, although the time-out had already passed.
    EXPECT_EQ(transport->sends.load(), 1);
    EXPECT_TRUE(transport->stopped.load());
}

TEST(SupportClientRace, AnswerFirstStopsTheTimer) {
    auto transport = std::make_shared<ScriptedTransport>();
    transport->respond(200, R"({"ok":true,"id":"x"})");
    const StoppableSleeper timer;
    const SupportClient client("https://support.example.com", transport, 10.0, timer.sleeper());
    EXPECT_EQ(client.sendFeedback("Hi", "me@example.org", supportEnvelope), SupportSendResult::sent("x"));
    // The sleeper sets this flag just before it throws, so reading it here relies on the timer
    // having finished when sendFeedback returns.
    EXPECT_TRUE(timer.stopped->load());
}

// Answers at once, noting whether the thread it runs on has an alternate signal stack.
class StackNotingTransport : public HTTPTransport {
public:
    HTTPResponse send(const HTTPRequest&, std::stop_token) override {
        hadStack = test::hasAlternateSignalStack();
        return HTTPResponse{200, {}, toBytes(R"({"ok":true,"id":"x"})")};
    }
    std::atomic<bool> hadStack{false};
};

TEST(SupportClientRace, BothThreadsOfTheRaceHaveAnAlternateSignalStack) {
    auto transport = std::make_shared<StackNotingTransport>();
    std::atomic<bool> timerHadStack{false};
    const SupportClient client("https://support.example.com", transport, 10.0,
                               [&](double seconds, std::stop_token stop) {
                                   timerHadStack = test::hasAlternateSignalStack();
                                   StoppableSleeper().sleeper()(seconds, stop);
                               });
    EXPECT_EQ(client.sendFeedback("Hi", "me@example.org", supportEnvelope), SupportSendResult::sent("x"));
    EXPECT_TRUE(transport->hadStack.load());
    EXPECT_TRUE(timerHadStack.load());
}

TEST(SupportClientRace, CallersStopEndsTheCallAsAFailure) {
    auto transport = std::make_shared<SilentTransport>();
    const StoppableSleeper timer;
    const SupportClient client("https://support.example.com", transport, 10.0, timer.sleeper());
    std::stop_source stop;
    // The stop is requested before the call begins. Transport and timer both wait for a stop, so
    // the caller's token has to reach them or the call would never return.
    stop.request_stop();
    EXPECT_EQ(client.sendCrash("r", std::nullopt, std::nullopt, supportEnvelope, stop.get_token()),
              SupportSendResult::failed("Could not reach the server."));
    EXPECT_TRUE(timer.stopped->load());
}

TEST(SupportClientRace, LiveServerAnsweringLateIsUnreachable) {
    // These three are declared before the server and so destroyed after it, because the handler
    // refers to them and may still be running while the server shuts down.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    test::LocalHttpServer http;
    http.server().Post("/crash", [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        // The answer is held back until the test has its result, so the time-out wins on a fast
        // machine as well as on a slow one.
        released.wait(lock, [&] { return release; });
        response.set_content(R"({"ok":true})", "application/json");
    });
    http.start();
    // No sleeper is passed, so the client's default one has to measure the 0.2 seconds.
    const SupportClient client(http.baseUrl(), std::make_shared<CurlTransport>(), 0.2);
    EXPECT_EQ(client.sendCrash("r", std::nullopt, std::nullopt, supportEnvelope),
              SupportSendResult::failed("Could not reach the server."));
    {
        // Setting the flag under the mutex means the handler cannot miss the wake-up between its
        // check and its wait. Without the release the handler would stay blocked.
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
}

TEST(SupportClientRace, LiveServerAnswerIsRead) {
    test::LocalHttpServer http;
    std::string received;
    http.server().Post("/feedback", [&](const httplib::Request& request, httplib::Response& response) {
        received = request.body;
        response.set_content(R"({"ok":true,"id":"live"})", "application/json");
    });
    http.start();
    // The slash is added on purpose: the request must still arrive at /feedback, the only route
    // set up here.
    const SupportClient client(http.baseUrl() + "/", std::make_shared<CurlTransport>(), 10.0);
    EXPECT_EQ(client.sendFeedback("Hi", "me@example.org", supportEnvelope), SupportSendResult::sent("live"));
    EXPECT_EQ(nlohmann::json::parse(received)["message"], "Hi");
}

TEST(SupportConfigBaseURL, OverrideIsTakenOnlyWhenSafe) {
    // A lookup that finds nothing gives the built-in address, to which the refused values below
    // must fall back. Only its scheme is checked, so the test does not depend on the rest of the
    // address.
    const std::string builtIn = SupportConfig::baseURL([](const char*) { return std::nullopt; });
    EXPECT_EQ(builtIn.rfind("https://", 0), 0u);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://127.0.0.1:8123/", "http://127.0.0.1:8123/"},
        {"https://support.example.com/api", "https://support.example.com/api"},
        {"http://support.example.com/api", builtIn},
        {"ftp://127.0.0.1/", builtIn},
        {"", builtIn},
    };
    for (const auto& [value, expected] : cases) {
        const auto lookup = [&](const char* name) -> std::optional<std::string> {
            // Only the expected variable has a value, so a lookup under another name would return
            // the built-in address and fail the accepted cases.
            if (std::string(name) == SupportConfig::baseURLVariable) return value;
            return std::nullopt;
        };
        EXPECT_EQ(SupportConfig::baseURL(lookup), expected) << value;
    }
    EXPECT_FALSE(SupportConfig::email().empty());
}

}  // namespace
}  // namespace zentor
