#pragma once

// The life of a stand-in's HTTP server on 127.0.0.1: bind, serve here or on a thread of its
// own, stop. Header-only, so each tool keeps its own small library.
#include "ZentorCore/platform/NumberText.h"
#include "tools/common/OptionError.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <sys/socket.h>
#include <thread>

namespace zentor::tools {

class LoopbackServer {
public:
    // Binds later on `requestedPort`, or on any free port when it is 0.
    explicit LoopbackServer(int requestedPort) : requestedPort_(requestedPort) {
        server_.set_socket_options([this](socket_t socket) {
            httplib::default_socket_options(socket);
            listening_ = socket;
        });
    }
    ~LoopbackServer() { stop(); }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Where the stand-in adds its routes and settings.
    httplib::Server& http() { return server_; }

    // Binds 127.0.0.1 (at most once) and gives the port. OptionError when it cannot be bound.
    int bind() {
        if (port_ != 0) return port_;
        int port = 0;
        if (requestedPort_ == 0) {
            port = std::max(server_.bind_to_any_port("127.0.0.1"), 0);
        } else if (server_.bind_to_port("127.0.0.1", requestedPort_)) {
            port = requestedPort_;
        }
        if (port == 0) throw OptionError("cannot listen on 127.0.0.1 port " + formatInt(requestedPort_));
        // Listening again only lengthens the queue of the socket bound above.
        ::listen(listening_, listenBacklog);
        port_ = port;
        return port_;
    }

    // Serves on this thread until stop(); bind() first.
    void listen() { server_.listen_after_bind(); }

    // bind() when needed, then serves on a thread of its own; returns once requests are accepted.
    void start() {
        bind();
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Bounded wait for the accept loop (it starts within microseconds).
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Stops serving and joins the thread of start(). Safe to call more than once.
    void stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + formatInt(port_); }

private:
    // cpp-httplib listens with a queue of 5, and Debian builds it as a shared library, so its
    // CPPHTTPLIB_LISTEN_BACKLOG cannot be changed from here. A drill-down opens up to 24
    // connections at once: with the short queue the kernel dropped handshakes, which curl
    // retried only a second later.
    static constexpr int listenBacklog = 128;

    httplib::Server server_;
    socket_t listening_ = INVALID_SOCKET;
    std::thread thread_;
    int requestedPort_ = 0;
    int port_ = 0;
};

}  // namespace zentor::tools
