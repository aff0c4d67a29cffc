#include "Zentor/revenuecat/model/RevenueCatSignInAttempt.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"

namespace zentor {

namespace {

// What a connection has sent so far, and whether it was answered.
constexpr const char* requestProperty = "zentorRequest";
constexpr const char* answeredProperty = "zentorAnswered";

const QByteArray headEnd = QByteArrayLiteral("\r\n\r\n");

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

    server_ = new QTcpServer(this);
    server_->setMaxPendingConnections(maxConnections + 1);
    if (!server_->listen(QHostAddress::LocalHost, 0)) {
        finish(std::make_exception_ptr(RevenueCatOAuthError::invalidCallback(
            "could not start the local listener: " + server_->errorString().toStdString())));
        return;
    }
    connect(server_, &QTcpServer::newConnection, this, &RevenueCatSignInAttempt::accept);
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

void RevenueCatSignInAttempt::accept() {
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        if (finished_ || connections_.size() >= maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Held by the attempt, not the listener, so that closing the listener leaves a
        // final answer time to leave.
        socket->setParent(this);
        connections_.append(socket);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket, false); });
        connect(socket, &QTcpSocket::readChannelFinished, this, [this, socket] { read(socket, true); });
        QTimer::singleShot(timing_.connectionLimit, socket, [this, socket] { drop(socket); });
        if (socket->bytesAvailable() > 0) read(socket, false);
    }
}

void RevenueCatSignInAttempt::read(QTcpSocket* socket, bool peerClosed) {
    if (socket->property(answeredProperty).toBool()) {
        socket->readAll();
        return;
    }
    QByteArray request = socket->property(requestProperty).toByteArray();
    request += socket->read(maxRequestBytes - request.size());
    socket->setProperty(requestProperty, request);
    // The request is whole at the end of its head, at the size limit, or when the peer
    // stopped sending; it is answered once, from what came.
    if (!request.contains(headEnd) && request.size() < maxRequestBytes && !peerClosed) return;
    socket->setProperty(answeredProperty, true);
    handleRequest(request, socket);
}

void RevenueCatSignInAttempt::handleRequest(const QByteArray& bytes, QTcpSocket* socket) {
    // After the outcome the attempt takes nothing more; the teardown closes the connection.
    if (finished_) return;
    const std::string text = QString::fromUtf8(bytes).toStdString();
    if (!RevenueCatOAuth::isHostAllowed(text, port_))
        return reply(socket, "400 Bad Request", "<p>Bad request.</p>", false);
    const std::string requestLine = text.substr(0, text.find("\r\n"));
    const std::optional<std::string> url = RevenueCatOAuth::callbackURL(requestLine, port_);
    if (!url) return reply(socket, "404 Not Found", "<p>Not found.</p>", false);
    if (RevenueCatOAuth::decideCallback(*url, expectedState_) != RevenueCatOAuth::CallbackDecision::accept)
        return reply(socket, "400 Bad Request", "<p>Bad request.</p>", false);

    bool signedIn = true;
    try {
        RevenueCatOAuth::parseCallback(*url, expectedState_);
    } catch (const std::exception&) {
        signedIn = false;
    }
    if (signedIn)
        reply(socket, "200 OK", "<h3>Signed in.</h3><p>You can close this tab and go back to Vantiro.</p>", true);
    else
        reply(socket, "400 Bad Request", "<h3>Sign-in did not finish.</h3><p>Go back to Vantiro and try again.</p>",
              true);
    complete({Callback{*url, port_, expectedState_}, nullptr});
}

void RevenueCatSignInAttempt::reply(QTcpSocket* socket, const char* status, const std::string& body, bool final) {
    const std::string content = page(body);
    std::string answer = std::string("HTTP/1.1 ") + status + "\r\n";
    for (const std::string& header : RevenueCatOAuth::resultPageHeaders()) answer += header + "\r\n";
    answer += "Content-Length: " + formatInt(static_cast<std::int64_t>(content.size())) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    answer += content;
    socket->write(answer.data(), static_cast<qint64>(answer.size()));
    // A final answer only closes its connection (once written); any other also lets go of it.
    if (final)
        socket->disconnectFromHost();
    else
        drop(socket);
}

void RevenueCatSignInAttempt::drop(QTcpSocket* socket) {
    connections_.removeAll(QPointer<QTcpSocket>(socket));
    // Pending bytes still leave before the connection closes.
    socket->disconnectFromHost();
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
    const QList<QPointer<QTcpSocket>> held = std::exchange(connections_, {});
    QTimer::singleShot(timing_.teardownDelay, this, [this, held] {
        for (const QPointer<QTcpSocket>& socket : held) {
            if (socket) socket->abort();
        }
        deleteLater();
    });
    if (auto done = std::exchange(done_, nullptr)) done(std::move(outcome));
}

}  // namespace zentor
