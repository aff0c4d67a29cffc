/*
 * Answers feedback and crash posts over HTTP with normal or deliberately faulty replies, and keeps
 * a record of each. Both routes lead to serve(), which numbers the request, looks up its planned
 * answer, waits if that answer is late, writes the response and stores the record. Handlers may
 * run at the same time, so one mutex guards the records, the accepted report ids, the id counter
 * and the stop flag.
 */
#include "tools/support-sim/SupportSimServer.h"

#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Unicode.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace zentor::supportsim {

std::string RecordedRequest::header(const std::string& name) const {
    // The headers compare names without regard to case; the first of equal names arrived first.
    const auto [first, last] = headers.equal_range(name);
    return first != last ? first->second : std::string();
}

// The port is read from options_, not from the moved-from parameter; this relies on options_ being
// declared before server_.
SupportSimServer::SupportSimServer(SupportSimOptions options) : options_(std::move(options)), server_(options_.port) {
    httplib::Server& http = server_.http();
    http.Post("/feedback", [this](const httplib::Request& request, httplib::Response& response) {
        serve("feedback", request, response);
    });
    http.Post("/crash", [this](const httplib::Request& request, httplib::Response& response) {
        serve("crash", request, response);
    });
    // Idle connections closed after a second so that stop() returns quickly.
    http.set_keep_alive_timeout(1);
    http.set_tcp_nodelay(true);
}

SupportSimServer::~SupportSimServer() { stop(); }

// The flag is set under the mutex so that a waiter between testing it and falling asleep can't
// miss the notification. The lock is released before the server stops, because handlers still
// finishing need it to store their records.
void SupportSimServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    server_.stop();
}

std::vector<RecordedRequest> SupportSimServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// An entry for this request number wins over the standing answer.
ScheduledAnswer SupportSimServer::answerFor(std::int64_t number) const {
    const auto scheduled = options_.scheduled.find(number);
    return scheduled != options_.scheduled.end() ? scheduled->second : options_.always;
}

// The wait releases the mutex, so other requests proceed meanwhile. Once stopping_ is set it
// returns at once.
void SupportSimServer::waitLate(int milliseconds) {
    std::unique_lock lock(mutex_);
    stopped_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping_; });
}

void SupportSimServer::serve(const std::string& kind, const httplib::Request& request, httplib::Response& response) {
    RecordedRequest record;
    // The atomic increment gives concurrent requests distinct numbers, the first being 1.
    record.number = ++requestCounter_;
    record.method = request.method;
    record.path = request.path;
    record.headers = request.headers;
    record.body = request.body;

    const ScheduledAnswer answer = answerFor(record.number);
    if (answer.fault == AnswerFault::late) waitLate(answer.value);

    nlohmann::json body;
    bool readable = isValidUTF8(request.body);
    if (readable) {
        // With exceptions off, a syntax error yields a discarded value, which is_object() rejects
        // just as it does arrays and plain values.
        body = nlohmann::json::parse(request.body, nullptr, /*allow_exceptions=*/false);
        readable = body.is_object();
    }

    switch (answer.fault) {
        case AnswerFault::tooMany:
            response.status = 429;
            response.set_content(R"({"error":"rate limited"})", "application/json");
            break;
        case AnswerFault::serverError:
            response.status = answer.value;
            response.set_content("<html><body><h1>" + formatInt(answer.value) + "</h1></body></html>", "text/html");
            break;
        case AnswerFault::malformed:
            response.status = 200;
            response.set_content(R"({"ok":tr)", "application/json");
            break;
        // Late answers land here too, so after the delay they get the normal checks and reply.
        default: {
            if (!readable) {
                response.status = 400;
                response.set_content(R"({"error":"the body is not UTF-8 JSON"})", "application/json");
                break;
            }
            // Held from the lookup through the insert, so two simultaneous reports with one id
            // can't both pass as new. The lock ends with this block, before the same non-recursive
            // mutex is taken again below.
            std::lock_guard lock(mutex_);
            const auto reportId = body.find("reportId");
            const bool hasReportId = kind == "crash" && reportId != body.end() && reportId->is_string();
            if (hasReportId && acceptedReportIds_.count(reportId->get<std::string>()) > 0) {
                response.status = answer.fault == AnswerFault::created ? 201 : 200;
                response.set_content(R"({"duplicate":true})", "application/json");
                break;
            }
            // Only a report the client can take as accepted counts as seen.
            if (hasReportId && answer.fault != AnswerFault::created)
                acceptedReportIds_.insert(reportId->get<std::string>());
            // Both kinds share the counter: feedback-1 may be followed by crash-2. Duplicates and
            // rejected bodies use up no number.
            const std::string id = kind + "-" + formatInt(nextId_++);
            response.status = answer.fault == AnswerFault::created ? 201 : 200;
            response.set_content(nlohmann::json{{"ok", true}, {"id", id}}.dump(), "application/json");
            break;
        }
    }

    record.status = response.status;
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(record));
}

}  // namespace zentor::supportsim
