#include "ZentorCore/platform/CurlTransport.h"
#include "helpers/LocalHttpServer.h"
#include "helpers/RawSocketServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zentor {
namespace {

using namespace std::chrono_literals;
using test::LocalHttpServer;
using test::RawSocketServer;

// What the server saw of one request.
struct SeenRequest {
    std::string method;
    std::string path;
    std::string body;
    std::multimap<std::string, std::string> headers;  // as httplib parsed them
    int remotePort = 0;

    std::optional<std::string> header(const std::string& name) const {
        for (const auto& [key, value] : headers) {
            if (asciiEqualIgnoringCase(key, name)) return value;
        }
        return std::nullopt;
    }

    static bool asciiEqualIgnoringCase(const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
                return false;
            }
        }
        return true;
    }
};

// A local server that records every request and answers from a route table.
class CurlTransportTest : public ::testing::Test {
protected:
    void SetUp() override { curlGlobalInit(); }

    // Records the request under every method, then lets `answer` fill the response.
    void serve(std::function<void(const httplib::Request&, httplib::Response&)> answer) {
        auto handler = [this, answer](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                seen_.push_back({req.method, req.path, req.body,
                                 std::multimap<std::string, std::string>(req.headers.begin(), req.headers.end()),
                                 req.remote_port});
            }
            answer(req, res);
        };
        const char* pattern = ".*";
        http_.server().Get(pattern, handler);
        http_.server().Post(pattern, handler);
        http_.server().Put(pattern, handler);
        http_.server().Patch(pattern, handler);
        http_.server().Delete(pattern, handler);
        http_.start();
    }

    std::vector<SeenRequest> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    std::string url(const std::string& path) const { return http_.baseUrl() + path; }

    std::mutex mutex_;
    std::vector<SeenRequest> seen_;
    LocalHttpServer http_;  // its handlers use the members above
    // Destroyed first, so its kept-alive connections close before the server stops.
    CurlTransport transport_{{.connectTimeout = 5s, .idleTimeout = 5s}};
};

TEST_F(CurlTransportTest, GetReturnsStatusBodyAndLowerCasedHeaders) {
    serve([](const httplib::Request&, httplib::Response& res) {
        res.status = 200;
        res.set_header("X-Request-ID", "req-42");
        res.set_content(R"({"data":[]})", "application/json");
    });

    HTTPResponse response = transport_.send({.url = url("/api/v5/campaigns")});

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(toString(response.body), R"({"data":[]})");
    EXPECT_EQ(response.headers.count("content-type"), 1u);
    EXPECT_EQ(response.headers.count("Content-Type"), 0u);
    EXPECT_EQ(response.header("CONTENT-TYPE"), "application/json");
    EXPECT_EQ(response.headers.at("x-request-id"), "req-42");
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].path, "/api/v5/campaigns");
}

TEST_F(CurlTransportTest, EveryStatusIsAnAnswerAndRedirectsAreNotFollowed) {
    serve([](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/moved") {
            res.set_redirect("/elsewhere");
        } else if (req.path == "/missing") {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        } else {
            res.status = 500;
            res.set_content("broken", "text/plain");
        }
    });

    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    for (const Case& c :
         std::vector<Case>{{"/failing", 500, "broken"}, {"/missing", 404, "no such thing"}, {"/moved", 302, ""}}) {
        SCOPED_TRACE(c.path);
        HTTPResponse response = transport_.send({.url = url(c.path)});
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(toString(response.body), c.body);
    }
    HTTPResponse moved = transport_.send({.url = url("/moved")});
    EXPECT_EQ(moved.header("Location"), "/elsewhere");
    for (const SeenRequest& request : seen()) EXPECT_NE(request.path, "/elsewhere");
}

TEST_F(CurlTransportTest, SendsMethodHeadersAndBodyAsGiven) {
    serve([](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });

    const std::string large(200'000, 'x');
    struct Case {
        std::string method;
        std::optional<std::string> body;
        std::optional<std::string> contentLength;  // what the server must see, absent for none
    };
    const std::vector<Case> cases = {
        {"GET", std::nullopt, std::nullopt},
        {"DELETE", std::nullopt, std::nullopt},
        {"POST", std::nullopt, "0"},
        {"POST", R"({"campaignId":7})", "16"},
        {"PUT", R"({"name":"Spring"})", "17"},
        {"PATCH", "{}", "2"},
        {"DELETE", "[1,2]", "5"},
        {"POST", large, "200000"},
    };
    const std::map<std::string, std::string> headers = {
        {"Authorization", "Bearer secret-token"},
        {"X-AP-Context", "orgId=12345"},
        {"Accept", "application/json"},
    };

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.method + " with " + (c.body ? std::to_string(c.body->size()) + " bytes" : "no body"));
        HTTPRequest request{.url = url("/r" + std::to_string(i)), .method = c.method, .headers = headers};
        if (c.body) request.body = toBytes(*c.body);

        HTTPResponse response = transport_.send(request);

        EXPECT_EQ(response.status, 200);
        auto all = seen();
        ASSERT_EQ(all.size(), i + 1);
        const SeenRequest& got = all.back();
        EXPECT_EQ(got.method, c.method);
        EXPECT_EQ(got.body, c.body.value_or(""));
        EXPECT_EQ(got.header("Content-Length"), c.contentLength);
        EXPECT_EQ(got.header("Transfer-Encoding"), std::nullopt);
        for (const auto& [name, value] : headers) EXPECT_EQ(got.header(name), value) << name;
        // Nothing the caller did not ask for labels the body or holds it back.
        EXPECT_EQ(got.header("Content-Type"), std::nullopt);
        EXPECT_EQ(got.header("Expect"), std::nullopt);
    }
}

TEST_F(CurlTransportTest, ReusesTheConnectionForTheNextRequest) {
    serve([](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });

    transport_.send({.url = url("/first")});
    transport_.send({.url = url("/second")});

    auto all = seen();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].remotePort, all[1].remotePort);
}

TEST_F(CurlTransportTest, ManyThreadsSendAtOnce) {
    serve([](const httplib::Request& req, httplib::Response& res) {
        res.set_content("answer to " + req.get_param_value("id"), "text/plain");
    });

    constexpr int kThreads = 8;
    constexpr int kRequestsEach = 20;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRequestsEach; ++r) {
                std::string id = std::to_string(t) + "-" + std::to_string(r);
                HTTPResponse response = transport_.send({.url = url("/echo?id=" + id)});
                EXPECT_EQ(toString(response.body), "answer to " + id);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(seen().size(), std::size_t{kThreads * kRequestsEach});
}

// Header handling the friendly server above never shows: an interim answer before the final
// one, padded values, a repeated field.
TEST(CurlTransportHeaders, KeepsOnlyTheFinalAnswersHeadersTrimmedAndJoined) {
    curlGlobalInit();
    RawSocketServer server([](RawSocketServer::Connection& connection) {
        connection.readRequestHead();
        connection.write(
            "HTTP/1.1 100 Continue\r\n"
            "X-Interim: yes\r\n"
            "\r\n"
            "HTTP/1.1 200 OK\r\n"
            "Content-Length: 2\r\n"
            "X-Padded: \t  spaced value  \r\n"
            "Set-Cookie: a=1\r\n"
            "set-cookie: b=2\r\n"
            "Connection: close\r\n"
            "\r\n"
            "ok");
        connection.close();
    });
    CurlTransport transport;

    HTTPResponse response = transport.send({.url = server.baseUrl() + "/"});

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(toString(response.body), "ok");
    const std::map<std::string, std::string> expected = {
        {"content-length", "2"},
        {"x-padded", "spaced value"},
        {"set-cookie", "a=1, b=2"},
        {"connection", "close"},
    };
    EXPECT_EQ(response.headers, expected);
}

// httplib drops fields with empty values, so this looks at the bytes that arrive.
TEST(CurlTransportHeaders, SendsGivenContentTypeAndEmptyValues) {
    curlGlobalInit();
    std::promise<std::string> head;
    std::once_flag once;
    RawSocketServer server([&](RawSocketServer::Connection& connection) {
        std::string received = connection.readRequestHead();
        std::call_once(once, [&] { head.set_value(received); });
        connection.write("HTTP/1.1 204 No Content\r\n\r\n");
        connection.close();
    });
    CurlTransport transport;

    HTTPResponse response = transport.send({.url = server.baseUrl() + "/",
                                            .method = "POST",
                                            .headers = {{"Content-Type", "application/json"}, {"X-Empty", ""}},
                                            .body = toBytes("{}")});

    EXPECT_EQ(response.status, 204);
    std::string received = head.get_future().get();
    EXPECT_NE(received.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << received;
    EXPECT_NE(received.find("\r\nX-Empty:\r\n"), std::string::npos) << received;
}

constexpr const char* kSecret = "top-secret-value";

// Ways for no answer to arrive, each with the kind and sentence callers see.
TEST(CurlTransportErrors, FailuresMapToTheirKindWithoutRevealingTheRequest) {
    curlGlobalInit();
    using Kind = TransportError::Kind;
    const std::map<Kind, std::string> sentences = {
        {Kind::timedOut, "The request timed out."},
        {Kind::connectionLost, "The network connection was lost."},
        {Kind::cannotConnect, "Could not connect to the server."},
    };
    struct Case {
        std::string name;
        RawSocketServer::Handler handler;  // when set, the request goes to a raw server running it
        std::string url;                   // otherwise here
        std::function<void(HTTPRequest&)> adjust;
        Kind kind;
    };
    // libcurl averages the speed over the last few seconds, so a stall right after body bytes
    // moved takes that much longer to notice; the stalls here move none to keep the suite short.
    auto withoutBody = [](HTTPRequest& r) {
        r.method = "GET";
        r.body.reset();
    };
    const std::string refused = "http://127.0.0.1:" + std::to_string(test::unusedLocalPort()) + "/";
    const std::vector<Case> cases = {
        {"refused port", nullptr, refused, nullptr, Kind::cannotConnect},
        {"closed without an answer",
         [](RawSocketServer::Connection& c) {
             c.readRequestHead();
             c.close();
         },
         "", nullptr, Kind::connectionLost},
        {"closed in the middle of the body",
         [](RawSocketServer::Connection& c) {
             c.readRequestHead();
             c.write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npartial");
             c.close();
         },
         "", nullptr, Kind::connectionLost},
        {"stalled after the request",
         [](RawSocketServer::Connection& c) { c.readRequestHead(); },  // says nothing, stays open
         "", withoutBody, Kind::timedOut},
        {"stalled after the headers",
         [](RawSocketServer::Connection& c) {
             c.readRequestHead();
             c.write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
         },
         "", withoutBody, Kind::timedOut},
        {"scheme other than HTTP", nullptr, "ftp://127.0.0.1:21/", nullptr, Kind::other},
        {"header value with a line break",
         [](RawSocketServer::Connection& c) {
             c.readRequestHead();
             c.write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
         },
         "", [](HTTPRequest& r) { r.headers["X-Note"] = std::string("a\r\nX-Injected: ") + kSecret; }, Kind::other},
        {"header name with a space",
         [](RawSocketServer::Connection& c) {
             c.readRequestHead();
             c.write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
         },
         "", [](HTTPRequest& r) { r.headers["Bad Name"] = "x"; }, Kind::other},
    };

    CurlTransport transport({.connectTimeout = 5s, .idleTimeout = 1s});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RawSocketServer> server;
        if (c.handler) server.emplace(c.handler);
        HTTPRequest request{.url = server ? server->baseUrl() + "/" : c.url,
                            .method = "POST",
                            .headers = {{"Authorization", std::string("Bearer ") + kSecret}},
                            .body = toBytes(std::string("password=") + kSecret)};
        if (c.adjust) c.adjust(request);

        try {
            transport.send(request);
            ADD_FAILURE() << "an answer arrived";
        } catch (const TransportError& error) {
            EXPECT_EQ(error.kind, c.kind);
            if (c.kind == Kind::other) {
                EXPECT_TRUE(error.description().starts_with("The request failed: ")) << error.description();
            } else {
                EXPECT_EQ(error.description(), sentences.at(c.kind));
            }
            EXPECT_EQ(error.description().find(kSecret), std::string::npos) << error.description();
        }
    }
}

// The limit counts the bytes an answer inflates to: every answer here travels gzip-compressed
// in a few kilobytes, far below the limit, and only its decoded length decides.
TEST(CurlTransportAnswerSize, AnAnswerThatInflatesPastTheLimitIsAnErrorAndOneWithinArrivesWhole) {
    curlGlobalInit();
    constexpr std::size_t kLimit = 64 * 1024;
    LocalHttpServer http;
    http.server().Get("/bytes", [](const httplib::Request& req, httplib::Response& res) {
        std::string body(std::stoul(req.get_param_value("count")), ' ');
        for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
        res.set_content(body, "text/plain");  // httplib compresses it for a client that accepts gzip
    });
    http.start();
    CurlTransport transport({.connectTimeout = 5s, .idleTimeout = 5s, .maxAnswerBytes = kLimit});

    struct Case {
        std::size_t size;
        bool arrives;
    };
    for (const Case& c :
         std::vector<Case>{{kLimit - 1, true}, {kLimit, true}, {kLimit + 1, false}, {64 * kLimit, false}}) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes");
        HTTPRequest request{.url = http.baseUrl() + "/bytes?count=" + std::to_string(c.size),
                            .headers = {{"Accept-Encoding", "gzip"}}};
        try {
            HTTPResponse response = transport.send(request);
            EXPECT_TRUE(c.arrives) << "an answer larger than the limit arrived";
            EXPECT_EQ(response.header("content-encoding"), "gzip");
            ASSERT_EQ(response.body.size(), c.size);
            for (std::size_t i = 0; i < c.size; ++i) {
                if (response.body[i] != 'a' + i % 26) {
                    ADD_FAILURE() << "byte " << i << " differs";
                    break;
                }
            }
        } catch (const TransportError& error) {
            EXPECT_FALSE(c.arrives) << error.description();
            EXPECT_EQ(error.kind, TransportError::Kind::other);
            EXPECT_EQ(error.description(), "The server's answer was larger than 64 KB.");
        }
    }
    // The transfer cut short leaves the transport usable.
    EXPECT_EQ(transport.send({.url = http.baseUrl() + "/bytes?count=3"}).body, toBytes("abc"));
}

TEST(CurlTransportAnswerSize, TheDefaultLimitIs256Megabytes) {
    EXPECT_EQ(CurlTransport::Options{}.maxAnswerBytes, std::size_t{256} * 1024 * 1024);
}

// The address space this process uses now, in bytes.
std::size_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Under a memory limit the answer's buffer cannot grow; that ends the request with the
// transport's error instead of a std::bad_alloc that would end whatever sent it.
TEST(CurlTransportAnswerSizeDeathTest, RunningOutOfMemoryIsATransportError) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' shadow memory takes terabytes of address space; a limit on it leaves
    // their runtime, not the transport, without memory.
    GTEST_SKIP() << "an address-space limit cannot hold under a sanitizer";
#endif
    auto receiveUnderAMemoryLimit = [] {
        curlGlobalInit();
        RawSocketServer server([](RawSocketServer::Connection& c) {
            c.readRequestHead();
            c.write("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n");
            const std::string block(std::size_t{1} << 20, 'x');
            for (int i = 0; i < 1024; ++i) c.write(block);  // returns at once once the client is gone
        });
        CurlTransport transport(
            {.connectTimeout = 5s, .idleTimeout = 5s, .maxAnswerBytes = std::numeric_limits<std::size_t>::max()});
        // Room for some tens of megabytes more than the process holds now.
        rlimit limit{};
        if (::getrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(4);
        limit.rlim_cur = std::min<rlim_t>(addressSpaceInUse() + (std::size_t{64} << 20), limit.rlim_max);
        if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(4);
        try {
            transport.send({.url = server.baseUrl() + "/huge"});
            std::_Exit(3);
        } catch (const TransportError& error) {
            std::_Exit(error.kind == TransportError::Kind::other ? 0 : 2);
        } catch (const std::bad_alloc&) {
            std::_Exit(1);
        }
    };
    EXPECT_EXIT(receiveUnderAMemoryLimit(), ::testing::ExitedWithCode(0), "");
}

TEST(CurlTransportCancellation, StopRequestFromAnotherThreadEndsAStalledTransfer) {
    curlGlobalInit();
    std::promise<void> requestArrived;
    std::once_flag once;
    RawSocketServer server([&](RawSocketServer::Connection& c) {
        c.readRequestHead();
        std::call_once(once, [&] { requestArrived.set_value(); });
        // Answers nothing and keeps the connection open.
    });
    // Long enough that only the stop request can end this transfer while the test runs.
    CurlTransport transport({.connectTimeout = 30s, .idleTimeout = 30s});

    std::stop_source stop;
    std::thread canceller([&] {
        requestArrived.get_future().wait_for(10s);
        stop.request_stop();
    });
    EXPECT_THROW(transport.send({.url = server.baseUrl() + "/slow"}, stop.get_token()), CancelledError);
    canceller.join();
}

TEST_F(CurlTransportTest, StopRequestedBeforehandSendsNothing) {
    serve([](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    std::stop_source stop;
    stop.request_stop();

    EXPECT_THROW(transport_.send({.url = url("/never"), .method = "POST", .body = toBytes("x")}, stop.get_token()),
                 CancelledError);

    // A later request on the same server shows what reached it before.
    EXPECT_EQ(transport_.send({.url = url("/after")}).status, 200);
    auto all = seen();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].path, "/after");
}

}  // namespace
}  // namespace zentor
