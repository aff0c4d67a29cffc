#pragma once

#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zentor {

class KeywordScreenState;
class NameMask;
class NotesModel;
class RankParameters;
class RankRefresh;
class SessionBids;
class SessionRows;
class SheetRequests;

// What the Rank area's screens read and follow of one session: its parts, and whose rows
// they are and when. The session hands it out (AppSession::keywordScreen()); the pointers
// live as long as the session, so a screen of the session may keep a copy.
struct KeywordScreenParts {
    RankParameters* parameters = nullptr;
    RankRefresh* rank = nullptr;
    SessionBids* bids = nullptr;
    KeywordScreenState* state = nullptr;
    SheetRequests* sheets = nullptr;
    SessionRows* rows = nullptr;
    NameMask* mask = nullptr;
    // Null: the rows show no notes.
    NotesModel* notes = nullptr;
    // Notes are kept per ad account and app.
    std::optional<std::int64_t> adAccountId;
    std::string adamId;
    // The session's clock and the user's calendar, for the times rows tell ("raised 3 days ago").
    Clock clock;
    ZonedCalendar calendar;
};

}  // namespace zentor
