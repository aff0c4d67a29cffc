#pragma once

#include "ZentorCore/bids/BidHistory.h"
#include "ZentorCore/platform/Clock.h"

#include <optional>
#include <string>

namespace zentor::ExternalEdit {

// When the keyword's bid was changed outside this application after its own last applied
// change (`lastOwn`), within the last 90 days; nothing otherwise. Without an applied change,
// a keyword the application created itself counts as changed outside only when Apple's
// modification time is later than the stamp its creation brought back (`createdStamp`).
std::optional<TimePoint> date(const std::optional<std::string>& modifiedAt, const std::optional<std::string>& createdAt,
                              const std::optional<BidHistoryEntry>& lastOwn, TimePoint now,
                              const std::optional<std::string>& createdStamp = std::nullopt);

}  // namespace zentor::ExternalEdit
