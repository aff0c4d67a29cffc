#pragma once

#include "ZentorCore/platform/Clock.h"

#include <optional>
#include <string>

namespace zentor::AppleTime {

// The time texts of the Apple Ads API: "2024-03-05T07:08:09", a space for the "T", an
// optional fraction, and "Z", "+02:00", "+0200" or no zone (UTC). Nothing for anything else.
std::optional<TimePoint> parse(const std::optional<std::string>& text);

}  // namespace zentor::AppleTime
