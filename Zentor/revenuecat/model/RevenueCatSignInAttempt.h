#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

class QTcpServer;
class QTimer;

namespace zentor {

class LoopbackConnection;

// One browser sign-in's loopback listener: it listens on 127.0.0.1 at a port the system
// picks, opens the browser once it is ready, and waits for the one request that is a GET of
// the callback path with a single Host header naming the listener and this attempt's state.
// Every other request gets an error page and the attempt waits on. Each connection is read
// to the end of its request head, 16,384 bytes or the peer's close, answered once, and held
// at most `connectionLimit`; at most eight are held at once. Bytes that no request head can
// hold (TLS, line ends other than CR LF) and input that ends before the head does are
// answered "400 Bad Request" at once. The first outcome (the accepted
// callback, the time limit, a failure or finish() from outside) ends the attempt: the
// listener closes at once and takes nothing more, the held connections close
// `teardownDelay` later, and the attempt then deletes itself.
class RevenueCatSignInAttempt : public QObject {
    Q_OBJECT

public:
    static constexpr int maxConnections = 8;
    static constexpr qsizetype maxRequestBytes = 16384;

    // The accepted callback: the full address of the request, the port and the state.
    struct Callback {
        std::string url;
        std::uint16_t port = 0;
        std::string state;
    };
    // The callback, or the error that ended the attempt.
    struct Outcome {
        std::optional<Callback> callback;
        std::exception_ptr error;
    };

    struct Timing {
        std::chrono::milliseconds timeLimit{std::chrono::seconds(300)};
        std::chrono::milliseconds connectionLimit{std::chrono::seconds(10)};
        std::chrono::milliseconds teardownDelay{std::chrono::seconds(1)};
    };

    // The state for a port; opens the browser for a port and state (throws when it cannot).
    using MakeState = std::function<std::string(std::uint16_t port)>;
    using Open = std::function<void(std::uint16_t port, const std::string& state)>;

    explicit RevenueCatSignInAttempt(Timing timing, QObject* parent = nullptr);
    ~RevenueCatSignInAttempt() override;

    // Starts the listener; `done` gets the outcome once, on the main thread.
    void run(MakeState makeState, Open open, std::function<void(Outcome)> done);
    // Ends the attempt with `error` unless it has ended already.
    void finish(std::exception_ptr error);

    // The listener's port once it is ready; 0 before.
    std::uint16_t port() const { return port_; }
    const std::string& expectedState() const { return expectedState_; }
    bool finished() const { return finished_; }
    // The listener became ready (queued once after it started listening; a repeat is ignored).
    void listenerReady();

private:
    void accept(qintptr descriptor);
    void read(LoopbackConnection* connection, const QByteArray& bytes, bool ended);
    void handleRequest(const QByteArray& bytes, LoopbackConnection* connection);
    void reply(LoopbackConnection* connection, const char* status, const std::string& body, bool final);
    void drop(LoopbackConnection* connection);
    void complete(Outcome outcome);

    const Timing timing_;
    QTcpServer* server_ = nullptr;
    QTimer* timeout_ = nullptr;
    QList<QPointer<LoopbackConnection>> connections_;
    std::function<void(Outcome)> done_;
    MakeState makeState_;
    Open open_;
    std::uint16_t port_ = 0;
    bool finished_ = false;
    std::string expectedState_;
};

}  // namespace zentor
