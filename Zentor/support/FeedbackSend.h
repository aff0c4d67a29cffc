#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/support/SupportPayloads.h"
#include "ZentorCore/support/SupportSendResult.h"

namespace zentor {

class SupportSending;

// Sends one feedback message with its reply address and blocks until the service answers;
// called off the main thread. Nothing when the message was taken, else the sentence saying why not.
using FeedbackSend = std::function<std::optional<std::string>(const std::string& message, const std::string& email)>;

namespace FeedbackSending {

inline constexpr const char* installIdKey = "zentorInstallId";
inline constexpr const char* rateLimitedSentence = "Too many messages just now. Please try again later.";

// Sent and duplicate count as taken; a rate limit has its own sentence.
std::optional<std::string> outcome(const SupportSendResult& result);

// The running system as os-release names it ("Debian GNU/Linux 12"); "Linux" without one.
std::string systemName(const std::string& osReleaseText);
std::string runningSystemName();

// The installation's anonymous id, made and stored once.
std::string installId(UserDefaults& defaults);

SupportEnvelope envelope(UserDefaults& defaults, const BundleInfo& bundle = BundleInfo::current());

// Sends through `client` with the envelope made now.
FeedbackSend through(std::shared_ptr<const SupportSending> client, SupportEnvelope envelope);

// The support service of this run over the live transport, with its 10-second time-out.
FeedbackSend live(UserDefaults& defaults);

}  // namespace FeedbackSending

}  // namespace zentor
