#include "helpers/ScriptedTransport.h"

#include "ZentorCore/platform/Error.h"

namespace zentor::test {

ScriptedTransport& ScriptedTransport::respond(int status, const std::string& body,
                                              const std::map<std::string, std::string>& headers) {
    std::lock_guard lock(mutex_);
    script_.emplace_back(HTTPResponse(status, headers, toBytes(body)));
    return *this;
}

ScriptedTransport& ScriptedTransport::respondDocument(int status, const nlohmann::json& document,
                                                      const std::map<std::string, std::string>& headers) {
    return respondJSON(status, document.dump(), headers);
}

ScriptedTransport& ScriptedTransport::respondJSON(int status, const std::string& jsonText,
                                                  const std::map<std::string, std::string>& headers) {
    std::lock_guard lock(mutex_);
    script_.emplace_back(jsonResponse(status, jsonText, headers));
    return *this;
}

ScriptedTransport& ScriptedTransport::fail(TransportError::Kind kind, const std::string& description) {
    std::lock_guard lock(mutex_);
    script_.emplace_back(TransportError(kind, description.empty() ? "scripted transport failure" : description));
    return *this;
}

ScriptedTransport& ScriptedTransport::answer(Responder responder) {
    std::lock_guard lock(mutex_);
    script_.emplace_back(std::move(responder));
    return *this;
}

ScriptedTransport& ScriptedTransport::repeat(std::size_t times, const Step& step) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < times; ++i) script_.push_back(step);
    return *this;
}

void ScriptedTransport::setFallback(Responder responder) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(responder);
}

HTTPResponse ScriptedTransport::send(const HTTPRequest& request, std::stop_token stop) {
    if (stop.stop_requested()) throw CancelledError();
    Step step = HTTPResponse();
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (!script_.empty()) {
            step = std::move(script_.front());
            script_.pop_front();
        } else if (fallback_) {
            step = fallback_;
        } else {
            throw TransportError(TransportError::Kind::other,
                                 "ScriptedTransport: nothing scripted for " + request.method + " " + request.url);
        }
    }
    // Responders run outside the lock so they may take their time or call back in.
    if (auto* response = std::get_if<HTTPResponse>(&step)) return *response;
    if (auto* error = std::get_if<TransportError>(&step)) throw *error;
    return std::get<Responder>(step)(request);
}

std::vector<HTTPRequest> ScriptedTransport::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t ScriptedTransport::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::size_t ScriptedTransport::remainingSteps() const {
    std::lock_guard lock(mutex_);
    return script_.size();
}

nlohmann::json ScriptedTransport::bodyJSON(const HTTPRequest& request) {
    if (!request.body) return nullptr;
    return nlohmann::json::parse(request.body->begin(), request.body->end());
}

HTTPResponse ScriptedTransport::jsonResponse(int status, const std::string& jsonText,
                                             const std::map<std::string, std::string>& headers) {
    auto allHeaders = headers;
    allHeaders.emplace("Content-Type", "application/json");
    return HTTPResponse(status, allHeaders, toBytes(jsonText));
}

}  // namespace zentor::test
