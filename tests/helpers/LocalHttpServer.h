#pragma once

#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

namespace zentor::test {

// A real HTTP server on 127.0.0.1 for suites that talk HTTP. Add handlers through server()
// first, then start(); the server keeps serving on its own thread until it is destroyed.
//
//   LocalHttpServer http;
//   http.server().Get("/ping", [](const httplib::Request&, httplib::Response& res) { ... });
//   http.start();
//   transport.send({.url = http.baseUrl() + "/ping"});
class LocalHttpServer {
public:
    LocalHttpServer();
    // Stops serving and joins the thread.
    ~LocalHttpServer();

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Handlers must be in place before start(): httplib does not guard them against the
    // threads that serve requests.
    httplib::Server& server() { return server_; }

    // Binds a free port on 127.0.0.1 and returns once the server accepts requests.
    void start();

    int port() const { return port_; }
    // "http://127.0.0.1:PORT"; valid after start().
    std::string baseUrl() const;

private:
    std::atomic<int> listenSocket_{-1};
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace zentor::test
