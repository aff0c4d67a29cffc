#pragma once

// The main the local stand-in servers share: it serves until SIGINT or SIGTERM. Header-only,
// so each tool keeps its own small library.
#include "ZentorCore/platform/NumberText.h"
#include "tools/common/OptionError.h"

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace zentor::tools {

// The main of a stand-in: "--help" prints the usage; otherwise the server made from the
// parsed options serves until SIGINT or SIGTERM, after printing "listening on <url>". An
// OptionError prints its text and the usage and gives 2.
template <typename Server, typename Parse, typename Usage>
int serveUntilSignal(const char* name, int argc, char** argv, Parse parseOptions, Usage usageText) {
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
        Server server(parseOptions(arguments));
        const int port = server.bind();
        std::cout << "listening on http://127.0.0.1:" << formatInt(port) << std::endl;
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
        std::cerr << name << ": " << error.description() << "\n" << usageText();
        return 2;
    }
}

}  // namespace zentor::tools
