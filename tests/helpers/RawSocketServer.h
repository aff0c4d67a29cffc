#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zentor::test {

// A TCP server on 127.0.0.1 that lets a test misbehave at the byte level: answer half a
// response, close early, or say nothing at all. Connections are handled one after another
// on the server's thread.
class RawSocketServer {
public:
    class Connection {
    public:
        explicit Connection(int fd) : fd_(fd) {}
        // Reads up to and including the blank line that ends the request head (or until the
        // peer closes) and returns it. A request body is left unread.
        std::string readRequestHead();
        void write(std::string_view bytes);
        // Closes the connection now. A connection the handler leaves open stays open, silent,
        // until the server is destroyed.
        void close();
        bool isOpen() const { return fd_ >= 0; }

    private:
        friend class RawSocketServer;
        int fd_;
    };

    using Handler = std::function<void(Connection&)>;

    // Starts listening on a free port at once.
    explicit RawSocketServer(Handler handler);
    // Stops accepting, cuts every open connection (ending any read a handler is blocked in)
    // and joins the thread.
    ~RawSocketServer();

    RawSocketServer(const RawSocketServer&) = delete;
    RawSocketServer& operator=(const RawSocketServer&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const;

private:
    void run();

    Handler handler_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<int> openFds_;
    bool stopping_ = false;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on: bound and released again, so connecting to it
// is refused.
int unusedLocalPort();

}  // namespace zentor::test
