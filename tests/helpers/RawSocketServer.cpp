#include "helpers/RawSocketServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace zentor::test {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Binds a TCP socket to 127.0.0.1 on a port the system picks and returns it with that port.
std::pair<int, int> bindLoopback() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket() failed");
    sockaddr_in address = loopback(0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind() failed");
    }
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("getsockname() failed");
    }
    return {fd, ntohs(address.sin_port)};
}

}  // namespace

std::string RawSocketServer::Connection::readRequestHead() {
    std::string head;
    char buffer[1024];
    while (fd_ >= 0 && head.find("\r\n\r\n") == std::string::npos) {
        ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
}

void RawSocketServer::Connection::write(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

void RawSocketServer::Connection::close() {
    // The descriptor itself is closed by the server once the handler returns, so it cannot be
    // reused for something else while the server still tracks it.
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    fd_ = -1;
}

RawSocketServer::RawSocketServer(Handler handler) : handler_(std::move(handler)) {
    auto [fd, port] = bindLoopback();
    listenFd_ = fd;
    port_ = port;
    int pipeFds[2];
    if (::listen(listenFd_, 16) != 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("listen() or pipe() failed");
    }
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    thread_ = std::thread([this] { run(); });
}

RawSocketServer::~RawSocketServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
    }
    char wake = 1;
    [[maybe_unused]] auto written = ::write(wakeWrite_, &wake, 1);
    thread_.join();
    for (int fd : openFds_) ::close(fd);
    ::close(listenFd_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

std::string RawSocketServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void RawSocketServer::run() {
    for (;;) {
        pollfd watched[2] = {{listenFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        int ready = ::poll(watched, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (watched[1].revents & POLLIN) != 0) return;
        if ((watched[0].revents & POLLIN) == 0) continue;

        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                ::close(fd);
                return;
            }
            openFds_.push_back(fd);
        }
        Connection connection(fd);
        try {
            if (handler_) handler_(connection);
        } catch (...) {
            connection.close();
        }
        if (!connection.isOpen()) {
            std::lock_guard lock(mutex_);
            openFds_.erase(std::find(openFds_.begin(), openFds_.end(), fd));
            ::close(fd);
        }
    }
}

int unusedLocalPort() {
    auto [fd, port] = bindLoopback();
    ::close(fd);
    return port;
}

}  // namespace zentor::test
