#include <QHostAddress>
#include <QTcpSocket>
#include <QThreadPool>
#include <QUrlQuery>

#include "Zentor/revenuecat/model/RevenueCatSignIn.h"
#include "Zentor/revenuecat/model/RevenueCatSignInAttempt.h"
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"
#include "app/helpers/QtWait.h"
#include "app/helpers/TestPool.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zentor {
namespace {

using namespace std::chrono_literals;
using test::waitFor;

// What one connection to the listener brought back before it closed.
struct Exchange {
    QByteArray answer;
    bool closed = false;
};

// Connects to the listener, sends `pieces` (the event loop runs a little between them), with
// `halfClose` then ends its sending while still reading, and waits until the listener closes
// the connection.
Exchange talk(std::uint16_t port, const std::vector<QByteArray>& pieces, bool halfClose = false) {
    QTcpSocket socket;
    Exchange exchange;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { exchange.answer += socket.readAll(); });
    bool connected = false;
    QObject::connect(&socket, &QTcpSocket::connected, [&] { connected = true; });
    socket.connectToHost(QHostAddress::LocalHost, port);
    // The listener may close it before the test looks, so the signal is what counts.
    if (!waitFor([&] { return connected; })) return exchange;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) test::runEventsFor(30);
        socket.write(pieces[i]);
        socket.flush();
    }
    if (halfClose) {
        test::runEventsFor(30);
        ::shutdown(static_cast<int>(socket.socketDescriptor()), SHUT_WR);
    }
    exchange.closed = waitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    exchange.answer += socket.readAll();
    return exchange;
}

// Connects to the listener, lets it take the connection in, sends `partial` (if any) and then
// resets the connection (an abortive close), as a browser's cancelled load does.
void resetConnection(std::uint16_t port, const QByteArray& partial) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(descriptor, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    test::runEventsFor(20);
    if (!partial.isEmpty()) {
        ASSERT_EQ(::send(descriptor, partial.constData(), static_cast<size_t>(partial.size()), MSG_NOSIGNAL),
                  partial.size());
        test::runEventsFor(20);
    }
    const linger abortive{1, 0};
    ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(descriptor);
    test::runEventsFor(20);
}

bool refusesConnections(std::uint16_t port) {
    QTcpSocket socket;
    bool failed = false;
    QObject::connect(&socket, &QTcpSocket::errorOccurred, [&] { failed = true; });
    socket.connectToHost(QHostAddress::LocalHost, port);
    waitFor([&] { return failed || socket.state() == QAbstractSocket::ConnectedState; });
    return failed && socket.error() == QAbstractSocket::ConnectionRefusedError;
}

QByteArray get(const std::string& target, std::uint16_t port) {
    return QByteArray::fromStdString("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                     "\r\nAccept: text/html\r\n\r\n");
}

struct SignInFixture {
    SignInFixture() {
        transport->respondJSON(200, R"({"access_token":"at","refresh_token":"rt","expires_in":3600})");
        settings.openURL = [this](const QUrl& url) {
            opened.push_back(url);
            return !browserFails;
        };
        settings.bringToFront = [] {};
        settings.tokenURL = "https://rc.test/oauth2/token";
        settings.pool = &pool;
    }
    ~SignInFixture() {
        signIn.reset();
        pool.waitForDone();
    }

    // Starts a sign-in and waits for the browser to be sent off.
    void start() {
        if (!signIn) signIn = std::make_unique<RevenueCatSignIn>(settings);
        const std::size_t before = opened.size();
        signIn->run("client", transport, [this](RevenueCatSignInOutcome outcome) { outcomes.push_back(outcome); });
        ASSERT_TRUE(waitFor([&] { return opened.size() > before; }));
    }
    std::string state() const {
        return QUrlQuery(opened.back()).queryItemValue("state", QUrl::FullyDecoded).toStdString();
    }
    std::string callback(const std::string& query) const { return "/revenuecat/callback?" + query; }
    RevenueCatSignInOutcome waitForOutcome() {
        EXPECT_TRUE(waitFor([&] { return !outcomes.empty(); }));
        return outcomes.empty() ? RevenueCatSignInOutcome{} : outcomes.back();
    }

    RevenueCatSignIn::Settings settings;
    std::vector<QUrl> opened;
    bool browserFails = false;
    std::vector<RevenueCatSignInOutcome> outcomes;
    std::shared_ptr<test::ScriptedTransport> transport = std::make_shared<test::ScriptedTransport>();
    test::TestPool pool;
    std::unique_ptr<RevenueCatSignIn> signIn;
};

std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

TEST(RevenueCatSignInListener, OpensTheAuthorizePageWithThePortInTheState) {
    SignInFixture f;
    f.start();
    const std::uint16_t port = f.signIn->port();
    ASSERT_NE(port, 0);
    const QUrlQuery query(f.opened.back());
    EXPECT_EQ(query.queryItemValue("redirect_uri", QUrl::FullyDecoded).toStdString(),
              RevenueCatOAuth::webRedirectURI());
    EXPECT_EQ(query.queryItemValue("client_id").toStdString(), "client");
    EXPECT_EQ(RevenueCatOAuth::portFromState(f.state()), port);
}

TEST(RevenueCatSignInListener, AnythingButTheRightCallbackGetsAnErrorPageAndTheAttemptWaits) {
    SignInFixture f;
    f.start();
    const std::uint16_t port = f.signIn->port();
    const std::string good = f.callback("code=c1&state=" + f.state());
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    struct Case {
        std::string request;
        const char* status;
        const char* body;
    };
    const std::vector<Case> cases{
        {"GET " + good + " HTTP/1.1\r\nHost: localhost:" + std::to_string(port) + "\r\n\r\n", "400 Bad Request",
         "<p>Bad request.</p>"},
        {"GET " + good + " HTTP/1.1\r\n" + host + host + "\r\n", "400 Bad Request", "<p>Bad request.</p>"},
        {"POST " + good + " HTTP/1.1\r\n" + host + "\r\n", "404 Not Found", "<p>Not found.</p>"},
        {"GET /favicon.ico HTTP/1.1\r\n" + host + "\r\n", "404 Not Found", "<p>Not found.</p>"},
        {"GET @evil.example" + good + " HTTP/1.1\r\n" + host + "\r\n", "404 Not Found", "<p>Not found.</p>"},
        {"GET " + f.callback("code=c1&state=wrong." + std::to_string(port)) + " HTTP/1.1\r\n" + host + "\r\n",
         "400 Bad Request", "<p>Bad request.</p>"},
    };
    for (const Case& c : cases) {
        const Exchange exchange = talk(port, {QByteArray::fromStdString(c.request)});
        EXPECT_TRUE(exchange.closed) << c.request;
        EXPECT_TRUE(exchange.answer.startsWith(QByteArray("HTTP/1.1 ") + c.status + "\r\n")) << c.request;
        EXPECT_TRUE(exchange.answer.endsWith(QByteArray(c.body) + "</body>")) << c.request;
    }
    EXPECT_TRUE(f.outcomes.empty());

    const Exchange accepted = talk(port, {get(good, port)});
    EXPECT_TRUE(accepted.answer.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(accepted.answer.contains("<h3>Signed in.</h3>"));
    const RevenueCatSignInOutcome outcome = f.waitForOutcome();
    ASSERT_TRUE(outcome.tokens) << (outcome.error ? errorText(outcome.error) : "");
    EXPECT_EQ(outcome.tokens->accessToken, "at");
    const HTTPRequest sent = f.transport->requests().back();
    const std::string body(sent.body->begin(), sent.body->end());
    EXPECT_NE(body.find("code=c1"), std::string::npos);
    EXPECT_NE(body.find("code_verifier="), std::string::npos);

    // The listener closed with the outcome and takes nothing more.
    EXPECT_TRUE(refusesConnections(port));
}

TEST(RevenueCatSignInListener, AnswersWithTheResultPageHeaders) {
    SignInFixture f;
    f.start();
    const std::uint16_t port = f.signIn->port();
    const Exchange exchange = talk(port, {get("/favicon.ico", port)});
    const std::string page =
        "<!doctype html><meta charset=utf-8><title>Vantiro</title><body style=\"font-family:-apple-system,sans-serif;"
        "text-align:center;margin-top:20vh\"><p>Not found.</p></body>";
    const std::string expected =
        "HTTP/1.1 404 Not Found\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: "
        "no-store\r\nReferrer-Policy: no-referrer\r\nX-Content-Type-Options: nosniff\r\n"
        "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'\r\n"
        "Content-Length: " +
        std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
    EXPECT_EQ(exchange.answer.toStdString(), expected);
}

TEST(RevenueCatSignInListener, AHeadSentInPiecesIsReadToItsEnd) {
    SignInFixture f;
    f.start();
    const std::uint16_t port = f.signIn->port();
    const QByteArray request = get(f.callback("code=c1&state=" + f.state()), port);
    const qsizetype split = request.indexOf("Host:");
    const Exchange exchange = talk(port, {request.left(split), request.mid(split)});
    EXPECT_TRUE(exchange.answer.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(f.waitForOutcome().tokens);
}

TEST(RevenueCatSignInListener, AHeadThatCannotBeValidIsRefusedAtOnce) {
    SignInFixture f;
    f.settings.connectionLimit = std::chrono::hours(1);  // no answer may wait for it
    f.start();
    const std::uint16_t port = f.signIn->port();
    const QByteArray good = get(f.callback("code=c1&state=" + f.state()), port);
    struct Case {
        const char* name;
        std::vector<QByteArray> pieces;
        bool halfClose;
    };
    const std::vector<Case> cases{
        {"a TLS client hello", {QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)}, false},
        {"UTF-8 in the request line", {QByteArray("GET /revenuecat/caf\xc3\xa9 HTTP/1.1\r\n")}, false},
        {"line ends of LF alone", {QByteArray(good).replace("\r\n", "\n")}, false},
        {"a bare LF after a good first piece", {good.left(20), "\nHost: x\n"}, false},
        {"half-closed after the request line", {good.left(good.indexOf("\r\n") + 2)}, true},
        {"half-closed before the blank line", {good.left(good.size() - 2)}, true},
        {"half-closed without sending", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Exchange exchange = talk(port, c.pieces, c.halfClose);
        EXPECT_TRUE(exchange.closed);
        EXPECT_TRUE(exchange.answer.startsWith("HTTP/1.1 400 Bad Request\r\n"));
        EXPECT_TRUE(exchange.answer.endsWith("<p>Bad request.</p></body>"));
        EXPECT_EQ(exchange.answer.count("HTTP/1.1 "), 1) << "answered once";
    }
    EXPECT_TRUE(f.outcomes.empty());

    // The attempt still takes the right callback.
    EXPECT_TRUE(talk(port, {good}).answer.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(f.waitForOutcome().tokens);
}

TEST(RevenueCatSignInListener, AccessDeniedShowsTheFailurePage) {
    SignInFixture f;
    f.start();
    const std::uint16_t port = f.signIn->port();
    const Exchange exchange = talk(port, {get(f.callback("error=access_denied&state=" + f.state()), port)});
    EXPECT_TRUE(exchange.answer.startsWith("HTTP/1.1 400 Bad Request\r\n"));
    EXPECT_TRUE(exchange.answer.contains("<h3>Sign-in did not finish.</h3>"));
    const RevenueCatSignInOutcome outcome = f.waitForOutcome();
    EXPECT_TRUE(RevenueCatOAuthError::is(outcome.error, RevenueCatOAuthError::Kind::accessDenied));
    EXPECT_EQ(f.transport->requestCount(), 0u);
}

TEST(RevenueCatSignInListener, ANinthConnectionIsClosedWithoutAnAnswer) {
    SignInFixture f;
    f.start();
    const std::uint16_t port = f.signIn->port();
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < RevenueCatSignInAttempt::maxConnections; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    ASSERT_TRUE(waitFor([&] {
        for (const auto& socket : held)
            if (socket->state() != QAbstractSocket::ConnectedState) return false;
        return true;
    }));
    test::runEventsFor(50);  // the listener takes the eight in
    const Exchange ninth = talk(port, {get("/favicon.ico", port)});
    EXPECT_TRUE(ninth.closed);
    EXPECT_TRUE(ninth.answer.isEmpty());
    for (const auto& socket : held) EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
}

TEST(RevenueCatSignInListener, ConnectionsResetByThePeerFreeTheirPlaces) {
    SignInFixture f;
    f.start();
    const std::uint16_t port = f.signIn->port();
    // Reset before and during the request head, as many as the listener holds at once.
    const QByteArray halfHead = "GET /revenuecat/callback?code=c1 HTTP/1.1\r\nHost: 127.0.0.1";
    for (int i = 0; i < RevenueCatSignInAttempt::maxConnections; ++i)
        resetConnection(port, i % 2 == 0 ? QByteArray() : halfHead);
    EXPECT_TRUE(f.outcomes.empty());

    const Exchange accepted = talk(port, {get(f.callback("code=c1&state=" + f.state()), port)});
    EXPECT_TRUE(accepted.answer.startsWith("HTTP/1.1 200 OK\r\n"));
    const RevenueCatSignInOutcome outcome = f.waitForOutcome();
    ASSERT_TRUE(outcome.tokens) << (outcome.error ? errorText(outcome.error) : "");
    EXPECT_EQ(outcome.tokens->accessToken, "at");
}

TEST(RevenueCatSignInListener, ASilentConnectionIsDropped) {
    SignInFixture f;
    f.settings.connectionLimit = 50ms;
    f.start();
    const Exchange silent = talk(f.signIn->port(), {});
    EXPECT_TRUE(silent.closed);
    EXPECT_TRUE(silent.answer.isEmpty());
    EXPECT_TRUE(f.outcomes.empty());
}

TEST(RevenueCatSignInListener, ASecondRunCancelsTheFirst) {
    SignInFixture f;
    f.start();
    const std::uint16_t first = f.signIn->port();
    const std::string firstState = f.state();
    f.start();
    ASSERT_EQ(f.outcomes.size(), 1u);
    EXPECT_TRUE(RevenueCatOAuthError::is(f.outcomes[0].error, RevenueCatOAuthError::Kind::cancelled));
    EXPECT_EQ(f.opened.size(), 2u);
    EXPECT_NE(f.state(), firstState);
    EXPECT_NE(f.signIn->port(), first);
    EXPECT_TRUE(refusesConnections(first));
}

TEST(RevenueCatSignInListener, FailuresBeforeAnyAnswer) {
    struct Case {
        bool browserFails;
        std::string text;
    };
    const std::vector<Case> cases{
        {true, "RevenueCat sent an unexpected answer (the browser could not open)."},
        {false, "RevenueCat sent an unexpected answer (no answer from the browser after 5 minutes. Try again)."},
    };
    for (const Case& c : cases) {
        SignInFixture f;
        f.browserFails = c.browserFails;
        f.settings.timeLimit = 50ms;
        f.start();
        const RevenueCatSignInOutcome outcome = f.waitForOutcome();
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(errorText(outcome.error), c.text);
        EXPECT_EQ(f.signIn->port(), 0);
        EXPECT_TRUE(refusesConnections(RevenueCatOAuth::portFromState(f.state()).value_or(0)));
    }
}

TEST(RevenueCatSignInAttempt, TwoReadyStatesOpenTheBrowserOnce) {
    RevenueCatSignInAttempt::Timing timing;
    timing.teardownDelay = 10ms;
    auto* attempt = new RevenueCatSignInAttempt(timing);
    int opens = 0;
    attempt->run([](std::uint16_t port) { return "s." + std::to_string(port); },
                 [&](std::uint16_t, const std::string&) { ++opens; }, [](RevenueCatSignInAttempt::Outcome) {});
    ASSERT_TRUE(waitFor([&] { return opens == 1; }));
    attempt->listenerReady();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(attempt->expectedState(), "s." + std::to_string(attempt->port()));
    attempt->finish(std::make_exception_ptr(RevenueCatOAuthError::cancelled()));
    QPointer<RevenueCatSignInAttempt> gone(attempt);
    EXPECT_TRUE(waitFor([&] { return gone.isNull(); }));
}

}  // namespace
}  // namespace zentor
