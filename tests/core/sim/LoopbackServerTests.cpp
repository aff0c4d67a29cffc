#include "tools/common/LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace zentor::test {
namespace {

// Connections the kernel has completed (the three-way handshake) for `port` while nobody
// accepts them yet: those the listen queue holds. Sockets beyond the queue stay unconnected,
// their handshakes dropped, until `bound` has passed.
int queuedConnections(int port, int attempts, std::chrono::milliseconds bound) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> sockets;
    for (int i = 0; i < attempts; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0) break;
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        sockets.push_back({fd, POLLOUT, 0});
    }
    int connected = 0;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (pollfd& one : sockets) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (poll(&one, 1, static_cast<int>(std::max<long long>(left.count(), 0))) == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(one.fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error == 0) ++connected;
        }
        close(one.fd);
    }
    return connected;
}

// A drill-down opens up to 24 connections at once; a queue shorter than that made the kernel
// drop handshakes, which curl only retried a second later.
TEST(LoopbackServer, QueuesTheConnectionsOfAFullDrillDownBeforeAccepting) {
    tools::LoopbackServer server(0);
    const int port = server.bind();  // listening, but not accepting yet
    EXPECT_EQ(queuedConnections(port, 24, std::chrono::milliseconds(1500)), 24);
}

}  // namespace
}  // namespace zentor::test
