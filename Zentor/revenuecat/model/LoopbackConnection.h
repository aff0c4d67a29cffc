#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace zentor {

// One connection the sign-in listener accepted, read and written on its descriptor. QTcpSocket
// closes the whole connection as soon as the peer stops sending, so a client that half-closes
// after its request could never be answered; this one reports the end of the peer's input and
// can still send its answer. Used on the main thread only.
class LoopbackConnection : public QObject {
    Q_OBJECT

public:
    // Takes `descriptor`, an accepted stream socket, and starts reading it.
    explicit LoopbackConnection(qintptr descriptor, QObject* parent = nullptr);
    ~LoopbackConnection() override;

    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    // Queues `bytes`; they leave as the socket takes them.
    void send(const QByteArray& bytes);
    // Closes once everything queued has left; what the peer sends meanwhile is dropped.
    void closeWhenSent();
    // Closes at once, dropping whatever is still queued.
    void abort();
    bool isOpen() const { return descriptor_ >= 0; }

signals:
    // The next bytes the peer sent, or the end of its input (`ended`, with no bytes).
    void received(const QByteArray& bytes, bool ended);
    // The descriptor was closed; told once.
    void closed();

private:
    void readAvailable();
    void writePending();
    void close();

    int descriptor_ = -1;
    QSocketNotifier* reader_ = nullptr;
    QSocketNotifier* writer_ = nullptr;
    QByteArray pending_;
    bool closing_ = false;
};

}  // namespace zentor
