#pragma once

#include "Zentor/campaigns/table/DrillTable.h"

#include <memory>
#include <optional>
#include <string>

namespace zentor {

class AppSession;
class DailyShareIndex;

// What a keyword table of the drill screens takes from the session's rank check, read anew on
// every render.
namespace DrillRankFacts {

// "Last week (weekly)", "Last 14 days (daily)".
std::string period(const AppSession& session);
// The daily numbers when rank and share come from this week; else none.
std::shared_ptr<const DailyShareIndex> dailyIndex(const AppSession& session);
// The check loads, or this week's daily numbers do while they are the source.
bool loading(const AppSession& session);
// Why this week's column is empty, once its load has ended; none otherwise.
std::optional<std::string> dailyNote(const AppSession& session);
// All of it for a keyword table.
DrillTable::RankFacts keywordFacts(const AppSession& session);

}  // namespace DrillRankFacts

}  // namespace zentor
