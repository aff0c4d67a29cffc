#include "Zentor/revenuecat/model/RevenueCatSignInAttempt.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>
#include <QVariant>

#include "Zentor/revenuecat/model/LoopbackConnection.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/revenuecat/LoopbackRequestHead.h"
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"

#include <unistd.h>

namespace zentor {

namespace {

// What a connection has sent so far, and whether it was answered.
constexpr const char* requestProperty = "zentorRequest";
constexpr const char* answeredProperty = "zentorAnswered";

// Hands each accepted connection's descriptor on instead of wrapping it in a QTcpSocket.
class DescriptorServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;
    std::function<void(qintptr)> onConnection;

protected:
    void incomingConnection(qintptr descriptor) override {
        if (onConnection)
            onConnection(descriptor);
        else
            ::close(static_cast<int>(descriptor));
    }
};

std::string page(const std::string& body) {
    return "<!doctype html><meta charset=utf-8><title>Vantiro</title><body style=\"font-family:-apple-system,"
           "sans-serif;text-align:center;margin-top:20vh\">" +
           body + "</body>";
}

}  // namespace

RevenueCatSignInAttempt::RevenueCatSignInAttempt(Timing timing, QObject* parent) : QObject(parent), timing_(timing) {}

RevenueCatSignInAttempt::~RevenueCatSignInAttempt() = default;

void RevenueCatSignInAttempt::run(MakeState makeState, Open open, std::function<void(Outcome)> done) {
    makeState_ = std::move(makeState);
    open_ = std::move(open);
    done_ = std::move(done);

    auto* server = new DescriptorServer(this);
    server->onConnection = [this](qintptr descriptor) { accept(descriptor); };
    server_ = server;
    if (!server_->listen(QHostAddress::LocalHost, 0)) {
        finish(std::make_exception_ptr(RevenueCatOAuthError::invalidCallback("could not start the local listener: " +
                                                                             server_->errorString().toStdString())));
        return;
    }
    connect(server_, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        if (finished_ || !server_) return;
        finish(std::make_exception_ptr(
            RevenueCatOAuthError::invalidCallback("local listener failed: " + server_->errorString().toStdString())));
    });

    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
    connect(timeout_, &QTimer::timeout, this, [this] {
        finish(std::make_exception_ptr(
            RevenueCatOAuthError::invalidCallback("no answer from the browser after 5 minutes. Try again")));
    });
    timeout_->start(timing_.timeLimit);

    // The browser opens from the event loop, once run() has returned to its caller.
    QMetaObject::invokeMethod(this, &RevenueCatSignInAttempt::listenerReady, Qt::QueuedConnection);
}

void RevenueCatSignInAttempt::listenerReady() {
    if (finished_ || port_ != 0 || !server_) return;
    const quint16 port = server_->serverPort();
    if (port == 0) return;
    port_ = port;
    expectedState_ = makeState_ ? makeState_(port_) : std::string();
    if (!open_) return;
    try {
        open_(port_, expectedState_);
    } catch (...) {
        finish(std::current_exception());
    }
}

void RevenueCatSignInAttempt::accept(qintptr descriptor) {
    if (finished_ || connections_.size() >= maxConnections) {
        ::close(static_cast<int>(descriptor));
        return;
    }
    // Held by the attempt, not the listener, so that closing the listener leaves a final
    // answer time to leave.
    auto* connection = new LoopbackConnection(descriptor, this);
    connections_.append(connection);
    // A connection that closed, answered or reset by its peer, frees its place at once: the
    // browser's own pre-connections and cancelled loads must not use up the eight.
    connect(connection, &LoopbackConnection::closed, this,
            [this, connection] { connections_.removeAll(QPointer<LoopbackConnection>(connection)); });
    connect(connection, &LoopbackConnection::closed, connection, &QObject::deleteLater);
    connect(connection, &LoopbackConnection::received, this,
            [this, connection](const QByteArray& bytes, bool ended) { read(connection, bytes, ended); });
    QTimer::singleShot(timing_.connectionLimit, connection, [this, connection] { drop(connection); });
}

void RevenueCatSignInAttempt::read(LoopbackConnection* connection, const QByteArray& bytes, bool ended) {
    if (connection->property(answeredProperty).toBool()) return;
    QByteArray request = connection->property(requestProperty).toByteArray();
    request += bytes.left(maxRequestBytes - request.size());
    connection->setProperty(requestProperty, request);
    // The request is whole at the end of its head or at the size limit, and is answered once,
    // from what came. A head that can no longer become a valid one (bytes no head holds, line
    // ends other than CR LF, or the peer's end of input before the blank line) is refused at
    // once rather than held to the connection limit.
    const RequestHeadProgress progress =
        requestHeadProgress(std::string_view(request.constData(), static_cast<std::size_t>(request.size())));
    const bool incomplete = progress == RequestHeadProgress::incomplete;
    if (incomplete && request.size() < maxRequestBytes && !ended) return;
    connection->setProperty(answeredProperty, true);
    // After the outcome the attempt takes nothing more; the teardown closes the connection.
    if (finished_) return;
    if (progress == RequestHeadProgress::malformed || (incomplete && ended))
        return reply(connection, "400 Bad Request", "<p>Bad request.</p>", false);
    handleRequest(request, connection);
}

void RevenueCatSignInAttempt::handleRequest(const QByteArray& bytes, LoopbackConnection* connection) {
    const std::string text = QString::fromUtf8(bytes).toStdString();
    if (!RevenueCatOAuth::isHostAllowed(text, port_))
        return reply(connection, "400 Bad Request", "<p>Bad request.</p>", false);
    const std::string requestLine = text.substr(0, text.find("\r\n"));
    const std::optional<std::string> url = RevenueCatOAuth::callbackURL(requestLine, port_);
    if (!url) return reply(connection, "404 Not Found", "<p>Not found.</p>", false);
    if (RevenueCatOAuth::decideCallback(*url, expectedState_) != RevenueCatOAuth::CallbackDecision::accept)
        return reply(connection, "400 Bad Request", "<p>Bad request.</p>", false);

    bool signedIn = true;
    try {
        RevenueCatOAuth::parseCallback(*url, expectedState_);
    } catch (const std::exception&) {
        signedIn = false;
    }
    if (signedIn)
        reply(connection, "200 OK", "<h3>Signed in.</h3><p>You can close this tab and go back to Vantiro.</p>", true);
    else
        reply(connection, "400 Bad Request", "<h3>Sign-in did not finish.</h3><p>Go back to Vantiro and try again.</p>",
              true);
    complete({Callback{*url, port_, expectedState_}, nullptr});
}

void RevenueCatSignInAttempt::reply(LoopbackConnection* connection, const char* status, const std::string& body,
                                    bool final) {
    const std::string content = page(body);
    std::string answer = std::string("HTTP/1.1 ") + status + "\r\n";
    for (const std::string& header : RevenueCatOAuth::resultPageHeaders()) answer += header + "\r\n";
    answer += "Content-Length: " + formatInt(static_cast<std::int64_t>(content.size())) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    answer += content;
    connection->send(QByteArray::fromStdString(answer));
    // A final answer only closes its connection (once written); any other also lets go of it.
    if (final)
        connection->closeWhenSent();
    else
        drop(connection);
}

void RevenueCatSignInAttempt::drop(LoopbackConnection* connection) {
    connections_.removeAll(QPointer<LoopbackConnection>(connection));
    // Pending bytes still leave before the connection closes.
    connection->closeWhenSent();
}

void RevenueCatSignInAttempt::finish(std::exception_ptr error) { complete({std::nullopt, std::move(error)}); }

void RevenueCatSignInAttempt::complete(Outcome outcome) {
    if (finished_) return;
    finished_ = true;
    if (timeout_) timeout_->stop();
    if (server_) {
        server_->disconnect(this);
        server_->close();
        server_->deleteLater();
        server_ = nullptr;
    }
    makeState_ = nullptr;
    open_ = nullptr;
    const QList<QPointer<LoopbackConnection>> held = std::exchange(connections_, {});
    QTimer::singleShot(timing_.teardownDelay, this, [this, held] {
        for (const QPointer<LoopbackConnection>& connection : held) {
            if (connection) connection->abort();
        }
        deleteLater();
    });
    if (auto done = std::exchange(done_, nullptr)) done(std::move(outcome));
}

}  // namespace zentor
