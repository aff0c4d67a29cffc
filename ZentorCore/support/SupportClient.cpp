/*
 * Turns feedback and crash reports into JSON, posts them and reports the outcome as a
 * SupportSendResult. Both send methods prepare their text and hand a payload to post, which
 * serializes it, waits for a response within the time limit and has parseAnswer judge it. Each
 * wait uses two threads, one sending and one sleeping, which share a locked record where the first
 * outcome stands.
 */
#include "ZentorCore/support/SupportClient.h"

#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/TextTrimming.h"
#include "ZentorCore/platform/ThreadSignalStack.h"
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/support/SupportConfig.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zentor {

namespace {

constexpr const char* unreachable = "Could not reach the server.";

}  // namespace

SupportClient::SupportClient(std::string baseURL, std::shared_ptr<HTTPTransport> transport, double timeout,
                             Sleeper sleeper)
    : baseURL_(std::move(baseURL)), transport_(std::move(transport)), timeout_(timeout), sleeper_(std::move(sleeper)) {}

SupportSendResult SupportClient::sendFeedback(const std::string& message, const std::string& email,
                                              const SupportEnvelope& envelope, std::stop_token stop) const {
    // Trimming comes before cutting, so white space at the start uses up none of the allowed
    // characters, and a message of white space alone ends up empty and is refused below.
    const std::string cut = graphemePrefix(trimmedSpaceAndLineBreaks(message), SupportConfig::maxMessageLength);
    if (cut.empty()) return SupportSendResult::failed("The message is empty.");
    const auto replyTo = SupportConfig::normalizedReplyEmail(email);
    if (!replyTo) return SupportSendResult::failed("Please enter a valid e-mail address so we can reply.");
    return post("feedback", FeedbackPayload(cut, *replyTo, envelope).toJson(), stop);
}

SupportSendResult SupportClient::sendCrash(const std::string& report, const std::optional<std::string>& reportId,
                                           std::optional<TimePoint> crashedAt, const SupportEnvelope& envelope,
                                           std::stop_token stop) const {
    // Unlike a message, a report is neither trimmed nor refused when it is empty.
    const std::string cut = graphemePrefix(report, SupportConfig::maxCrashReportLength);
    return post("crash", CrashPayload(cut, reportId, crashedAt, envelope).toJson(), stop);
}

std::string SupportClient::appendingPathComponent(std::string_view base, std::string_view component) {
    // A base of "a//" with "crash" gives "a/crash", and an empty base gives "/crash". The
    // component is appended as it is, without encoding.
    std::string url(base);
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += '/';
    url += component;
    return url;
}

SupportSendResult SupportClient::post(std::string_view path, const Json& payload, std::stop_token stop) const {
    std::string body;
    try {
        body = dumpJSON(payload);  // compact, keys sorted, "/" as it is
    } catch (const std::exception&) {
        return SupportSendResult::failed("Could not prepare the message.");
    }
    HTTPRequest request;
    request.url = appendingPathComponent(baseURL_, path);
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = toBytes(body);

    const auto response = sendBeforeTimeout(request, stop);
    // A failed transport, a time-out and a requested stop all end here with the same sentence, so
    // a caller that cancels must consult its own stop token to tell them apart.
    if (!response) return SupportSendResult::failed(unreachable);
    return parseAnswer(response->status, response->body);
}

std::optional<HTTPResponse> SupportClient::sendBeforeTimeout(const HTTPRequest& request, std::stop_token stop) const {
    // Shared with the two racers, which may still be finishing when this call has decided.
    struct Race {
        std::mutex mutex;
        // The _any variant is needed because its wait accepts a stop token.
        std::condition_variable_any decidedChanged;
        // Kept apart from `response`, because an outcome without a response is a decision too.
        bool decided = false;
        std::optional<HTTPResponse> response;

        void decide(std::optional<HTTPResponse> outcome) {
            std::lock_guard lock(mutex);
            // The first outcome stands; later calls change nothing.
            if (decided) return;
            decided = true;
            response = std::move(outcome);
            decidedChanged.notify_all();
        }
    };
    auto race = std::make_shared<Race>();

    // `stopSending` belongs to this thread, not to the caller. The caller's stop ends the wait
    // below, and leaving the function then passes a stop on to the transport.
    std::jthread sending([race, transport = transport_, request](std::stop_token stopSending) {
        useAlternateSignalStack();
        try {
            race->decide(transport->send(request, stopSending));
        } catch (...) {
            // An exception leaving a thread function would end the process. Deciding here also
            // wakes the waiting caller at once instead of after the full time-out.
            race->decide(std::nullopt);
        }
    });
    std::jthread timer([race, sleeper = sleeper_, seconds = timeout_](std::stop_token stopTimer) {
        useAlternateSignalStack();
        try {
            sleeper(seconds, stopTimer);
        } catch (const CancelledError&) {
            return;  // the answer came first
        } catch (...) {}
        // Reached when the time is up, and also when the sleeper fails for another reason, so a
        // broken timer cannot leave the wait without a limit.
        race->decide(std::nullopt);
    });

    {
        // This block releases the lock before decide takes the same mutex, which would otherwise
        // deadlock.
        std::unique_lock lock(race->mutex);
        race->decidedChanged.wait(lock, stop, [&] { return race->decided; });
    }
    race->decide(std::nullopt);  // no effect unless the caller's stop came first
    // Leaving the scope stops the loser and joins both: the transport and the sleeper wake on it.
    std::lock_guard lock(race->mutex);
    // The response is copied while locked. Locals then go in reverse order: the lock first, then
    // the timer, then the sender, so a late decide can still get the mutex while its thread is
    // joined. The call therefore lasts until both threads have ended.
    return race->response;
}

SupportSendResult SupportClient::parseAnswer(int status, const Bytes& body) {
    if (status == 429) return SupportSendResult::rateLimited();
    // The body is not read for other statuses, and even 201 counts as a failure.
    if (status != 200) return SupportSendResult::failed("The server answered " + formatInt(status) + ".");

    const auto unexpected = SupportSendResult::failed("Unexpected answer from the server.");
    Json answer;
    try {
        answer = parseJSON(body);
    } catch (const JSONDecodingError&) {
        return unexpected;
    }
    if (!answer.is_object()) return unexpected;
    // Tested before "ok", so an answer with both set to true is a duplicate. A missing value does
    // not equal true.
    if (decodePlainBool(answer, "duplicate") == true) return SupportSendResult::duplicate();
    if (decodePlainBool(answer, "ok") != true) return unexpected;
    // A missing id does not undo the success; the result then carries an empty one.
    return SupportSendResult::sent(decodePlainString(answer, "id").value_or(""));
}

}  // namespace zentor
