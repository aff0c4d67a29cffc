#include "helpers/LocalHttpServer.h"

#include <chrono>
#include <stdexcept>
#include <sys/socket.h>

namespace zentor::test {

LocalHttpServer::LocalHttpServer() {
    // Each kept-alive connection occupies one worker: a fixed number, enough for suites that
    // send from many threads at once, whatever the machine.
    server_.new_task_queue = [] { return new httplib::ThreadPool(16); };
    // The first socket httplib makes is the listening one; start() needs it (see there).
    server_.set_socket_options([this](socket_t socket) {
        int none = -1;
        listenSocket_.compare_exchange_strong(none, socket);
        httplib::default_socket_options(socket);
    });
    // Stopping waits for every kept-alive connection to go quiet; keep that wait short for
    // clients that outlive the server.
    server_.set_keep_alive_timeout(1);
    // httplib writes head and body separately; without this each answer waits for the
    // client's delayed acknowledgement.
    server_.set_tcp_nodelay(true);
}

LocalHttpServer::~LocalHttpServer() {
    if (thread_.joinable()) {
        server_.stop();
        thread_.join();
    }
}

void LocalHttpServer::start() {
    if (thread_.joinable()) throw std::logic_error("LocalHttpServer already started");
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LocalHttpServer could not bind 127.0.0.1");
    // httplib listens with a backlog of 5: a burst of new connections from a suite that sends
    // from many threads would see connection attempts dropped and retried a second later.
    ::listen(listenSocket_.load(), SOMAXCONN);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only takes effect once the accept loop runs, so wait for it before handing out
    // the server; a test that ends at once must still be able to stop it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("LocalHttpServer did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string LocalHttpServer::baseUrl() const {
    if (port_ <= 0) throw std::logic_error("LocalHttpServer::baseUrl() before start()");
    return "http://127.0.0.1:" + std::to_string(port_);
}

}  // namespace zentor::test
