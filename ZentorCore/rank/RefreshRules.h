#pragma once

#include "ZentorCore/platform/Clock.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace zentor {

// When data are fetched, and when stale data refresh themselves.
namespace RefreshPolicy {

inline constexpr std::chrono::seconds rankMaxAge{86'400};       // 24 hours
inline constexpr std::chrono::seconds campaignsMaxAge{21'600};  // 6 hours

// Always when forced; otherwise only without a cached result while the data are visible.
bool shouldFetch(bool hasCache, bool force, bool visible);

// Not while loading; only for data older than maxAge; then when there was no earlier
// automatic attempt or the last one is at least maxAge ago.
bool shouldAutoRefresh(TimePoint savedAt, TimePoint now, std::chrono::seconds maxAge, bool alreadyLoading,
                       std::optional<TimePoint> lastAttempt);

}  // namespace RefreshPolicy

namespace RefreshConfirmation {

inline constexpr int visibleSeconds = 4;

// "Refreshed", or "Refreshed · no changes".
std::string text(bool changed);

}  // namespace RefreshConfirmation

// The "Updated ..." text of a data view.
namespace UpdatedLabel {

inline constexpr std::chrono::seconds staleAfter{86'400};

// "Updated just now" under 60 seconds (future dates included); otherwise "Updated " and the
// relative phrase with full unit names ("2 hours ago"), counted on the Gregorian calendar of
// the local time zone. The phrase is English in every locale, as the sentence around it is.
std::string text(TimePoint date, TimePoint now);

// More than staleAfter old.
bool isStale(TimePoint date, TimePoint now);

}  // namespace UpdatedLabel

}  // namespace zentor
