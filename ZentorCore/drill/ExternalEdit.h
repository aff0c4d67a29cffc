#pragma once

#include <optional>
#include <string>

#include "ZentorCore/bids/BidHistory.h"
#include "ZentorCore/platform/Clock.h"

namespace zentor::ExternalEdit {

// When the keyword's bid was changed outside this application after its own last applied
// change (`lastOwn`), within the last 90 days; nothing otherwise.
std::optional<TimePoint> date(const std::optional<std::string>& modifiedAt, const std::optional<std::string>& createdAt,
                              const std::optional<BidHistoryEntry>& lastOwn, TimePoint now);

}  // namespace zentor::ExternalEdit
