#pragma once

#include "ZentorCore/bids/BidHistory.h"
#include "ZentorCore/bids/BidNote.h"

#include <functional>
#include <optional>
#include <string>

namespace zentor::BidHistoryText {

using MoneyText = std::function<std::string(const Money&)>;

// The note of a keyword's last own applied change or of a later outside edit; nothing
// without either, or when the last change left the bid the same. A keyword has one bid for
// all the countries of its campaign, so every entry of the keyword counts, whatever country
// it was changed through.
std::optional<BidNote> note(const BidHistory& history, std::int64_t keywordId,
                            const std::optional<std::string>& modifiedAt, const std::optional<std::string>& createdAt,
                            TimePoint now, const ZonedCalendar& calendar, const MoneyText& money);

// "today", "yesterday", "5 days ago", "on 7 Mar".
std::string ago(const std::string& day, TimePoint now, const ZonedCalendar& calendar);
std::string ago(TimePoint date, TimePoint now, const ZonedCalendar& calendar);
// "today", "5d", "2w".
std::string shortAgo(TimePoint date, TimePoint now, const ZonedCalendar& calendar);

std::string recentRaiseNote(const BidHistoryEntry& entry, TimePoint now, const ZonedCalendar& calendar);
std::string skipToggleLabel(int days);
std::string skippedSummary(int count, int days);

}  // namespace zentor::BidHistoryText
