#pragma once

#include "ZentorCore/platform/HTTP.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <stop_token>

namespace zentor {

// Sets libcurl up for the whole process. Safe to call more than once and from any thread;
// only the first call does the work. The application calls it in main before starting threads.
void curlGlobalInit();

// The live transport. Any number of threads may send through one instance at once; finished
// transfers hand their handle (and with it the open connections) back to a small pool so the
// next request to the same server reuses the connection. Redirects are returned, not followed,
// and nothing is retried: retry policy belongs to the callers.
class CurlTransport : public HTTPTransport {
public:
    struct Options {
        // Longest wait for the connection (TCP and TLS) to be set up.
        std::chrono::milliseconds connectTimeout{std::chrono::seconds(60)};
        // Longest time without a single byte arriving or leaving once connected. libcurl
        // measures this in whole seconds, so it is rounded up, to at least one second. It
        // judges by the average speed of the last few seconds, so a stall that follows bytes
        // of the body by less than that is noticed up to about six seconds later.
        std::chrono::milliseconds idleTimeout{std::chrono::seconds(60)};
        // Largest answer body accepted, counted after decoding (a small compressed answer can
        // inflate to gigabytes). A longer one ends the transfer with a TransportError.
        std::size_t maxAnswerBytes = std::size_t{256} * 1024 * 1024;
    };

    CurlTransport();
    explicit CurlTransport(Options options);
    ~CurlTransport() override;

    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HTTPResponse send(const HTTPRequest& request, std::stop_token stop = {}) override;

    const Options& options() const { return options_; }

private:
    // send() without the guard that turns running out of memory into a TransportError.
    HTTPResponse perform(const HTTPRequest& request, std::stop_token stop);

    struct Pool;
    Options options_;
    std::unique_ptr<Pool> pool_;
};

}  // namespace zentor
