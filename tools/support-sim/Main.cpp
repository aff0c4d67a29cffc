// support-sim: a stand-in for the support service on 127.0.0.1 until SIGINT or SIGTERM.
#include <csignal>
#include <iostream>
#include <thread>

#include "ZentorCore/platform/NumberText.h"
#include "tools/support-sim/SupportSimServer.h"

int main(int argc, char** argv) {
    using namespace zentor::supportsim;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << usageText();
        return 0;
    }
    // Signals are taken by one waiting thread, so stopping the server never runs inside a
    // signal handler. Blocked before any other thread starts, so every thread inherits it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        SupportSimServer server(parseOptions(arguments));
        const int port = server.bind();
        std::cout << "listening on http://127.0.0.1:" << zentor::formatInt(port) << std::endl;
        std::thread waiter([&] {
            int received = 0;
            sigwait(&signals, &received);
            server.stop();
        });
        server.listen();
        // The server stopped on its own (not by a signal): wake the waiter.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        return 0;
    } catch (const OptionError& error) {
        std::cerr << "support-sim: " << error.description() << "\n" << usageText();
        return 2;
    }
}
