#pragma once

#include <QUrl>

#include "ZentorCore/platform/BundleInfo.h"

#include <optional>
#include <string>

namespace zentor {

// The mail fallback of support: a new message to the support address with the application's
// name, version and build as its subject.
namespace SupportMailLink {

// The longest encoded body a mail link carries; longer bodies are shortened to fit.
inline constexpr std::size_t maxEncodedBody = 1800;

// "Vantiro 1.2 (34)".
std::string subject(const BundleInfo& bundle);

// The mailto: link with `body` (left out when empty); nothing when no link can be made.
std::optional<QUrl> url(const std::string& body, const BundleInfo& bundle = BundleInfo::current());

// What the user reads when no mail application took the link (none is set up): where to
// write instead.
std::string notOpenedSentence();

}  // namespace SupportMailLink

}  // namespace zentor
