#include "Zentor/revenuecat/model/LoopbackConnection.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zentor {

namespace {

// Bytes taken from the socket per read; a request head is far smaller.
constexpr int readChunk = 16384;

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

}  // namespace

LoopbackConnection::LoopbackConnection(qintptr descriptor, QObject* parent)
    : QObject(parent), descriptor_(static_cast<int>(descriptor)) {
    const int flags = ::fcntl(descriptor_, F_GETFL);
    ::fcntl(descriptor_, F_SETFL, (flags < 0 ? 0 : flags) | O_NONBLOCK);
    reader_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    writer_ = new QSocketNotifier(descriptor, QSocketNotifier::Write, this);
    writer_->setEnabled(false);
    connect(reader_, &QSocketNotifier::activated, this, &LoopbackConnection::readAvailable);
    connect(writer_, &QSocketNotifier::activated, this, &LoopbackConnection::writePending);
}

LoopbackConnection::~LoopbackConnection() {
    if (descriptor_ < 0) return;
    reader_->setEnabled(false);
    writer_->setEnabled(false);
    ::close(descriptor_);
}

void LoopbackConnection::readAvailable() {
    QByteArray bytes(readChunk, Qt::Uninitialized);
    const ssize_t count = ::recv(descriptor_, bytes.data(), static_cast<size_t>(bytes.size()), 0);
    if (count < 0) {
        if (!wouldBlock(errno)) close();  // reset by the peer: nobody is left to answer
        return;
    }
    if (count == 0) {
        // The peer sends nothing more; it may still read the answer.
        reader_->setEnabled(false);
        if (closing_) {
            if (pending_.isEmpty()) close();
            return;
        }
        emit received(QByteArray(), true);
        return;
    }
    if (closing_) return;
    bytes.truncate(static_cast<qsizetype>(count));
    emit received(bytes, false);
}

void LoopbackConnection::send(const QByteArray& bytes) {
    if (descriptor_ < 0) return;
    pending_ += bytes;
    writePending();
}

void LoopbackConnection::writePending() {
    while (descriptor_ >= 0 && !pending_.isEmpty()) {
        const ssize_t count =
            ::send(descriptor_, pending_.constData(), static_cast<size_t>(pending_.size()), MSG_NOSIGNAL);
        if (count < 0) {
            if (wouldBlock(errno)) {
                writer_->setEnabled(true);
                return;
            }
            close();  // the peer is gone
            return;
        }
        pending_.remove(0, static_cast<qsizetype>(count));
    }
    if (descriptor_ < 0) return;
    writer_->setEnabled(false);
    if (closing_) close();
}

void LoopbackConnection::closeWhenSent() {
    if (descriptor_ < 0) return;
    closing_ = true;
    if (pending_.isEmpty()) close();
}

void LoopbackConnection::abort() {
    pending_.clear();
    close();
}

void LoopbackConnection::close() {
    if (descriptor_ < 0) return;
    reader_->setEnabled(false);
    writer_->setEnabled(false);
    // Bytes left unread would make the close a reset, which can destroy the answer before the
    // peer has read it; what is already here is taken and dropped first.
    char drain[4096];
    for (int i = 0; i < 16 && ::recv(descriptor_, drain, sizeof drain, MSG_DONTWAIT) > 0; ++i) {}
    ::close(descriptor_);
    descriptor_ = -1;
    pending_.clear();
    emit closed();
}

}  // namespace zentor
