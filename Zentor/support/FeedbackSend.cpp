#include "Zentor/support/FeedbackSend.h"

#include <fstream>
#include <sstream>

#include <QUuid>
#include <nlohmann/json.hpp>

#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/support/SupportClient.h"
#include "ZentorCore/support/SupportConfig.h"

namespace zentor::FeedbackSending {

namespace {

constexpr double supportTimeout = 10.0;

std::string orZero(const std::string& text) { return text.empty() ? std::string("0") : text; }

}  // namespace

std::optional<std::string> outcome(const SupportSendResult& result) {
    switch (result.kind) {
        case SupportSendResult::Kind::sent:
        case SupportSendResult::Kind::duplicate: return std::nullopt;
        case SupportSendResult::Kind::rateLimited: return std::string(rateLimitedSentence);
        case SupportSendResult::Kind::failed: return result.text;
    }
    return result.text;
}

std::string systemName(const std::string& osReleaseText) {
    std::istringstream lines(osReleaseText);
    std::string line;
    std::optional<std::string> pretty;
    std::optional<std::string> name;
    auto unquoted = [](std::string value) {
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    };
    while (std::getline(lines, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) pretty = unquoted(line.substr(12));
        else if (line.rfind("NAME=", 0) == 0) name = unquoted(line.substr(5));
    }
    if (pretty && !pretty->empty()) return *pretty;
    if (name && !name->empty()) return *name;
    return "Linux";
}

std::string runningSystemName() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        return systemName(text.str());
    }
    return "Linux";
}

std::string installId(UserDefaults& defaults) {
    if (const auto stored = defaults.value(installIdKey); stored && stored->is_string()) {
        const auto text = stored->get<std::string>();
        if (!text.empty()) return text;
    }
    const std::string made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    defaults.set(installIdKey, made);
    return made;
}

SupportEnvelope envelope(UserDefaults& defaults, const BundleInfo& bundle) {
    return SupportEnvelope{orZero(bundle.version), orZero(bundle.build), runningSystemName(), installId(defaults)};
}

FeedbackSend through(std::shared_ptr<const SupportSending> client, SupportEnvelope envelope) {
    return [client = std::move(client), envelope = std::move(envelope)](const std::string& message,
                                                                       const std::string& email) {
        return outcome(client->sendFeedback(message, email, envelope, {}));
    };
}

FeedbackSend live(UserDefaults& defaults) {
    auto client =
        std::make_shared<SupportClient>(SupportConfig::baseURL(), std::make_shared<CurlTransport>(), supportTimeout);
    return through(std::move(client), envelope(defaults));
}

}  // namespace zentor::FeedbackSending
