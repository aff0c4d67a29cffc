#pragma once

#include "tools/common/LoopbackServer.h"
#include "tools/support-sim/SupportSimOptions.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace zentor::supportsim {

// One request as it arrived, with the status it was answered with.
struct RecordedRequest {
    std::int64_t number = 0;  // counted from 1 in arrival order
    std::string method;
    std::string path;
    httplib::Headers headers;  // as they arrived; names compare without regard to case
    std::string body;
    int status = 0;

    std::string header(const std::string& name) const;  // first value, case-insensitive; "" when absent
};

// The stand-in: one httplib server on 127.0.0.1. POST /feedback and POST /crash take a JSON
// object and answer 200 {"ok":true,"id":"..."}; a crash report whose "reportId" was accepted
// before is answered {"duplicate":true}; a body that is not UTF-8 JSON gets 400. Every request
// is numbered and recorded, and may be answered late or wrongly as the options say.
class SupportSimServer {
public:
    explicit SupportSimServer(SupportSimOptions options = {});
    ~SupportSimServer();

    SupportSimServer(const SupportSimServer&) = delete;
    SupportSimServer& operator=(const SupportSimServer&) = delete;

    // Binds 127.0.0.1 on the configured port (0: a free one) and returns the port. Throws
    // OptionError when the port cannot be bound.
    int bind() { return server_.bind(); }
    // Serves until stop(); bind() first.
    void listen() { server_.listen(); }
    // bind() when needed, then serves on a thread of its own; returns once requests are accepted.
    void start() { server_.start(); }
    // Stops serving (a late answer still sleeping is cut short) and joins the thread of start().
    void stop();

    int port() const { return server_.port(); }
    std::string baseUrl() const { return server_.baseUrl(); }  // "http://127.0.0.1:PORT"

    // Every request so far, in arrival order.
    std::vector<RecordedRequest> requests() const;

private:
    void serve(const std::string& kind, const httplib::Request& request, httplib::Response& response);
    ScheduledAnswer answerFor(std::int64_t number) const;
    // Sleeps up to `milliseconds`, less when the server stops.
    void waitLate(int milliseconds);

    SupportSimOptions options_;
    tools::LoopbackServer server_;
    std::atomic<std::int64_t> requestCounter_{0};

    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<RecordedRequest> requests_;
    std::set<std::string> acceptedReportIds_;
    std::int64_t nextId_ = 1;
};

}  // namespace zentor::supportsim
