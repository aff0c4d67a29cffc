#pragma once

#include "ZentorCore/platform/HTTP.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace zentor::test {

// A response with no headers and `body` as its bytes.
inline HTTPResponse answer(int status, const std::string& body) { return HTTPResponse(status, {}, toBytes(body)); }

// An in-memory HTTPTransport for tests. It answers each send with the next step of its
// script (a response, a transport error, or a function of the request) and records every
// request it was given. When the script runs out, the fallback answers (if one is set);
// otherwise the send throws a TransportError of kind `other` naming the request, so a test
// that sends more than it scripted fails loudly. Safe to use from several threads.
//
//   auto transport = std::make_shared<ScriptedTransport>();
//   transport->respond(429, "", {{"retry-after", "3"}});
//   transport->respondJSON(200, R"({"result": []})");
//   transport->fail(TransportError::Kind::timedOut);
class ScriptedTransport : public HTTPTransport {
public:
    using Responder = std::function<HTTPResponse(const HTTPRequest&)>;
    using Step = std::variant<HTTPResponse, TransportError, Responder>;

    // Script steps, answered in the order they were added.
    ScriptedTransport& respond(int status, const std::string& body = "",
                               const std::map<std::string, std::string>& headers = {});
    // `document` written as compact JSON.
    ScriptedTransport& respondDocument(int status, const nlohmann::json& document,
                                       const std::map<std::string, std::string>& headers = {});
    ScriptedTransport& respondJSON(int status, const std::string& jsonText,
                                   const std::map<std::string, std::string>& headers = {});
    ScriptedTransport& fail(TransportError::Kind kind, const std::string& description = "");
    ScriptedTransport& answer(Responder responder);
    // The same step `times` times.
    ScriptedTransport& repeat(std::size_t times, const Step& step);

    // Answers every send once the script is used up.
    void setFallback(Responder responder);

    HTTPResponse send(const HTTPRequest& request, std::stop_token stop = {}) override;

    std::vector<HTTPRequest> requests() const;
    std::size_t requestCount() const;
    // Steps not yet used.
    std::size_t remainingSteps() const;

    // The body of a recorded request parsed as JSON (null when it has none).
    static nlohmann::json bodyJSON(const HTTPRequest& request);
    // A response with a JSON content type.
    static HTTPResponse jsonResponse(int status, const std::string& jsonText,
                                     const std::map<std::string, std::string>& headers = {});

private:
    mutable std::mutex mutex_;
    std::deque<Step> script_;
    Responder fallback_;
    std::vector<HTTPRequest> requests_;
};

}  // namespace zentor::test
